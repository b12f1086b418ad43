// The page editor's "Publish to Web" tab: the provider and its FTP settings, the login
// dialog, and the publish itself: the site built when it has changed, the question whether
// the user is online, the scripts written, then the upload on a thread of its own with a
// window that shows its progress and log and can stop it.
#include "editor/page_editor_window.h"
#include "generation/generation_context.h"
#include "generation/site_build.h"
#include "generation/site_check.h"
#include "gui_support/open_document.h"
#include "publishing/background_upload.h"
#include "publishing/free_web_space_dialog.h"
#include "publishing/login_dialog.h"
#include "publishing/publish.h"
#include "publishing/publish_progress_dialog.h"
#include "publishing/publish_settings.h"
#include "publishing/site_check_dialog.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_page_editor_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace zembra {

namespace {

const QString Provider = QStringLiteral("Provider");

// Passes messages on and notes whether any was shown, so that a failure the core has
// already told the user about is not told twice.
class NotingSink final : public MessageSink
{
public:
    explicit NotingSink(MessageSink& target) : m_target(target) {}
    void inform(const QString& text, const QString& title, MessageIcon icon) override
    {
        m_shown = true;
        m_target.inform(text, title, icon);
    }
    Answer ask(const QString& text, const QString& title, MessageButtons buttons, MessageIcon icon) override
    {
        return m_target.ask(text, title, buttons, icon);
    }
    bool shown() const { return m_shown; }

private:
    MessageSink& m_target;
    bool m_shown = false;
};

// The check before publishing, on the site about to be uploaded: with no problem the publish
// goes on unasked; otherwise the problems are listed and the user publishes anyway or stops.
// A check that cannot run is listed the same way.
bool publishAfterCheck(QWidget* parent, const SiteSession& session, const ProgramContext& context)
{
    auto problems = checkSite(session, context);
    const QStringList lines = problems
                                  ? problemLines(*problems)
                                  : QStringList{QStringLiteral("The site could not be checked: ") + problems.error()};
    if (lines.isEmpty())
        return true;
    SiteCheckDialog dialog(lines, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

QAbstractButton* PageEditorWindow::publishButton() const
{
    return m_ui->btnPublish;
}

void PageEditorWindow::setUpPublishTab()
{
    if (auto names = listedProviders(m_context))
        m_ui->cmbProvider->addItems(*names);
    else
        qCWarning(zembraLog).noquote() << "provider list:" << names.error();
    loadPublishControls();
    // The frames as for a click on the check box; the publish frame once a provider is set.
    showFtpSettings(m_ui->chkShowFtpSettings->isChecked());
    m_ui->fraPublish->setVisible(!m_session->settings().text(Provider).isEmpty());

    connect(m_ui->cmbProvider, &QComboBox::textActivated, this, &PageEditorWindow::chooseProvider);
    connect(m_ui->chkShowFtpSettings, &QCheckBox::toggled, this, &PageEditorWindow::showFtpSettings);
    const std::pair<QLineEdit*, QString> boxes[] = {{m_ui->txtFields_8, QStringLiteral("Ftp_Destination")},
                                                    {m_ui->txtFields_11, QStringLiteral("Ftp_Root")},
                                                    {m_ui->txtFields_12, QStringLiteral("Account_address")},
                                                    {m_ui->txtFields_13, QStringLiteral("Ftp_Dir")}};
    for (const auto& [box, field] : boxes) {
        const QString name = field;
        connect(box, &QLineEdit::textEdited, this, [this, name](const QString& text) {
            m_session->settings().setValue(name, text);
        });
        connect(box, &QLineEdit::editingFinished, this, [this, name] { leavePublishBox(name); });
    }
    connect(m_ui->cmbFtpSecurity, &QComboBox::activated, this, [this](int index) {
        setFtpSecurity(m_session->settings(), static_cast<FtpSecurity>(index));
    });
    connect(m_ui->btnPublish, &QAbstractButton::clicked, this, &PageEditorWindow::showLogin);
    connect(m_ui->btnOpenPublishedPage, &QAbstractButton::clicked, this, &PageEditorWindow::openPublishedPage);
}

// The tab's boxes show the live settings.
void PageEditorWindow::loadPublishControls()
{
    const SiteSettings& settings = m_session->settings();
    const int provider = m_ui->cmbProvider->findText(settings.text(Provider), Qt::MatchFixedString);
    m_ui->cmbProvider->setCurrentIndex(provider);
    m_ui->txtFields_8->setText(settings.text(QStringLiteral("Ftp_Destination")));
    m_ui->txtFields_9->setText(settings.text(QStringLiteral("Ftp_Username")));
    m_ui->txtFields_10->setText(settings.text(QStringLiteral("Ftp_Password")));
    m_ui->txtFields_11->setText(settings.text(QStringLiteral("Ftp_Root")));
    m_ui->txtFields_12->setText(settings.text(QStringLiteral("Account_address")));
    m_ui->txtFields_13->setText(settings.text(QStringLiteral("Ftp_Dir")));
    m_ui->cmbFtpSecurity->setCurrentIndex(static_cast<int>(getFtpSecurity(*m_session)));
}

void PageEditorWindow::showFtpSettings(bool show)
{
    m_ui->fraFtpSettings->setVisible(show);
}

void PageEditorWindow::chooseProvider(const QString& name)
{
    auto choice = ChooseProvider(*m_session, m_context, name, m_messages);
    if (!choice) {
        m_messages.inform(choice.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    loadPublishControls();
    if (choice->showAdvancedSettings)
        m_ui->chkShowFtpSettings->setChecked(true);
    if (choice->openFreeWebSpace) {
        if (!m_freeWebSpace) {
            m_freeWebSpace = new FreeWebSpaceDialog(m_context, this);
            m_freeWebSpace->setAttribute(Qt::WA_DeleteOnClose);
        }
        m_freeWebSpace->show();
        m_freeWebSpace->raise();
        m_freeWebSpace->activateWindow();
    }
    if (choice->showPublishFrame)
        m_ui->fraPublish->show();
}

// Leaving the FTP Directory or the Base Folder box keeps the value in its normal form.
void PageEditorWindow::leavePublishBox(const QString& field)
{
    SiteSettings& settings = m_session->settings();
    if (field == QLatin1String("Ftp_Root")) {
        leaveFtpRootBox(settings);
        m_ui->txtFields_11->setText(settings.text(field));
    } else if (field == QLatin1String("Ftp_Dir")) {
        leaveFtpDirBox(settings);
        m_ui->txtFields_13->setText(settings.text(field));
    }
}

void PageEditorWindow::openPublishedPage()
{
    if (m_session->settings().text(QStringLiteral("Account_address")).trimmed().isEmpty()) {
        m_messages.inform(QStringLiteral("The address of your web space is not known yet. Choose your Internet "
                                         "Provider, or enter 'Your Home Page' in the advanced FTP settings."),
                          ProgramTitle,
                          MessageIcon::Information);
        return;
    }
    auto address = publishedHomePageAddress(*m_session, m_context);
    if (!address) {
        m_messages.inform(address.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    OpenLoadingPage(*address, m_context.programFolder(), m_messages);
}

void PageEditorWindow::showLogin()
{
    if (m_session->gOperationRunning)
        return;
    if (!m_login) {
        m_login = new LoginDialog(loginDefaults(*m_session), this);
        m_login->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_login, &LoginDialog::loginAccepted, this, [this](const LoginEntry& entry) {
            runCommand([this, entry] { publishWithLogin(entry); });
        });
    }
    m_login->show();
    m_login->raise();
    m_login->activateWindow();
}

PublishEnvironment PageEditorWindow::publishEnvironment(MessageSink& messages)
{
    PublishEnvironment environment{*m_session, m_context, messages, {}, {}, {}, {}, {}};
    // The window builds the site itself (in the background) before the scripts are written.
    environment.rebuildSite = [] {
        return Status();
    };
    environment.writeIndexRedirect = [this, &messages](const QString& address) {
        const BuildContext buildContext(m_session->settings(), m_context.TempFolder(), messages);
        return WriteIndexRedirect(buildContext, address);
    };
    environment.runnerOptions.fullUpload = m_ui->chkFullUpload->isChecked();
    environment.runnerOptions.prune = m_ui->chkRemoveOldFiles->isChecked();
    return environment;
}

// frmLogin's OK: the account is stored (the password only when it is to be remembered), the
// site saved, built when it has changed, and then uploaded with the account as typed.
void PageEditorWindow::publishWithLogin(const LoginEntry& entry)
{
    if (m_session->gOperationRunning) {
        m_messages.inform(QStringLiteral("The site cannot be published while another operation runs. Publish again "
                                         "once it has finished."),
                          ProgramTitle,
                          MessageIcon::Information);
        return;
    }
    m_ui->tabEditOptions->setCurrentIndex(2);
    if (!takeEditorsIntoPage())
        return;
    if (auto accepted = acceptLogin(*m_session, m_context, entry); !accepted) {
        m_messages.inform(accepted.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    loadPublishControls();
    NotingSink messages(m_messages);
    if (auto prepared = prepareToPublish(publishEnvironment(messages)); !prepared) {
        if (!messages.shown())
            m_messages.inform(prepared.error(), ProgramTitle, MessageIcon::Warning);
        return;
    }
    const QString user = entry.user;
    const QString password = entry.password;
    if (m_session->gSiteChanged)
        buildAndShowSite(true, [this, user, password] { uploadSite(user, password); });
    else
        uploadSite(user, password);
}

// The check before publishing, "Are you online?", the scripts, then the upload in the
// background; everything that could change or close the site stands still until it ends.
void PageEditorWindow::uploadSite(const QString& user, const QString& password)
{
    if (m_session->gOperationRunning)
        return;
    m_ui->tabEditOptions->setCurrentIndex(2);
    if (!publishAfterCheck(this, *m_session, m_context))
        return;
    NotingSink messages(m_messages);
    const PublishEnvironment environment = publishEnvironment(messages);
    auto run = writePublishRun(user, password, environment);
    if (!run) {
        (void)finishPublish(run.failure(), environment);
        if (run.error() != NotPublishedText && !messages.shown())
            m_messages.inform(QStringLiteral("Your web site could not be published: ") + run.error(),
                              ProgramTitle,
                              MessageIcon::Critical);
        return;
    }
    lockForBuild(true);
    setProgressText(QStringLiteral("Publishing your site, please wait ..."));
    Q_EMIT statusTextChanged(QStringLiteral("Publishing your site, please wait ..."));
    m_upload = new BackgroundUpload(run->batchPath, run->options, &m_messages, this);
    if (!m_publishProgress) {
        m_publishProgress = new PublishProgressDialog(this);
        m_publishProgress->setAttribute(Qt::WA_DeleteOnClose);
        m_publishProgress->setWindowFlag(Qt::Window);
    }
    m_publishProgress->follow(m_upload);
    m_publishProgress->show();
    m_publishProgress->raise();
    connect(m_upload, &BackgroundUpload::finished, this, &PageEditorWindow::finishUpload);
    m_upload->start();
}

void PageEditorWindow::finishUpload()
{
    BackgroundUpload* upload = std::exchange(m_upload, nullptr);
    upload->deleteLater();
    const Status uploaded = upload->result();
    const PublishRun run{QString(), upload->options()};
    const Status finished = finishPublish(uploaded, publishEnvironment(m_messages), &run);
    lockForBuild(false);
    setProgressText(QString());
    Q_EMIT statusTextChanged(QString());

    QString text;
    MessageIcon icon = MessageIcon::Information;
    if (uploaded) {
        const auto address = publishedHomePageAddress(*m_session, m_context);
        text = QStringLiteral("Your web site has been published to ") +
               m_session->settings().text(QStringLiteral("Ftp_Destination")).trimmed();
        if (address && !m_session->settings().text(QStringLiteral("Account_address")).trimmed().isEmpty())
            text += QStringLiteral(".\nIts home page is ") + *address;
        if (run.options.siteCounts)
            text += QStringLiteral(".\n") + siteCountsText(*run.options.siteCounts);
        if (!finished)
            text += QStringLiteral("\n\n") + finished.error();
    } else if (isStopped(uploaded.error())) {
        QString counted = uploaded.error().mid(FtpStoppedText.size());
        if (counted.startsWith(QLatin1String(": ")))
            counted = counted.mid(2);
        text = QStringLiteral("Publishing stopped: ") + counted +
               QStringLiteral(". No file on the server was left half written; publish again to bring the whole "
                              "site up to date.");
    } else {
        text = QStringLiteral("Your web site could not be published: ") + uploaded.error();
        icon = MessageIcon::Critical;
    }
    if (m_publishProgress)
        m_publishProgress->showResult(text, bool(uploaded));
    m_messages.inform(text, ProgramTitle, icon);
}

} // namespace zembra
