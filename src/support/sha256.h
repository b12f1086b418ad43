#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zembra {

// SHA-256 through OpenSSL's implementation, which uses the processor's SHA instructions where
// it has them: hashing a whole site before a publish stays a small part of the publish.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(QByteArrayView bytes);
    // The 32-byte digest of everything added; the hasher starts again.
    QByteArray result();
    // Forgets what was added.
    void restart();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

// A file's size and the SHA-256 of its bytes.
struct FileDigest
{
    qint64 size = 0;
    QByteArray sha256; // raw, 32 bytes

    bool operator==(const FileDigest&) const = default;
};

// Reads the file at path in large blocks, with the operating system's calls alone: a publish
// checks thousands of files, and most fit in one read. None when it cannot be read.
std::optional<FileDigest> sha256OfFile(const QString& path);

} // namespace zembra
