// The page editor on an N-page site (10,000 by default): the time of each of 100 Page Down
// moves (goal: under 50 ms a move), then View Site of the whole site while a timer on the
// window's thread measures how long its event loop ever stands still (goal: never more than
// 100 ms). Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include "bench_sites.h"
#include "common/site_fixture.h"
#include "editor/page_editor_window.h"
#include "gui_support/message_box_sink.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

using namespace zembra;

namespace {

constexpr int Moves = 100;
constexpr int TickMs = 5;

void setDefault(const char* name, const QByteArray& value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, value);
}

// The longest time between two ticks of a timer on the window's thread, less the tick itself:
// how long the event loop stood still at worst.
class StallMeter
{
public:
    StallMeter()
    {
        m_ticks.setInterval(TickMs);
        m_ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticks, &QTimer::timeout, &m_ticks, [this] {
            m_longest = std::max(m_longest, m_sinceTick.restart() - TickMs);
        });
    }
    void start()
    {
        m_longest = 0;
        m_sinceTick.start();
        m_ticks.start();
    }
    qint64 stop()
    {
        m_ticks.stop();
        return std::max(m_longest, m_sinceTick.elapsed() - TickMs);
    }

private:
    QTimer m_ticks;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

void pressPageDown(QWidget* box)
{
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(box, &release);
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char* argv[])
{
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    setDefault("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QApplication app(argc, argv);
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    const QString site = dir.filePath(QStringLiteral("site.zbs"));
    if (!bench::generateSite(pages, site))
        return 1;
    const QString program = dir.filePath(QStringLiteral("program"));
    QDir().mkpath(program);
    test::copyProgramFiles(program, {QStringLiteral("zbr_logo.gif"), QStringLiteral("std_bnnr.gif")});
    const ProgramContext context(program, dir.filePath(QStringLiteral("home")));
    QDir().mkpath(context.TempFolder());
    MessageBoxScript boxes(Answer::Yes);

    RunState runState;
    auto session = SiteSession::load(site, runState);
    if (!session)
        qFatal("%s", qPrintable(session.error()));
    PageEditorWindow window(std::move(*session), 0, context, runState);
    window.resize(1200, 800);
    window.show();
    auto* title = window.findChild<QLineEdit*>(QStringLiteral("txtFields(3)"));

    QList<double> moves;
    QElapsedTimer clock;
    for (int i = 0; i < Moves; ++i) {
        clock.start();
        pressPageDown(title);
        moves << double(clock.nsecsElapsed()) / 1e6;
    }
    const int position = window.session().pages().position();
    std::printf("page editor: %d pages, %d Page Down moves: median %.1f ms, mean %.1f ms, slowest %.1f ms "
                "(goal < 50 ms), now on page %d\n",
                pages,
                Moves,
                median(moves),
                std::accumulate(moves.cbegin(), moves.cend(), 0.0) / Moves,
                *std::max_element(moves.cbegin(), moves.cend()),
                position + 1);

    StallMeter stalls;
    stalls.start();
    clock.start();
    window.findChild<QAbstractButton*>(QStringLiteral("btnUpdateWeb"))->click();
    while (window.session().gOperationRunning)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const qint64 longest = stalls.stop();
    std::printf("View Site: %d pages built in %.2f s; the window's event loop stood still at most %lld ms "
                "(goal <= 100 ms): %s\n",
                pages,
                seconds,
                qlonglong(longest),
                longest <= 100 ? "ok" : "TOO LONG");
    for (const ShownMessage& shown : boxes.shown())
        std::printf("message: %s\n", qPrintable(shown.text));
    return position == Moves && longest <= 100 ? 0 : 1;
}
