/*
 * Plays the desktop's side of the keyring daemon's unlock prompt over D-Bus, so that a test
 * decides when and how the prompt ends. BeginPrompting notes who called and where to call back,
 * PerformPrompt keeps the daemon's half of the key exchange, and answer or dismiss later ends the
 * wait through callBack. For an answer, passwordExchange turns the kept half and the password into
 * an encrypted reply. The noted caller and exchange are overwritten by the next prompt, so one is
 * served at a time.
 */
#include "KeyringPrompter.h"

#include <QDBusMessage>
#include <QMessageAuthenticationCode>
#include <QTimer>

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace hv::test {

namespace {

// The hand-over agrees on a key by Diffie-Hellman in the 1536-bit MODP group (generator 2), stretches the
// agreed number with HKDF-SHA256 (no salt, no info) to 128 bits and encrypts with AES-128-CBC, PKCS#7 padded.
constexpr int primeBytes = 1536 / 8;
const QByteArray section = QByteArrayLiteral("[sx-aes-1]");

// Wipes the number's memory before freeing it, as the secret exponent and the agreed number pass
// through here.
struct BnFree {
    void operator()(BIGNUM *number) const { BN_clear_free(number); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;
struct CtxFree {
    void operator()(BN_CTX *context) const { BN_CTX_free(context); }
};
struct CipherFree {
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};

// Big-endian without leading zero bytes, so the length follows the number's size.
QByteArray bytesOf(const BIGNUM *number) {
    QByteArray bytes(BN_num_bytes(number), '\0');
    BN_bn2bin(number, reinterpret_cast<unsigned char *>(bytes.data()));
    return bytes;
}

// Gives the decoded value of the first line that starts with the key, so "public=AQI=" yields the
// bytes 1 and 2. A missing header and a missing key both give an empty result.
QByteArray valueOf(const QByteArray &exchange, const QByteArray &key) {
    if (!exchange.trimmed().startsWith(section)) {
        return {};
    }
    for (const QByteArray &line : exchange.split('\n')) {
        if (line.startsWith(key + '=')) {
            return QByteArray::fromBase64(line.mid(key.size() + 1).trimmed());
        }
    }
    return {};
}

// An absent salt counts as 32 zero bytes. Only the first output block is made, from the counter
// byte 1, so length must not exceed 32.
QByteArray hkdfSha256(const QByteArray &material, int length) {
    const QByteArray pseudoRandomKey =
        QMessageAuthenticationCode::hash(material, QByteArray(32, '\0'), QCryptographicHash::Sha256);
    return QMessageAuthenticationCode::hash(QByteArray(1, '\x01'), pseudoRandomKey, QCryptographicHash::Sha256)
        .left(length);
}

// Key and iv must hold 16 bytes each: OpenSSL gets bare pointers and cannot check their lengths.
std::optional<QByteArray> encrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &plain) {
    const std::unique_ptr<EVP_CIPHER_CTX, CipherFree> context(EVP_CIPHER_CTX_new());
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *ivBytes = reinterpret_cast<const unsigned char *>(iv.constData());
    // Padding adds 1 to 16 bytes: a 16-byte password becomes 32, a 5-byte one 16, and truncate
    // drops the rest.
    QByteArray cipher(plain.size() + 16, '\0');
    int written = 0;
    int last = 0;
    auto *out = reinterpret_cast<unsigned char *>(cipher.data());
    if (!EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, keyBytes, ivBytes) ||
        !EVP_EncryptUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char *>(plain.constData()),
                           int(plain.size())) ||
        !EVP_EncryptFinal_ex(context.get(), out + written, &last)) {
        return std::nullopt;
    }
    cipher.truncate(written + last);
    return cipher;
}

} // namespace

std::optional<QByteArray> passwordExchange(const QByteArray &daemonExchange, const QByteArray &password) {
    const QByteArray daemonKey = valueOf(daemonExchange, "public");
    if (daemonKey.isEmpty()) {
        return std::nullopt;
    }
    const std::unique_ptr<BN_CTX, CtxFree> context(BN_CTX_new());
    const Bn prime(BN_get_rfc3526_prime_1536(nullptr));
    const Bn generator(BN_new());
    BN_set_word(generator.get(), 2);
    const Bn peer(
        BN_bin2bn(reinterpret_cast<const unsigned char *>(daemonKey.constData()), int(daemonKey.size()), nullptr));
    const Bn secret(BN_new());
    const Bn ours(BN_new());
    const Bn agreed(BN_new());
    // A key pair whose agreed number fills all its bytes: then no reading of leading zero bytes can differ.
    // A daemon key such as 1 never gives one, so the tries are bounded.
    for (int tries = 0; BN_num_bytes(agreed.get()) != primeBytes; ++tries) {
        // The agreed number starts at zero, so at least one pair is made, and at most 64 are.
        if (tries == 64 || !BN_rand(secret.get(), 1535, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) ||
            !BN_mod_exp(ours.get(), generator.get(), secret.get(), prime.get(), context.get()) ||
            !BN_mod_exp(agreed.get(), peer.get(), secret.get(), prime.get(), context.get())) {
            return std::nullopt;
        }
    }

    const QByteArray key = hkdfSha256(bytesOf(agreed.get()), 16);
    // A new iv for each reply, sent unencrypted beside the cipher text because the daemon needs it
    // to decrypt.
    QByteArray iv(16, '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(iv.data()), int(iv.size()));
    const std::optional<QByteArray> cipher = encrypt(key, iv, password);
    if (!cipher) {
        return std::nullopt;
    }
    return section + "\npublic=" + bytesOf(ours.get()).toBase64() + "\nsecret=" + cipher->toBase64() +
           "\niv=" + iv.toBase64() + '\n';
}

void KeyringPrompter::BeginPrompting(const QDBusObjectPath &callback) {
    ++begun;
    // The call's connection and message are available only while it is handled, so what later
    // callbacks need is copied here.
    m_bus = connection();
    m_caller = message().service();
    m_callback = callback;
    // Ready to show a prompt, once the daemon has its answer to this call; the keys are exchanged with the
    // prompt itself.
    QTimer::singleShot(0, this, [this] {
        callBack(QStringLiteral("PromptReady"), {QString(), QVariant::fromValue(QVariantMap()), QString()});
    });
}

// Returns without a decision, which leaves the daemon waiting until answer or dismiss. Prompts of
// other types are not counted in shown.
void KeyringPrompter::PerformPrompt(const QDBusObjectPath &, const QString &type, const QVariantMap &,
                                    const QString &exchange) {
    if (type == QLatin1String("password")) {
        ++shown;
    }
    m_daemonExchange = exchange.toUtf8();
}

void KeyringPrompter::StopPrompting(const QDBusObjectPath &) {
    ++done;
    callBack(QStringLiteral("PromptDone"), {});
}

// Call it after PerformPrompt, since the reply is built on the daemon key kept there; waiting for
// shown ensures that.
void KeyringPrompter::answer(const QByteArray &password) {
    const std::optional<QByteArray> exchange = passwordExchange(m_daemonExchange, password);
    callBack(QStringLiteral("PromptReady"), {QStringLiteral("yes"), QVariant::fromValue(QVariantMap()),
                                             QString::fromLatin1(exchange.value_or(QByteArray()))});
}

void KeyringPrompter::dismiss() {
    callBack(QStringLiteral("PromptReady"), {QStringLiteral("no"), QVariant::fromValue(QVariantMap()), QString()});
}

void KeyringPrompter::callBack(const QString &method, const QVariantList &arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_caller, m_callback.path(), QStringLiteral("org.gnome.keyring.internal.Prompter.Callback"), method);
    call.setArguments(arguments);
    // Sends without waiting for a reply, so the event loop that also runs the test is not blocked.
    m_bus.send(call);
}

} // namespace hv::test
