#pragma once

#include "common/site_fixture.h"
#include "editor/main_window.h"
#include "site_data/program_context.h"
#include "support/program_end.h"

#include <QDir>
#include <QMenu>
#include <QTemporaryDir>

namespace zembra::test {

// A program folder with copies of the program files and a home folder, both temporary, so
// that GUI tests never touch build/bin or the user's home.
struct ProgramFolders
{
    explicit ProgramFolders(const QStringList& extraFiles = {"Demo.zbs", "zbr_logo.gif", "std_bnnr.gif"})
    {
        program = dir.filePath("program");
        home = dir.filePath("home");
        QDir().mkpath(program);
        QDir().mkpath(webSites());
        copyProgramFiles(program, extraFiles);
    }
    ProgramContext context() const { return ProgramContext(program, home); }
    QString webSites() const { return home + "/Zembra/WebSites"; }
    QString configPath() const { return program + "/ZBR.CFN"; }

    QTemporaryDir dir;
    QString program;
    QString home;
};

// Records endProgram's requests instead of ending the test, for its lifetime.
struct RecordedEndings
{
    RecordedEndings()
    {
        previous = setProgramEndHandler([this](int code) { codes << code; });
    }
    ~RecordedEndings() { setProgramEndHandler(previous); }
    QList<int> codes;
    ProgramEndHandler previous;
};

// Whether a menu or menu item of the main window can be used.
inline bool menuEnabled(const ZBRWindow& window, const QString& name)
{
    if (auto* menu = window.findChild<QMenu*>(name))
        return menu->isEnabled() && menu->menuAction()->isEnabled();
    return window.findChild<QAction*>(name)->isEnabled();
}

// Edit, View, Publish and "Import Image(s)", the menus that need an open site: each enabled?
inline QList<bool> siteMenuStates(const ZBRWindow& window)
{
    QList<bool> states;
    for (const char* name : {"mnuEdit", "mnuView", "mnuPublish", "mnuImportImages"})
        states << menuEnabled(window, name);
    return states;
}

inline const QList<bool> SiteMenusOn{true, true, true, true};
inline const QList<bool> SiteMenusOff{false, false, false, false};

} // namespace zembra::test
