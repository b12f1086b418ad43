/*
 * Follows a BackgroundUpload: follow resets the window and connects the upload's changed signal to
 * takeNews, which drains new log lines and redraws the counts. Cancel, Escape and the close button
 * ask the upload to stop while m_running is set. showResult takes the last news, lets go of the
 * upload and swaps Cancel for Close. m_upload is a QPointer, so once the upload is destroyed
 * takeNews and cancel do nothing.
 */
#include "publishing/publish_progress_dialog.h"

#include "publishing/background_upload.h"
#include "ui_publish_progress_dialog.h"

#include <QLocale>

namespace zembra {

namespace {

QString sizeText(qint64 bytes)
{
    // One decimal in the traditional 1024-based units, so 1536 bytes shows as 1.5 KB.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

PublishProgressDialog::PublishProgressDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmPublishProgress>())
{
    m_ui->setupUi(this);
    connect(m_ui->btnCancel, &QAbstractButton::clicked, this, &PublishProgressDialog::cancel);
    connect(m_ui->btnClose, &QAbstractButton::clicked, this, &QWidget::close);
}

PublishProgressDialog::~PublishProgressDialog() = default;

void PublishProgressDialog::follow(BackgroundUpload* upload)
{
    m_upload = upload;
    m_running = true;
    // A window kept open from the publish before starts afresh.
    m_ui->txtLog->clear();
    m_ui->lblResult->clear();
    m_ui->lblFiles->clear();
    m_ui->lblBytes->clear();
    m_ui->lblFile->setText(QStringLiteral("Connecting ..."));
    m_ui->prgPublish->setValue(0);
    m_ui->btnClose->hide();
    m_ui->btnCancel->setEnabled(true);
    m_ui->btnCancel->show();
    connect(upload, &BackgroundUpload::changed, this, &PublishProgressDialog::takeNews);
}

// What the upload has written and how far it has come since the last look.
void PublishProgressDialog::takeNews()
{
    if (!m_upload)
        return;
    const QStringList lines = m_upload->takeLog();
    if (!lines.isEmpty())
        m_ui->txtLog->appendPlainText(lines.join(QLatin1Char('\n')));
    const FtpUploadProgress progress = m_upload->progress();
    // Until the upload knows how many files it sends, only the log is updated.
    if (progress.filesTotal == 0)
        return;
    // Once a stop is asked for, the file name is no longer shown, so "Stopping ..." stays in
    // place.
    if (m_running && !m_upload->stopRequested())
        m_ui->lblFile->setText(QStringLiteral("Sending ") + progress.file);
    m_ui->lblFiles->setText(QStringLiteral("%1 of %2 files").arg(progress.filesDone).arg(progress.filesTotal));
    m_ui->lblBytes->setText(sizeText(progress.bytesDone) + QStringLiteral(" of ") + sizeText(progress.bytesTotal));
    if (progress.bytesTotal > 0)
        m_ui->prgPublish->setValue(static_cast<int>(100 * progress.bytesDone / progress.bytesTotal));
}

void PublishProgressDialog::cancel()
{
    if (!m_running || !m_upload)
        return;
    m_upload->stop();
    m_ui->btnCancel->setEnabled(false);
    m_ui->lblFile->setText(QStringLiteral("Stopping ..."));
}

void PublishProgressDialog::showResult(const QString& text, bool success)
{
    takeNews();
    // Cleared after the last takeNews, so from now on Escape and Close shut the window instead of
    // cancelling.
    m_running = false;
    m_upload = nullptr;
    m_ui->lblFile->setText(success ? QStringLiteral("Done") : QStringLiteral("Not published"));
    if (success)
        m_ui->prgPublish->setValue(100);
    m_ui->lblResult->setText(text);
    m_ui->btnCancel->hide();
    m_ui->btnClose->show();
    m_ui->btnClose->setDefault(true);
    m_ui->btnClose->setFocus();
}

void PublishProgressDialog::reject()
{
    if (m_running) {
        cancel();
        return;
    }
    QDialog::reject();
}

} // namespace zembra
