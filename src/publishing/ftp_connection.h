#pragma once

#include "publishing/ftp_conversation.h"
#include "support/sha256.h"

// The parts of an FtpConversation that its two source files share: a file on its way to the
// server, and a connection that carries one file at a time.
namespace zembra {

// A file on its way to the server.
struct FtpConversation::Upload
{
    PutFiles files;
    QString folder; // where it goes, "/a/b/"
    QString livePath;
    QString uploadPath; // its temporary name until it is whole
    QByteArray url;
    Slist commands; // of the step after the bytes
    QFile file;
    Sha256 sentHash; // of the bytes read for sending
    curl_off_t sent = 0;
    UploadStage stage = UploadStage::Sending;
};

// A curl handle with what the runner knows of its requests.
struct FtpConversation::Connection
{
    FtpConversation* owner = nullptr;
    int number = 1; // shown before its lines in the log when it is not the first
    CurlHandle curl{curl_easy_init()};
    char errorText[CURL_ERROR_SIZE] = {};
    QString lastAnswer;
    bool proven = false;    // a request of it succeeded: it logs in
    bool finishing = false; // a step that must end as it began: a stop does not apply
    std::unique_ptr<Upload> upload;
};

} // namespace zembra
