#pragma once

#include "gui_support/message_box_sink.h"
#include "site_data/program_context.h"

#include <memory>

#include <QDialog>
#include <QPointer>

namespace Ui {
class frmDemo;
}

namespace zembra {

class PageEditorWindow;
class ShowMeRun;

// frmDemo, the tutorial: five tabs that explain the program and "Show Me" buttons whose
// scripts drive the page editor of the tutorial site and the windows it opens, so that the
// user sees each step happen. It belongs to that editor: closing the tutorial closes the
// editor, and when the editor closes (another site opened, the program closed) the tutorial
// closes too, so that no script ever changes another site.
//
// A script waits between its steps with the window events running; one runs at a time, and
// closing the tutorial or the editor stops it at its next step.
class TutorialWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TutorialWindow)

public:
    TutorialWindow(PageEditorWindow& editor, ProgramContext context, QWidget* parent = nullptr);
    ~TutorialWindow() override;

    // How long a tenth of a second of the scripts' waits and flashes lasts: 100 ms, unless a
    // test runs the scripts faster.
    void setTenthMilliseconds(int milliseconds);
    // A Show Me script is running.
    bool scriptRunning() const { return m_scriptRunning; }

    // "&Close" (and Escape, and the window's close button): the tutorial and the editor close.
    void done(int result) override;

Q_SIGNALS:
    // A Show Me script has come to its end, or stopped.
    void scriptFinished();

private:
    friend class ShowMeRun;

    void handleTabChanged(int index);
    void handleNextTab();
    void handleSiteClosed();
    // Runs one script unless one runs already: the tutorial is minimised for its length and
    // restored at its end, then the closing message (if any) is shown.
    void runScript(bool (*script)(ShowMeRun&), const QString& closingMessage = {});
    void setShowMeEnabled(bool on);

    std::unique_ptr<Ui::frmDemo> m_ui;
    QPointer<PageEditorWindow> m_editor;
    ProgramContext m_context;
    MessageBoxSink m_messages{this};
    int m_tenthMilliseconds = 100;
    bool m_scriptRunning = false;
    bool m_stopping = false;
    bool m_editorClosing = false;
};

} // namespace zembra
