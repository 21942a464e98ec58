#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>

struct evp_md_ctx_st;

namespace Delivery {

// A running SHA-256 digest through OpenSSL, which uses the processor's SHA instructions where it has
// them: a strict delivery hashes every byte twice, so the digest sets the pace of the whole run.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(QByteArrayView bytes);
    // The digest of everything added, as 64 lower-case hexadecimal digits; ends the digest.
    QString hex();

private:
    std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st *)> m_context;
};

} // namespace Delivery
