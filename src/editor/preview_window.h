#pragma once

#include <memory>

#include <QDialog>
#include <QUrl>

namespace Ui {
class frmPreview;
}

namespace zembra {

// The preview window frmPreview: one page as it will look on the web. Following a link of the
// page hides the browser and uncovers the way to the whole-site view.
class PreviewWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreviewWindow)

public:
    explicit PreviewWindow(QWidget* parent = nullptr);
    ~PreviewWindow() override;

    void showPage(const QUrl& page);
    bool browserShown() const;
    // The tutorial's preview: the page is shown without waiting for the window, with the
    // hourglass, for 60 tenths of a second; then "&Close" flashes twice and the window closes.
    // A tenth lasts tenthMilliseconds.
    void demonstrate(const QUrl& page, int tenthMilliseconds);

Q_SIGNALS:
    void viewWholeSiteRequested();

private:
    // Called before each navigation of the browser: the first one (the page) goes ahead in
    // view, any later one hides the browser.
    void handleNavigation();

    std::unique_ptr<Ui::frmPreview> m_ui;
    bool m_firstNavigationDone = false;
};

} // namespace zembra
