#include "publishing/background_upload.h"

#include <QThread>

namespace zembra {

BackgroundUpload::BackgroundUpload(QString batchPath, FtpRunnerOptions options, QObject* parent)
    : QObject(parent), m_batchPath(std::move(batchPath)), m_options(std::move(options))
{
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
}

bool BackgroundUpload::isRunning() const
{
    return m_thread && !m_thread->isFinished();
}

QStringList BackgroundUpload::takeLog()
{
    const std::lock_guard lock(m_mutex);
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
    Q_EMIT changed();
}

} // namespace zembra
