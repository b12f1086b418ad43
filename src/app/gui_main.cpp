#include "app/zembra_application.h"
#include "support/program_names.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    // The embedded browsers share one OpenGL context; this must be said before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(zembra::ProgramTitle);
    QApplication::setApplicationVersion(QStringLiteral("4.00"));
    // The program's own windows decide when it ends (closing the main window, Exit).
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(
        QIcon(QCoreApplication::applicationDirPath() + QLatin1Char('/') + zembra::LogoFileName));
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    zembra::ZembraApplication zembra(zembra::ProgramContext(QCoreApplication::applicationDirPath()),
                                     arguments.join(QLatin1Char(' ')));
    zembra.start();
    return QApplication::exec();
}
