#pragma once

#include "generation/site_build.h"
#include "site_data/program_context.h"
#include "support/messages.h"

#include <functional>

#include <QString>
#include <QStringList>

namespace zembra {

// The help is itself a Zembra site, "ZBR_Help.zbs" beside the program, built on first use into
// the program's folder, or into the user's own folder when the program's folder cannot be
// written (an installed program). Its contents page is articles/art-90.htm.
inline const QString HelpSiteFileName = QStringLiteral("ZBR_Help.zbs");
inline const QString HelpContentsFile = QStringLiteral("art-90.htm");
inline const QString ConfigureHelpTitle = QStringLiteral("Configure Help files");
inline const QString HelpFailedMessage = QStringLiteral("Failed to create Help file.");

QString configureHelpQuestion();

// The folders built help is looked for in: the user's own help folder first, then the
// program's folder. Each ends in '/'.
QStringList helpFolders(const ProgramContext& context);

// The contents page of help already built, or "" when there is none. Help built from an older
// help site file than the one beside the program counts as none.
QString builtHelpContents(const ProgramContext& context);

// Where help is built: the program's folder when a file can be made there, else the user's
// own help folder. Ends in '/'.
QString helpBuildFolder(const ProgramContext& context);

// The help command (Contents, F1): the contents page when help is built; otherwise asks
// whether to configure it, builds the help site (from a copy, so the file beside the program is
// never changed, and with the main menus locked meanwhile) and gives its contents page, or
// shows HelpFailedMessage. Gives "" when the user said No or the build failed. The context's
// generated-site folder points at the help folder for the length of the build only. busy is
// told when the build starts (true) and ends (false), for the hourglass pointer.
QString HelpContents(ProgramContext& context,
                     MessageSink& messages,
                     const BuildHooks& hooks,
                     const std::function<void(bool busy)>& busy = {});

} // namespace zembra
