#pragma once

#include "gui_support/message_box_sink.h"

#include <memory>

#include <QMainWindow>

class QLabel;
class QMdiArea;

namespace Ui {
class ZBRWindow;
}

namespace zembra {

// The application's frame: the menu bar from which every window is reached, one document
// area for the open site, and the status bar whose first panel carries short progress texts.
// Commands that need the open site or the program's folders are passed on as signals.
class ZBRWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZBRWindow)

public:
    explicit ZBRWindow(QWidget* parent = nullptr);
    ~ZBRWindow() override;

    QMdiArea* documentArea() const;

    // The first panel of the status bar.
    void setStatusText(const QString& text);
    QString statusText() const;

    // The enabling rules: without an open site Edit, View, Publish and "Import Image(s)" are
    // disabled; while a long operation runs File, Edit, View, Publish, Help and About are.
    void setMenuState(bool siteOpen, bool operationRunning);

    // Asks every document window to close; false when one refuses.
    bool closeDocuments();

Q_SIGNALS:
    void newSiteRequested();
    void openSiteRequested();
    void tutorialRequested();
    void onlineImagesRequested();
    void onlineBackgroundsRequested();
    // Commands of the open site's page editor.
    void editPagesRequested();
    void findTextRequested();
    void pageOrderRequested();
    void previewPageRequested();
    void viewSiteRequested();
    // The open site's settings dialogs.
    void layoutSettingsRequested();
    void advancedOptionsRequested();
    void sitePropertiesRequested();
    void linksRequested();
    // "Publish to the Internet": the open site's login dialog.
    void publishRequested();
    // The batch picture import into the open site.
    void importImagesRequested();
    // Help "Contents" (F1).
    void helpRequested();

protected:
    // Closing the window closes the document first and stays open when it refuses; then the
    // program ends.
    void closeEvent(QCloseEvent* event) override;

private:
    void connectCommands();
    void handleAbout();
    void handleExit();

    std::unique_ptr<Ui::ZBRWindow> m_ui;
    QLabel* m_statusPanel = nullptr;
    MessageBoxSink m_messages{this};
};

} // namespace zembra
