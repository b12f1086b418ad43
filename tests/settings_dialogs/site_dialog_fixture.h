#pragma once

#include "../gui/gui_fixture.h"
#include "app/zembra_application.h"
#include "editor/page_editor_window.h"
#include "gui_support/file_dialogs.h"
#include "gui_support/message_box_sink.h"

#include <functional>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace zembra::test {

// Runs the action on the modal dialog of the given class (and object name, when given) as soon
// as it shows (within 10 s), then closes it if the action left it open, so that a failed check
// never leaves the test waiting for a dialog.
template <typename Dialog> void whenShown(const std::function<void(Dialog*)>& action, const QString& name = {})
{
    auto* timer = new QTimer(qApp);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, waited, action, name] {
        QPointer<Dialog> dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog && !name.isEmpty() && dialog->objectName() != name)
            dialog = nullptr;
        if (!dialog && waited->elapsed() < 10000)
            return;
        timer->stop();
        timer->deleteLater();
        if (!dialog)
            return;
        action(dialog);
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    timer->start(10);
}

// The stored value of one settings field.
inline QString storedSetting(const QString& sitePath, const QString& field)
{
    auto site = Database::open(sitePath, FileKind::SiteFile);
    auto row = site->selectFirst("SELECT * FROM Options WHERE ID = 1");
    return (*row)->text(field);
}

// A small picture file of the given colour.
inline QString writePicture(const QString& path, const QColor& colour)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The running program with a site "club.zbs" of two pages open in it, in temporary folders;
// message boxes and file dialogs answer from scripts.
struct OpenSiteFixture
{
    OpenSiteFixture() : boxes(Answer::Yes), app(folders.context(), QStringLiteral("/r"))
    {
        sitePath = copyTemplate(folders.webSites(), QStringLiteral("club.zbs"));
        auto site = Database::open(sitePath, FileKind::SiteFile);
        addPage(*site, {{"Title", "Welcome"}, {"Category", "Club"}, {"Section", "News"}, {"Body", "<P>Hello</P>"}});
        addPage(*site, {{"Title", "Garden"}, {"Category", "Club"}, {"Section", "News"}, {"Body", "<P>Roses</P>"}});
    }

    void open()
    {
        app.showMainWindow();
        QVERIFY(app.openSite(sitePath));
        QVERIFY(QTest::qWaitForWindowActive(&app.mainWindow()));
    }
    SiteSession& session() { return app.documentWindow()->session(); }
    // A shortcut of the main window, pressed while it is the active window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        app.mainWindow().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&app.mainWindow()));
        QTest::keyClick(&app.mainWindow(), key, modifiers);
    }

    // The generated page of the site's first page after View Site.
    QString builtPage()
    {
        app.mainWindow().findChild<QAction*>(QStringLiteral("mnuViewSite"))->trigger();
        if (!QTest::qWaitFor([this] { return !session().gOperationRunning && !session().gSiteChanged; }, 60000))
            return QStringLiteral("the build did not finish");
        return QString::fromLatin1(fileBytes(folders.context().TempFolder() + QStringLiteral("articles/art-1.htm")));
    }

    // A session of the site of its own, for a dialog shown without the program's window.
    SiteSession& loadSession()
    {
        auto session = SiteSession::load(sitePath, runState);
        if (!session)
            qFatal("cannot load the site: %s", qPrintable(session.error()));
        loaded = std::move(*session);
        return *loaded;
    }

    ProgramFolders folders;
    MessageBoxScript boxes;
    FileDialogScript files;
    RecordedEndings endings;
    ZembraApplication app;
    QString sitePath;
    RunState runState;
    std::unique_ptr<SiteSession> loaded;
};

} // namespace zembra::test
