#include "publishing/curl_requests.h"

#include <mutex>
#include <sys/select.h>

namespace zembra {

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Slist makeSlist(const QStringList& lines)
{
    curl_slist* list = nullptr;
    for (const QString& line : lines)
        list = curl_slist_append(list, line.toUtf8().constData());
    return Slist(list);
}

size_t appendToByteArray(char* data, size_t size, size_t count, void* bytes)
{
    static_cast<QByteArray*>(bytes)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

CurlRequests::CurlRequests()
{
    initialiseCurl();
    m_multi = curl_multi_init();
}

CurlRequests::~CurlRequests()
{
    if (m_multi)
        curl_multi_cleanup(m_multi);
}

bool CurlRequests::start(CURL* handle)
{
    if (!m_multi || !handle || curl_multi_add_handle(m_multi, handle) != CURLM_OK)
        return false;
    m_running.append(handle);
    return true;
}

QList<EndedRequest> CurlRequests::waitForEnded()
{
    while (m_ended.isEmpty() && !m_running.isEmpty()) {
        if (!step())
            endAll();
    }
    return std::exchange(m_ended, {});
}

CURLcode CurlRequests::run(CURL* handle)
{
    if (!start(handle))
        return CURLE_FAILED_INIT;
    for (;;) {
        for (qsizetype index = 0; index < m_ended.size(); ++index) {
            if (m_ended.at(index).handle == handle)
                return m_ended.takeAt(index).result;
        }
        if (!step())
            endAll();
    }
}

// curl_easy_perform waits on its own sockets for up to a second at a time. After a step that
// leaves a request with nothing to wait on it sleeps that whole second: libcurl 7.88 does so
// whenever the server's answer to EPSV arrives in the same step that sent EPSV, which is the
// usual case for every file after the first of a folder (no CWD goes before it). Here a step
// that leaves nothing to wait on is followed at once by the next, and only then by a wait of a
// millisecond. With several requests running, the sockets of the others hide such a request,
// so the wait is never longer than a millisecond then.
bool CurlRequests::step()
{
    int running = 0;
    if (curl_multi_perform(m_multi, &running) != CURLM_OK)
        return false;
    collectEnded();
    if (running == 0)
        return true;
    fd_set readable{};
    fd_set writable{};
    fd_set failed{};
    int highest = -1;
    curl_multi_fdset(m_multi, &readable, &writable, &failed, &highest);
    int waitMs = 1;
    if (highest >= 0) {
        m_idleSteps = 0;
        long timeout = -1;
        curl_multi_timeout(m_multi, &timeout);
        const long longest = m_running.size() > 1 ? 1 : 1000;
        waitMs = static_cast<int>(timeout < 0 || timeout > longest ? longest : timeout);
    } else if (m_idleSteps++ == 0) {
        return true;
    }
    return curl_multi_poll(m_multi, nullptr, 0, waitMs, nullptr) == CURLM_OK;
}

void CurlRequests::collectEnded()
{
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* handle = message->easy_handle;
        end(handle, message->data.result);
    }
}

void CurlRequests::end(CURL* handle, CURLcode result)
{
    curl_multi_remove_handle(m_multi, handle);
    m_running.removeOne(handle);
    m_ended.append(EndedRequest{handle, result});
}

void CurlRequests::endAll()
{
    while (!m_running.isEmpty())
        end(m_running.constFirst(), CURLE_FAILED_INIT);
}

} // namespace zembra
