#include "support/sha256.h"

#include <cerrno>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <vector>

#include <QFile>

namespace zembra {

struct Sha256::Context
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(context); }
};

namespace {

// OpenSSL 3 looks the algorithm up anew on every start that names it by EVP_sha256(); fetched
// once, starting a hash is cheap, and a publish starts one for every file of the site.
const EVP_MD* sha256Algorithm()
{
    static EVP_MD* const algorithm = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return algorithm ? algorithm : EVP_sha256();
}

} // namespace

Sha256::Sha256() : m_context(std::make_unique<Context>())
{
    restart();
}

Sha256::~Sha256() = default;

void Sha256::add(QByteArrayView bytes)
{
    EVP_DigestUpdate(m_context->context, bytes.data(), static_cast<size_t>(bytes.size()));
}

QByteArray Sha256::result()
{
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_context->context, reinterpret_cast<unsigned char*>(digest.data()), &length);
    digest.truncate(static_cast<qsizetype>(length));
    restart();
    return digest;
}

void Sha256::restart()
{
    EVP_DigestInit_ex(m_context->context, sha256Algorithm(), nullptr);
}

namespace {

// Closes a file descriptor when it goes.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::optional<FileDigest> sha256OfFile(const QString& path)
{
    constexpr size_t BlockBytes = 1 << 20;
    thread_local std::vector<char> block(BlockBytes);
    thread_local Sha256 hash;
    const Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        return std::nullopt;
    qint64 total = 0;
    for (;;) {
        const ssize_t read = ::read(file.fd, block.data(), block.size());
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            hash.restart();
            return std::nullopt;
        }
        if (read == 0)
            break;
        hash.add(QByteArrayView(block.data(), static_cast<qsizetype>(read)));
        total += read;
    }
    return FileDigest{total, hash.result()};
}

} // namespace zembra
