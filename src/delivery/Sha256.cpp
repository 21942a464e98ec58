#include "delivery/Sha256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <new>

namespace Delivery {

namespace {

void require(int ok)
{
    // OpenSSL fails here only when it cannot allocate its context.
    if (ok != 1)
        throw std::bad_alloc();
}

// OpenSSL frees its per-thread state at exit by default, while pooled threads that hashed may still
// be winding down; each of them then frees its own state a second time. The process's exit returns
// all of it anyway, so OpenSSL is told once, before its first use, not to clean up at exit.
EVP_MD_CTX *newContext()
{
    static const bool initialised = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
    return initialised ? EVP_MD_CTX_new() : nullptr;
}

} // namespace

Sha256::Sha256()
    : m_context(newContext(), &EVP_MD_CTX_free)
{
    if (!m_context)
        throw std::bad_alloc();
    require(EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr));
}

Sha256::~Sha256() = default;

void Sha256::add(QByteArrayView bytes)
{
    require(EVP_DigestUpdate(m_context.get(), bytes.data(), size_t(bytes.size())));
}

QString Sha256::hex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    require(EVP_DigestFinal_ex(m_context.get(), digest, &length));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex());
}

} // namespace Delivery
