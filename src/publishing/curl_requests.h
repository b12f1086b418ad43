#pragma once

#include <curl/curl.h>
#include <memory>
#include <utility>

#include <QByteArray>
#include <QList>
#include <QStringList>

// The pieces of libcurl the publishing runner works with.
namespace zembra {

void initialiseCurl();

struct CurlHandleDeleter
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlHandle = std::unique_ptr<CURL, CurlHandleDeleter>;

struct SlistDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

Slist makeSlist(const QStringList& lines);

// A CURLOPT_WRITEFUNCTION appending to the QByteArray given as its data.
size_t appendToByteArray(char* data, size_t size, size_t count, void* bytes);

// A request that ended, with its result.
struct EndedRequest
{
    CURL* handle = nullptr;
    CURLcode result = CURLE_OK;
};

// Runs the requests of several curl handles at once on one multi handle, which also keeps
// their connections open from one request to the next.
class CurlRequests final
{
public:
    CurlRequests();
    ~CurlRequests();
    CurlRequests(const CurlRequests&) = delete;
    CurlRequests& operator=(const CurlRequests&) = delete;

    // Whether curl could set up the multi handle.
    bool ready() const { return m_multi != nullptr; }
    // Starts the request set up on handle; false when it cannot be started.
    bool start(CURL* handle);
    // Runs the started requests until at least one has ended, and gives those that ended.
    // Empty when none is running.
    QList<EndedRequest> waitForEnded();
    // Runs the request set up on handle to its end, as curl_easy_perform does but without its
    // pauses, and gives its result. Requests that end meanwhile are kept for waitForEnded.
    CURLcode run(CURL* handle);
    qsizetype running() const { return m_running.size(); }

private:
    // One round of work on the sockets, then a wait for them; false when curl failed.
    bool step();
    void collectEnded();
    void end(CURL* handle, CURLcode result);
    // curl itself failed: every running request ends with that failure.
    void endAll();

    CURLM* m_multi = nullptr;
    QList<CURL*> m_running; // started and not yet ended
    QList<EndedRequest> m_ended;
    int m_idleSteps = 0;
};

} // namespace zembra
