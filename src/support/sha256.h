#pragma once

#include <memory>

#include <QByteArray>
#include <QByteArrayView>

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

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

} // namespace zembra
