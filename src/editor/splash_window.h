#pragma once

#include <memory>

#include <QWidget>

class QTimer;

namespace Ui {
class frmSplash;
}

namespace zembra {

// The splash window frmSplash: light blue, without a caption bar, the maker's name and the
// product title unrolling from the left, the logo and the version. It closes itself after
// 1.5 seconds; Ctrl+X closes it at once and asks for the maker's own site.
class SplashWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplashWindow)

public:
    explicit SplashWindow(const QString& programFolder, QWidget* parent = nullptr);
    ~SplashWindow() override;

    // One step of tmrMovingText: each title narrower than its full width grows.
    void advanceTitles();

Q_SIGNALS:
    // tmrCloseForm fired: the splash has closed and the main window is due.
    void finished();
    // Ctrl+X: the splash has closed; the maker's site "tollwick.zbs" is to be opened.
    void quickOpenRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void closeWith(void (SplashWindow::*signal)());

    std::unique_ptr<Ui::frmSplash> m_ui;
    QTimer* m_movingText = nullptr;
    QTimer* m_closeForm = nullptr;
    int m_companyFullWidth = 0;
    int m_productFullWidth = 0;
    int m_companyTwips = 0;
    int m_productTwips = 0;
};

} // namespace zembra
