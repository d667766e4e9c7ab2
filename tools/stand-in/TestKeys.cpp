/*
 * Makes RSA keys through OpenSSL and checks signatures against them. Generation creates one key
 * and passes it through a shared encoder once per stored form, so the four fields of a pair always
 * belong together. Verification needs only the public DER from such a pair and keeps no state
 * between calls.
 */
#include "stand-in/TestKeys.h"

#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <memory>

namespace hv::test {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

// The selection picks the key parts and the structure names the DER layout around them; a failure
// aborts, so callers never get an empty result.
QByteArray encode(EVP_PKEY *key, int selection, const char *structure) {
    OSSL_ENCODER_CTX *context = OSSL_ENCODER_CTX_new_for_pkey(key, selection, "DER", structure, nullptr);
    unsigned char *data = nullptr;
    size_t length = 0;
    // With data null on entry, OpenSSL allocates the buffer itself, which is why it is copied and
    // then released with OPENSSL_free below.
    const bool encoded = context != nullptr && OSSL_ENCODER_to_data(context, &data, &length) == 1;
    OSSL_ENCODER_CTX_free(context);
    if (!encoded) {
        std::abort();
    }
    QByteArray result(reinterpret_cast<const char *>(data), qsizetype(length));
    OPENSSL_free(data);
    return result;
}

} // namespace

TestKeyPair generateTestKeyPair() {
    const Key key(EVP_RSA_gen(2048));
    if (!key) {
        std::abort();
    }
    TestKeyPair pair;
    // For an RSA key, "type-specific" means PKCS #1.
    pair.privateKeyBase64 = QString::fromLatin1(encode(key.get(), EVP_PKEY_KEYPAIR, "type-specific").toBase64());
    pair.publicKeyDer = encode(key.get(), EVP_PKEY_PUBLIC_KEY, "SubjectPublicKeyInfo");
    pair.publicKeyPkcs1Base64 = QString::fromLatin1(encode(key.get(), EVP_PKEY_PUBLIC_KEY, "type-specific").toBase64());
    pair.privateKeyPkcs8Base64 = QString::fromLatin1(encode(key.get(), EVP_PKEY_KEYPAIR, "PrivateKeyInfo").toBase64());
    return pair;
}

bool verifySignature(const QByteArray &publicKeyDer, const QString &text, const QString &signatureBase64) {
    // Strict decoding makes a stray character fail here instead of being skipped.
    const auto signature =
        QByteArray::fromBase64Encoding(signatureBase64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!signature) {
        return false;
    }
    // d2i_PUBKEY advances the pointer it is given, so it gets a local one.
    auto der = reinterpret_cast<const unsigned char *>(publicKeyDer.constData());
    const Key key(d2i_PUBKEY(nullptr, &der, long(publicKeyDer.size())));
    if (!key) {
        return false;
    }
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    const QByteArray bytes = text.toUtf8();
    // Errors can be negative, hence the comparison with 1.
    const bool valid =
        context != nullptr &&
        EVP_DigestVerifyInit_ex(context, nullptr, "SHA256", nullptr, nullptr, key.get(), nullptr) == 1 &&
        EVP_DigestVerify(context, reinterpret_cast<const unsigned char *>(signature.decoded.constData()),
                         size_t(signature.decoded.size()), reinterpret_cast<const unsigned char *>(bytes.constData()),
                         size_t(bytes.size())) == 1;
    EVP_MD_CTX_free(context);
    return valid;
}

} // namespace hv::test
