#pragma once

#include "support/result.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zembra {

// Runs jobs one after the other in a thread of its own, in the order they were added, so
// that the caller can go on with the next piece of work meanwhile. At most `capacity` jobs
// wait; adding one more waits for room. Once a job has failed no further job runs, and the
// first failure is handed back to the caller.
class SerialWorker
{
public:
    using Job = std::function<Status()>;

    explicit SerialWorker(int capacity);
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;
    // Drops the jobs still waiting and waits for the one running.
    ~SerialWorker();

    // Adds a job; when one already failed, gives that failure instead and drops the job.
    Status add(Job job);
    // Waits until every job added has run; gives the first failure.
    Status finish();

private:
    void run();

    const std::size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_running = false; // a job has been taken and is not finished yet
    bool m_stopping = false;
    Status m_failure;
    std::thread m_thread;
};

} // namespace zembra
