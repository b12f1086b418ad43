/*
 * Runs a site build on a separate thread: start creates a QThread whose body is run, and that
 * thread's finished signal is passed on as this object's finished. run loads its own RunState and
 * session, puts signal-emitting progress and status hooks in place of the caller's and stores
 * ViewSite's result, while reportStatus thins the status signals.
 */
#include "editor/background_build.h"

#include "site_data/run_state.h"
#include "site_data/site_session.h"

#include <QThread>

namespace zembra {

namespace {

// Status texts closer together than this are not shown: the window would only repaint them.
constexpr int StatusIntervalMs = 100;

} // namespace

BackgroundBuild::BackgroundBuild(QString sitePath, ProgramContext context, BuildHooks clock, QObject* parent)
    : QObject(parent), m_sitePath(std::move(sitePath)), m_context(std::move(context)), m_clock(std::move(clock))
{
    // The caller's hooks other than the clock ones are dropped, so the only progress and status
    // hooks the build calls are the ones run installs.
    m_clock.progress = nullptr;
    m_clock.status = nullptr;
    m_clock.enableMenus = nullptr;
}

BackgroundBuild::~BackgroundBuild()
{
    // m_thread is a child of this object and is deleted after this body, so waiting here keeps a
    // running thread from being destroyed.
    if (m_thread)
        m_thread->wait();
}

void BackgroundBuild::start()
{
    m_thread = QThread::create([this] { run(); });
    m_thread->setParent(this);
    connect(m_thread, &QThread::finished, this, &BackgroundBuild::finished);
    m_thread->start();
}

bool BackgroundBuild::isRunning() const
{
    return m_thread && !m_thread->isFinished();
}

// The whole build, on the building thread: the session opened here is closed here too.
void BackgroundBuild::run()
{
    RunState runState;
    auto session = SiteSession::load(m_sitePath, runState);
    if (!session) {
        m_result.error = session.error();
        // A load failure is kept in the result and also recorded as a message, so it is among the
        // messages handed over once the build ends.
        m_messages.inform(
            QStringLiteral("The site could not be built.\n\n") + session.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    BuildHooks hooks = m_clock;
    hooks.progress = [this](const QString& text, int) {
        Q_EMIT progressChanged(text);
    };
    hooks.status = [this](const QString& text, int percent) {
        reportStatus(text, percent);
    };
    // The timer starts just before the build; m_lastPercent's starting -1 lets the first status
    // through whatever its percent.
    m_sinceStatus.start();
    m_result = ViewSite(**session, m_context, m_messages, hooks);
}

void BackgroundBuild::reportStatus(const QString& text, int percent)
{
    // A status is dropped only when its text is non-empty, its percent is unchanged and under 100
    // ms have passed: 40% at 0 ms is sent, 40% at 50 ms is dropped, 41% at 60 ms is sent, and an
    // empty text always goes out.
    if (!text.isEmpty() && percent == m_lastPercent && m_sinceStatus.elapsed() < StatusIntervalMs)
        return;
    m_lastPercent = percent;
    m_sinceStatus.restart();
    Q_EMIT statusChanged(text, percent);
}

} // namespace zembra
