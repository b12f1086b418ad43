/*
 * Runs runFtpBatch on a QThread made by start and relays what it reports to this object's thread.
 * The constructor routes the runner's stop test, progress and host-key questions to this object.
 * Log lines and progress are kept under m_mutex. changed() fires again only after takeLog has
 * collected the previous batch.
 */
#include "publishing/background_upload.h"

#include <QThread>

namespace zembra {

BackgroundUpload::BackgroundUpload(QString batchPath, FtpRunnerOptions options, MessageSink* questions, QObject* parent)
    : QObject(parent), m_batchPath(std::move(batchPath)), m_options(std::move(options)), m_questions(questions)
{
    // The hooks capture this; the destructor waits for the thread, so no hook runs after the
    // object is gone.
    m_options.trustNewHostKey = [this](const SshHostKey& key) {
        return askToTrust(key);
    };
    m_options.stopRequested = [this] {
        return m_stop.load();
    };
    m_options.uploadProgress = [this](const FtpUploadProgress& progress) {
        {
            const std::lock_guard lock(m_mutex);
            m_progress = progress;
        }
        notify();
    };
}

BackgroundUpload::~BackgroundUpload()
{
    if (m_thread) {
        stop();
        m_thread->wait();
    }
}

void BackgroundUpload::start()
{
    m_thread = QThread::create([this] { run(); });
    m_thread->setParent(this);
    connect(m_thread, &QThread::finished, this, &BackgroundUpload::finished);
    m_thread->start();
}

void BackgroundUpload::stop()
{
    m_stop = true;
    {
        // Taken so that an upload between its look at m_stop and its wait still wakes.
        const std::lock_guard lock(m_mutex);
    }
    m_answered.notify_all(); // a pending question no longer holds the upload
}

bool BackgroundUpload::askToTrust(const SshHostKey& key)
{
    if (!m_questions)
        return false;
    const QString text =
        newHostKeyQuestion(key, knownHostsFile(m_options.sshFolder.isEmpty() ? userSshFolder() : m_options.sshFolder));
    std::unique_lock lock(m_mutex);
    // Cleared before the question is queued, so an answer to an earlier question cannot end this
    // wait.
    m_trustAnswer.reset();
    QMetaObject::invokeMethod(
        this, [this, text] { putQuestion(text); }, Qt::QueuedConnection);
    m_answered.wait(lock, [this] { return m_trustAnswer.has_value() || m_stop.load(); });
    // A stop outweighs a Yes that was given meanwhile.
    return m_trustAnswer.value_or(false) && !m_stop.load();
}

// On this object's thread. A question that comes after a stop is not put.
void BackgroundUpload::putQuestion(const QString& text)
{
    const bool trusted =
        !m_stop.load() &&
        m_questions->ask(text, NewHostKeyTitle, MessageButtons::YesNo, MessageIcon::Question) == Answer::Yes;
    {
        const std::lock_guard lock(m_mutex);
        m_trustAnswer = trusted;
    }
    m_answered.notify_all();
}

bool BackgroundUpload::isRunning() const
{
    return m_thread && !m_thread->isFinished();
}

QStringList BackgroundUpload::takeLog()
{
    const std::lock_guard lock(m_mutex);
    // Only this call clears m_notified, so the next line or progress report signals again; calling
    // progress() alone does not re-arm it.
    m_notified = false;
    return std::exchange(m_log, {});
}

FtpUploadProgress BackgroundUpload::progress() const
{
    const std::lock_guard lock(m_mutex);
    return m_progress;
}

// On the uploading thread.
void BackgroundUpload::run()
{
    m_result = runFtpBatch(m_batchPath, m_options, [this](const QString& line, int) {
        {
            const std::lock_guard lock(m_mutex);
            m_log.append(line);
        }
        notify();
    });
}

void BackgroundUpload::notify()
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_notified)
            return;
        m_notified = true;
    }
    // Emitted after the lock is released, so a directly connected slot can call takeLog without
    // locking m_mutex a second time.
    Q_EMIT changed();
}

} // namespace zembra
