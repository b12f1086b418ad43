#pragma once

#include "publishing/ftp_runner.h"
#include "support/messages.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

class QThread;

namespace zembra {

// The upload of a publish batch file on a thread of its own, so that the window stays
// responsive for the minutes a large site takes. The runner's log lines and its progress are
// gathered on the uploading thread and handed over on request: changed() says there is
// something new (at most one such signal waits at a time, however fast the runner writes).
// A question of the runner (whether to trust an SFTP server's unknown host key) is put to
// the user on this object's thread while the upload waits for the answer.
class BackgroundUpload final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackgroundUpload)

public:
    // options: the runner's settings; its stop, progress and host key hooks are this object's
    // own. questions: where the runner's questions go (on this object's thread); null: every
    // question is answered No.
    BackgroundUpload(QString batchPath,
                     FtpRunnerOptions options,
                     MessageSink* questions = nullptr,
                     QObject* parent = nullptr);
    // Stops an upload that still runs and waits for it.
    ~BackgroundUpload() override;

    void start();
    // Asks the upload to stop; it ends soon after, with a failure that isStopped() knows.
    void stop();
    bool isRunning() const;
    bool stopRequested() const { return m_stop.load(); }

    // The log lines written since the last call.
    QStringList takeLog();
    // How far the upload has come.
    FtpUploadProgress progress() const;
    // The runner's settings, with what the run filled in (the site's counts, the record).
    const FtpRunnerOptions& options() const { return m_options; }
    // Once finished: the runner's result.
    const Status& result() const { return m_result; }

Q_SIGNALS:
    // New log lines or progress are waiting (emitted on the uploading thread).
    void changed();
    void finished();

private:
    void run();
    void notify();
    // On the uploading thread: asks on this object's thread and waits for the answer or a stop.
    bool askToTrust(const SshHostKey& key);
    void putQuestion(const QString& text);

    QString m_batchPath;
    FtpRunnerOptions m_options;
    MessageSink* m_questions = nullptr;
    QThread* m_thread = nullptr;
    std::atomic<bool> m_stop{false};
    Status m_result;

    mutable std::mutex m_mutex; // guards what follows
    QStringList m_log;
    FtpUploadProgress m_progress;
    bool m_notified = false;
    std::optional<bool> m_trustAnswer; // the user's answer to the pending question
    std::condition_variable m_answered;
};

} // namespace zembra
