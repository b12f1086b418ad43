#pragma once

#include <memory>

#include <QDialog>
#include <QPointer>

namespace Ui {
class frmPublishProgress;
}

namespace zembra {

class BackgroundUpload;

// The window of a running publish: the file being sent, the files done of all, the bytes,
// the FTP client's log (every command and answer, the password masked) and a Cancel that
// stops the upload. At the end it shows the result and stays open until the user closes it.
class PublishProgressDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PublishProgressDialog)

public:
    explicit PublishProgressDialog(QWidget* parent = nullptr);
    ~PublishProgressDialog() override;

    // Shows upload's progress and log as they come; Cancel asks it to stop.
    void follow(BackgroundUpload* upload);
    // The end: the result's text, the log's last lines, Cancel gives way to Close.
    void showResult(const QString& text, bool success);

protected:
    // Escape or the window's close button while the upload runs: the same as Cancel.
    void reject() override;

private:
    void takeNews();
    void cancel();

    std::unique_ptr<Ui::frmPublishProgress> m_ui;
    QPointer<BackgroundUpload> m_upload;
    bool m_running = false;
};

} // namespace zembra
