// The page editor's View Site tab: the build in the background, the browser that shows the
// generated site, and the way back from a page shown there to its record.
#include "editor/background_build.h"
#include "editor/browser_return.h"
#include "editor/page_editor_window.h"
#include "gui_support/open_document.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_page_editor_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWebEngineView>

namespace zembra {

// The build runs on a thread of its own from the site as saved; the window stays responsive
// and every control that changes the site is locked until it ends.
void PageEditorWindow::ViewSite(bool keepTab)
{
    if (m_acting > 0)
        m_queuedCommands.push_back([this, keepTab] { buildAndShowSite(keepTab); });
    else
        buildAndShowSite(keepTab);
}

// The build is no command of the page: while it runs, a close is refused and a second
// build is ignored. whenBuilt runs once the site has been built.
void PageEditorWindow::buildAndShowSite(bool keepTab, const std::function<void()>& whenBuilt)
{
    if (m_session->gOperationRunning)
        return;
    {
        const Acting acting(*this);
        if (!takeEditorsIntoPage())
            return;
    }
    drainCommands();
    if (m_session->gOperationRunning || m_discarded)
        return;
    // The build reads the site file: what the window holds is saved first.
    Status saved = m_session->pages().saveCurrent();
    if (saved)
        saved = m_session->saveSettings();
    if (!saved) {
        m_messages.inform(
            QStringLiteral("The site could not be built.\n\n") + saved.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    if (m_session->hasPages()) {
        m_ui->WebBrowser1->hide();
        if (!keepTab)
            m_ui->tabEditOptions->setCurrentIndex(1);
    }
    lockForBuild(true);
    m_build = new BackgroundBuild(m_session->sitePath(), m_context, BuildHooks(), this);
    connect(m_build, &BackgroundBuild::progressChanged, this, [this](const QString& text) {
        if (text.startsWith(QLatin1String("Updating")))
            m_tmrClearProgress->stop();
        setProgressText(text);
        Q_EMIT statusTextChanged(text.startsWith(QLatin1String("Done")) ? QStringLiteral("Done") : text);
    });
    connect(m_build, &BackgroundBuild::statusChanged, this, [this](const QString& text, int percent) {
        setStatusLabels(text);
        m_ui->prgBuild->setVisible(!text.isEmpty());
        if (percent >= 0)
            m_ui->prgBuild->setValue(percent);
    });
    connect(m_build, &BackgroundBuild::finished, this, [this, whenBuilt] { finishBuild(whenBuilt); });
    m_build->start();
}

void PageEditorWindow::finishBuild(const std::function<void()>& whenBuilt)
{
    BackgroundBuild* build = std::exchange(m_build, nullptr);
    // Gone once this signal of its own has been delivered.
    build->deleteLater();
    m_ui->prgBuild->hide();
    lockForBuild(false);
    for (const ShownMessage& message : build->messages())
        m_messages.inform(message.text, message.title, message.icon);
    if (build->result().outcome != ViewResult::Outcome::Built)
        return;
    // The build repaired the home page and stamped the date in the file.
    if (auto reread = m_session->rereadSettings({QStringLiteral("Homepage_ArtID"), QStringLiteral("Last_Updated")});
        !reread)
        qCWarning(zembraLog).noquote() << "settings after the build:" << reread.error();
    m_session->gSiteChanged = false;
    m_tmrClearProgress->start(4000);
    m_ui->WebBrowser1->show();
    m_ui->WebBrowser1->setUrl(QUrl(build->result().homeAddress));
    m_ui->btnUpdateWeb->setFocus();
    if (whenBuilt)
        whenBuilt();
}

// Everything that changes the site stands still while it is built; the menus follow.
void PageEditorWindow::lockForBuild(bool locked)
{
    m_session->gOperationRunning = locked;
    Q_EMIT mainMenusEnabled(!locked);
    m_ui->pageContentTab->setEnabled(!locked);
    m_ui->publishTab->setEnabled(!locked);
    for (QPushButton* button : {m_ui->btnUpdateWeb, m_ui->btnEditCurrentPage, m_ui->btnViewInBrowesr})
        button->setEnabled(!locked);
}

void PageEditorWindow::setProgressText(const QString& text)
{
    for (QLabel* label : {m_ui->lblProgress_0, m_ui->lblProgress_1})
        label->setText(text);
}

void PageEditorWindow::setStatusLabels(const QString& text)
{
    for (QLabel* label : {m_ui->lblStatus_0, m_ui->lblStatus_1})
        label->setText(text);
}

void PageEditorWindow::clearProgress()
{
    m_tmrClearProgress->stop();
    setProgressText(QString());
    Q_EMIT statusTextChanged(QString());
}

void PageEditorWindow::viewInBrowser()
{
    if (m_session->gOperationRunning)
        return;
    if (m_session->gSiteChanged)
        buildAndShowSite(false, [this] { openHomePage(); });
    else
        openHomePage();
}

void PageEditorWindow::openHomePage()
{
    if (auto address = m_session->HomepageAddress(true, m_context.TempFolder()))
        OpenLoadingPage(*address, m_context.userProgramFolder(), m_messages);
}

void PageEditorWindow::editCurrentPage()
{
    const QString address = m_ui->WebBrowser1->url().toString();
    if (address.isEmpty()) {
        m_messages.inform(QStringLiteral("Click 'View Entire Site'"), ProgramTitle, MessageIcon::None);
        return;
    }
    const BrowserPage page = browserPageOf(address);
    if (!takeEditorsIntoPage())
        return;
    Status moved;
    switch (page.kind) {
    case BrowserPage::Kind::NotASitePage:
        return;
    case BrowserPage::Kind::Article: {
        const int index = int(m_session->pages().ids().indexOf(page.artId));
        if (index >= 0)
            moved = m_session->pages().moveTo(index);
        break;
    }
    case BrowserPage::Kind::TopicHighlight:
    case BrowserPage::Kind::SubjectHighlight: {
        const Answer answer = m_messages.ask(
            QStringLiteral("This is a category/sub category highlight page. You can not edit this page directly, you "
                           "need to edit the pages within this category. Do you want to got to the first page in "
                           "this category/sub category."),
            ProgramTitle,
            MessageButtons::YesNo,
            MessageIcon::Question);
        if (answer != Answer::Yes)
            return;
        auto found =
            moveToFirstPageFiledUnder(*m_session, page.kind == BrowserPage::Kind::TopicHighlight, page.namePrefix);
        if (!found)
            moved = found.failure();
        break;
    }
    }
    if (!moved)
        m_messages.inform(moved.error(), ProgramTitle, MessageIcon::Critical);
    showCurrentPage();
    m_ui->tabEditOptions->setCurrentIndex(0);
}

} // namespace zembra
