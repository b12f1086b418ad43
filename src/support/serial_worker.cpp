/*
 * A bounded queue feeds one worker thread: add blocks while the queue is full, finish waits until
 * the queue is empty and no job runs, and the first failure drops every waiting job.
 */
#include "support/serial_worker.h"

namespace zembra {

// A capacity of zero or less becomes 1.
SerialWorker::SerialWorker(int capacity) : m_capacity(std::size_t(capacity > 0 ? capacity : 1))
{
    m_thread = std::thread([this] { run(); });
}

SerialWorker::~SerialWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Waiting jobs are dropped so that run sees m_stopping and returns instead of running
        // them.
        m_jobs.clear();
    }
    m_changed.notify_all();
    m_thread.join();
}

Status SerialWorker::add(Job job)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_failure || m_jobs.size() < m_capacity; });
    if (!m_failure)
        return m_failure;
    m_jobs.push_back(std::move(job));
    lock.unlock();
    m_changed.notify_all();
    return {};
}

Status SerialWorker::finish()
{
    std::unique_lock lock(m_mutex);
    // m_running covers the job already taken off the queue but still running.
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_running; });
    return m_failure;
}

void SerialWorker::run()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping)
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        lock.unlock();
        m_changed.notify_all(); // room for one more
        Status done = job();
        job = nullptr; // what the job holds is released outside the lock
        lock.lock();
        m_running = false;
        // Only the first failure is kept; later calls to add return it at once.
        if (!done && m_failure) {
            m_failure = std::move(done);
            m_jobs.clear();
        }
        m_changed.notify_all();
    }
}

} // namespace zembra
