/*
 * Signs text with an RSA private key through OpenSSL. signWithRequestSigningKey() fetches the key
 * and hands it to sign(), which decodes the base64, imports the key with importPrivateKey() and
 * signs in two passes. Failures come back as nullopt, and those of reading the key also print a
 * line. OpenSSL queues its errors per thread, so the queue is emptied around the work to keep one
 * call's errors out of another's message.
 */
#include "Networking/RSAUtils.h"

#include "ExtensionsAndHelpers/Constants.h"

#include <QByteArray>

#include <openssl/decoder.h>
#include <openssl/encoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace hv::RSAUtils {

namespace {

// This deleter and the two below let unique_ptr release the OpenSSL handles on each early return.
struct KeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct DecoderFree {
    void operator()(OSSL_DECODER_CTX *context) const { OSSL_DECODER_CTX_free(context); }
};
struct DigestFree {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;

// These diagnostics go to the standard output, not to the application log.
void report(const QByteArray &line) {
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    // Flushed at once because standard output may be buffered, for instance when it is a pipe.
    std::fflush(stdout);
}

QByteArray lastOpenSslError() {
    // Takes the earliest queued error and drops the rest. With nothing queued the text is empty,
    // and sign() then prints a bare "Error".
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) {
        return {};
    }
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return QByteArray(text);
}

// The key's PKCS #1 RSAPrivateKey encoding.
QByteArray pkcs1(EVP_PKEY *key) {
    // For an RSA key the "type-specific" structure is PKCS #1, and EVP_PKEY_KEYPAIR includes the
    // private part.
    OSSL_ENCODER_CTX *context = OSSL_ENCODER_CTX_new_for_pkey(key, EVP_PKEY_KEYPAIR, "DER", "type-specific", nullptr);
    // A null pointer makes the encoder allocate the buffer, which is copied into the result and
    // then has to be freed here.
    unsigned char *data = nullptr;
    size_t length = 0;
    QByteArray result;
    if (context != nullptr && OSSL_ENCODER_to_data(context, &data, &length) == 1) {
        result = QByteArray(reinterpret_cast<const char *>(data), qsizetype(length));
        OPENSSL_free(data);
    }
    // Accepts null, so the failure path needs no branch. The empty result of a failure does not
    // match the key bytes in importPrivateKey().
    OSSL_ENCODER_CTX_free(context);
    return result;
}

// Only the PKCS #1 RSAPrivateKey structure is a key here: no PKCS #8 wrapping, no public key. The decoder
// also unwraps PKCS #8, so the bytes must be exactly the key's own PKCS #1 encoding.
Key importPrivateKey(const QByteArray &der, QByteArray &failure) {
    EVP_PKEY *key = nullptr;
    const std::unique_ptr<OSSL_DECODER_CTX, DecoderFree> decoder(
        OSSL_DECODER_CTX_new_for_pkey(&key, "DER", "type-specific", "RSA", EVP_PKEY_KEYPAIR, nullptr, nullptr));
    if (!decoder) {
        failure = lastOpenSslError();
        return nullptr;
    }
    auto data = reinterpret_cast<const unsigned char *>(der.constData());
    size_t length = size_t(der.size());
    // The decoder lowers length by what it consumed, so a key followed by 2 extra bytes leaves 2
    // and is refused.
    if (OSSL_DECODER_from_data(decoder.get(), &data, &length) != 1 || length != 0) {
        // No smart pointer owns the key yet, so it is released by hand; null is accepted.
        EVP_PKEY_free(key);
        failure = lastOpenSslError();
        return nullptr;
    }
    Key result(key);
    if (pkcs1(result.get()) != der) {
        // The message below is fixed text, so errors left by the encoding are dropped.
        ERR_clear_error();
        failure = "the data is not a PKCS #1 RSAPrivateKey";
        return nullptr;
    }
    return result;
}

} // namespace

std::optional<SignedData> sign(const QString &message, const QString &privateKeyBase64) {
    // With the abort flag an illegal character, a line break included, fails the decoding instead
    // of being skipped.
    const auto der = QByteArray::fromBase64Encoding(
        privateKeyBase64.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // toLatin1 turns characters beyond Latin-1 into "?", which base64 rejects as well.
    if (!der) {
        report("Base64 key not encoded properly.");
        return std::nullopt;
    }

    // Clears leftovers of earlier OpenSSL work on this thread, so that a reported error belongs to
    // this import.
    ERR_clear_error();
    QByteArray failure;
    const Key key = importPrivateKey(*der, failure);
    if (!key) {
        report(failure.isEmpty() ? QByteArray("Error") : "Error: " + failure);
        return std::nullopt;
    }
    if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA || EVP_PKEY_can_sign(key.get()) != 1) {
        return std::nullopt;
    }

    const QByteArray bytes = message.toUtf8();
    const std::unique_ptr<EVP_MD_CTX, DigestFree> context(EVP_MD_CTX_new());
    size_t length = 0;
    // The null output buffer makes this first EVP_DigestSign only report the size needed, 256
    // bytes for a 2048-bit key. It does not finish the context, so the second call can still sign
    // with it.
    if (!context ||
        EVP_DigestSignInit_ex(context.get(), nullptr, "SHA256", nullptr, nullptr, key.get(), nullptr) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char *>(bytes.constData()),
                       size_t(bytes.size())) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    QByteArray signature(qsizetype(length), Qt::Uninitialized);
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
                       reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size())) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    // The first call gave an upper bound; length now holds the bytes really written.
    signature.truncate(qsizetype(length));
    return SignedData{message, QString::fromLatin1(signature.toBase64())};
}

std::optional<SignedData> signWithRequestSigningKey(const QString &message) {
    const std::optional<QString> key = Constants::requestSigningKey();
    // Callers get the same empty result for a missing key and for a failed signing.
    if (!key) {
        return std::nullopt;
    }
    return sign(message, *key);
}

} // namespace hv::RSAUtils
