// The page editor's commands that organise pages: reordering, filing under a Topic or
// Subject, going to another page, and the one-page preview.
#include "editor/import_images_dialog.h"
#include "editor/navigate_dialog.h"
#include "editor/page_editor_window.h"
#include "editor/preview_window.h"
#include "editor/topic_subject_dialog.h"
#include "generation/page_preview.h"
#include "gui_support/flash_control.h"
#include "ordering/order_dialog.h"
#include "ordering/order_numbers.h"
#include "site_data/page_navigation.h"
#include "support/program_names.h"
#include "ui_page_editor_window.h"

namespace zembra {

// The reordering dialog works on the session's pages, so the editors' text goes into the page
// first, and nothing opens if that fails. The controls are shown again from the session after the
// dialog closes, whatever its result.
void PageEditorWindow::orderPages()
{
    runCommand([this] {
        if (!takeEditorsIntoPage())
            return;
        OrderDialog dialog(*m_session, m_messages, this);
        dialog.exec();
        showCurrentPage();
    });
}

void PageEditorWindow::importImages()
{
    runCommand([this] {
        if (!takeEditorsIntoPage())
            return;
        ImportImagesDialog dialog(*m_session, m_context, m_messages, this);
        dialog.exec();
        // A false report leaves the tabs and the controls as they were; only a true one moves to
        // the Page Content tab (index 0) and shows the current page.
        if (!dialog.report())
            return;
        m_ui->tabEditOptions->setCurrentIndex(0);
        showCurrentPage();
        m_ui->tabContentIntro->setCurrentIndex(0);
    });
}

void PageEditorWindow::selectFiling(FilingLevel level)
{
    runCommand([this, level] {
        // Without a current page, or when the editors' text cannot be taken, the command ends
        // without asking anything.
        if (!m_session->pages().hasCurrent() || !takeEditorsIntoPage())
            return;
        Select_Topic_Or_Subject(*m_session, m_messages, level, this);
        showCurrentPage();
    });
}

void PageEditorWindow::goToPage()
{
    // The dialog is modeless and outlives this call. Its choice goes through runCommand, so a page
    // chosen while another command waits for the editors runs only after that command.
    auto* dialog = new NavigateDialog(m_session->database(), m_messages, this);
    connect(dialog, &NavigateDialog::pageChosen, this, [this](const QString& title) {
        runCommand([this, title] {
            movePage([this, title]() -> Status {
                auto moved = goToFirstPageTitled(*m_session, title);
                // The result of goToFirstPageTitled becomes the Status movePage expects: an empty
                // Status on success, otherwise its failure.
                return moved ? Status() : Status(moved.failure());
            });
            // Runs after movePage whether or not the move succeeded.
            m_ui->tabContentIntro->setCurrentIndex(0);
        });
    });
    dialog->show();
}

void PageEditorWindow::previewCurrentPage()
{
    runCommand([this] { previewPage(false); });
}

void PageEditorWindow::previewFromMenu()
{
    // Any tab other than index 0 (Page Content) previews the home page instead of the current
    // page.
    runCommand([this] { previewPage(m_ui->tabEditOptions->currentIndex() != 0); });
}

void PageEditorWindow::previewPage(bool homePage)
{
    if (!m_session->pages().hasCurrent() || !takeEditorsIntoPage())
        return;
    // A numbering failure is reported and stops the preview before anything is written.
    if (auto numbered = Refresh_Order_Numbers(*m_session); !numbered) {
        m_messages.inform(numbered.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    qint64 artId = m_session->pages().currentId();
    if (homePage) {
        qint64 home = 0;
        // The current page stays chosen unless an address is found and the home id is above zero.
        // For example, home left at 0 keeps currentId.
        if (auto address = m_session->HomepageAddress(false, m_context.TempFolder(), &home); address && home > 0)
            artId = home;
    }
    auto page = Preview_Page(*m_session, m_context, m_messages, artId);
    if (!page) {
        m_messages.inform(
            QStringLiteral("The page could not be previewed.\n\n") + page.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    // An empty path means there is nothing to show; no message is given here.
    if (page->isEmpty())
        return;
    showPreviewWindow(*page, std::nullopt);
}

void PageEditorWindow::demonstratePreview(int tenthMilliseconds)
{
    runCommand([this, tenthMilliseconds] {
        PageSet& pages = m_session->pages();
        if (!pages.hasCurrent() || !takeEditorsIntoPage())
            return;
        // The preview is written from the site file: the page as the window shows it is saved
        // first; the pages keep their order numbers.
        if (auto saved = pages.saveCurrent(); !saved) {
            m_messages.inform(saved.error(), ProgramTitle, MessageIcon::Critical);
            return;
        }
        auto page = Preview_Page(*m_session, m_context, m_messages, pages.currentId());
        if (!page) {
            m_messages.inform(QStringLiteral("The page could not be previewed.\n\n") + page.error(),
                              ProgramTitle,
                              MessageIcon::Critical);
            return;
        }
        if (!page->isEmpty())
            showPreviewWindow(*page, tenthMilliseconds);
    });
}

void PageEditorWindow::showPreviewWindow(const QString& page, std::optional<int> demonstrationTenth)
{
    PreviewWindow window(this);
    bool wholeSite = false;
    // The flag is set while the window runs, either inside exec or during the demonstration, and
    // it is read only after the window returns.
    connect(&window, &PreviewWindow::viewWholeSiteRequested, this, [&wholeSite] { wholeSite = true; });
    if (demonstrationTenth) {
        window.demonstrate(QUrl::fromLocalFile(page), *demonstrationTenth);
    } else {
        window.showPage(QUrl::fromLocalFile(page));
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    }
    if (wholeSite) {
        m_ui->tabEditOptions->setCurrentIndex(1);
        // The flash uses the demonstration's tenth when there is one, for example 50 ms, and 100
        // ms otherwise.
        FlashControl(m_ui->btnUpdateWeb, 3, demonstrationTenth.value_or(100));
        ViewSite();
    }
}

} // namespace zembra
