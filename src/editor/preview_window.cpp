/*
 * Shows one page in a dialog whose browser page reports each main-frame navigation to the window.
 * The first navigation after showPage is the page itself; any later one switches the stack from
 * the browser to frmView. m_firstNavigationDone is cleared by showPage, by that switch and when
 * the dialog finishes, so every showing starts by letting one navigation through. demonstrate
 * drives the tutorial's run through WaitTenths and FlashControl, and after waiting it checks that
 * the window still exists and is still shown.
 */
#include "editor/preview_window.h"

#include "gui_support/flash_control.h"
#include "support/folders.h"
#include "support/trace.h"
#include "ui_preview_window.h"

#include <QPointer>
#include <QWebEnginePage>

namespace zembra {

namespace {

// A page that tells its window about every navigation before it happens; none is refused.
class WatchedPage final : public QWebEnginePage
{
public:
    WatchedPage(std::function<void()> onNavigation, QObject* parent)
        : QWebEnginePage(parent), m_onNavigation(std::move(onNavigation))
    {}

protected:
    bool acceptNavigationRequest(const QUrl&, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame)
            m_onNavigation();
        return true;
    }

private:
    std::function<void()> m_onNavigation;
};

} // namespace

PreviewWindow::PreviewWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_ui(std::make_unique<Ui::frmPreview>())
{
    TraceProc(QStringLiteral("frmPreview, Form_Load, Form Module"));
    m_ui->setupUi(this);
    // The page is parented to the view, so Qt deletes it along with the view.
    m_ui->WebPreview->setPage(new WatchedPage([this] { handleNavigation(); }, m_ui->WebPreview));
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The window is hidden before the signal goes out, then rejected; rejecting sends finished,
    // which clears the navigation flag.
    connect(m_ui->btnViewWholeSite, &QToolButton::clicked, this, [this] {
        hide();
        Q_EMIT viewWholeSiteRequested();
        reject();
    });
    connect(this, &QDialog::finished, this, [this] { m_firstNavigationDone = false; });
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::showPage(const QUrl& page)
{
    m_firstNavigationDone = false;
    m_ui->previewStack->setCurrentWidget(m_ui->WebPreview);
    m_ui->WebPreview->load(page);
}

bool PreviewWindow::browserShown() const
{
    return m_ui->previewStack->currentWidget() == m_ui->WebPreview;
}

void PreviewWindow::demonstrate(const QUrl& page, int tenthMilliseconds)
{
    showPage(page);
    setWindowState(Qt::WindowMaximized);
    show();
    setCursor(Qt::WaitCursor);
    // Events keep running during the waits below, so the window can be deleted in the meantime;
    // self is checked after each wait so that a deleted window is never touched.
    const QPointer<PreviewWindow> self(this);
    WaitTenths(60, tenthMilliseconds);
    if (!self)
        return;
    unsetCursor();
    // Closed by the user meanwhile: nothing left to show.
    if (!isVisible())
        return;
    FlashControl(m_ui->btnClose, 2, tenthMilliseconds);
    if (self && isVisible())
        reject();
}

void PreviewWindow::handleNavigation()
{
    if (!m_firstNavigationDone) {
        m_firstNavigationDone = true;
        return;
    }
    // The browser stays hidden until the window closes.
    m_ui->previewStack->setCurrentWidget(m_ui->frmView);
    // Cleared so the next showPage is not needed to count the following navigation as the first.
    m_firstNavigationDone = false;
}

} // namespace zembra
