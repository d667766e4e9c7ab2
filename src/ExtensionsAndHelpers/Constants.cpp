/*
 * Supplies the deployment settings, taking the environment before the values of the build. The
 * signing key comes from a variable or a key file, and base64Key() checks either text in the same
 * way. requestSigningKey() puts a replacement first and otherwise keeps the result of its first
 * reading for the life of the process.
 */
#include "ExtensionsAndHelpers/Constants.h"

#include "BuildInfo.h"
#include "ExtensionsAndHelpers/Logger.h"

#include <QByteArray>
#include <QFile>

#include <utility>

namespace hv::Constants {

namespace {

const char *const keyVariable = "HOURVANE_REQUEST_SIGNING_KEY";
const char *const keyFileVariable = "HOURVANE_REQUEST_SIGNING_KEY_FILE";

// A key wrapped over several lines reads as its one line. Only whether the text is Base64 is checked here;
// the request signing reads the key itself.
std::optional<QString> base64Key(const QByteArray &text, const QString &source) {
    // simplified() turns line breaks and runs of blanks into single spaces, which are then
    // removed: "AB", a line break and "CD" read as "ABCD".
    const QByteArray line = text.simplified().replace(' ', QByteArray());
    if (line.isEmpty()) {
        Logger::log(source + QStringLiteral(" holds no request-signing key; requests cannot be signed"),
                    Logger::Level::warning);
        return std::nullopt;
    }
    // Only the success of the decoding counts; the decoded bytes are dropped and the text itself
    // is returned.
    if (!QByteArray::fromBase64Encoding(line, QByteArray::AbortOnBase64DecodingErrors)) {
        Logger::log(source + QStringLiteral(" holds no Base64 text; requests cannot be signed"),
                    Logger::Level::warning);
        return std::nullopt;
    }
    return QString::fromLatin1(line);
}

} // namespace

QString helperBundleIdentifier() {
    static const QString identifier = QString::fromUtf8(BuildInfo::helperBundleIdentifier);
    return identifier;
}

QString supportEmail() {
    const QString fromEnvironment = qEnvironmentVariable("HOURVANE_SUPPORT_EMAIL").trimmed();
    // The variable is trimmed before the test, so one that holds only blanks falls back to the
    // build's address.
    return fromEnvironment.isEmpty() ? QString::fromUtf8(BuildInfo::supportEmail).trimmed() : fromEnvironment;
}

std::optional<QString> readRequestSigningKey() {
    const QByteArray value = qgetenv(keyVariable);
    // An empty variable counts as unset and leads on to the file. One with only blanks does not:
    // it ends in base64Key() with a warning, and the file is not tried.
    if (!value.isEmpty()) {
        return base64Key(value, QString::fromLatin1(keyVariable));
    }
    const QString path = qEnvironmentVariable(keyFileVariable);
    if (path.isEmpty()) {
        Logger::log(QStringLiteral("Neither %1 nor %2 is set; requests cannot be signed")
                        .arg(QLatin1String(keyVariable), QLatin1String(keyFileVariable)),
                    Logger::Level::warning);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Logger::log(QStringLiteral("The request-signing key file %1 cannot be read (%2); requests cannot be signed")
                        .arg(path, file.errorString()),
                    Logger::Level::warning);
        return std::nullopt;
    }
    return base64Key(file.readAll(), QStringLiteral("The request-signing key file ") + path);
}

namespace {
// Present while a replacement is set; the replacement itself may be no key.
std::optional<std::optional<QString>> &replacedRequestSigningKey() {
    static std::optional<std::optional<QString>> replaced;
    return replaced;
}
} // namespace

std::optional<QString> requestSigningKey() {
    // The test asks only whether a replacement is set; a replacement without a key is returned as
    // no key and does not lead to the environment.
    if (const auto &replaced = replacedRequestSigningKey()) {
        return *replaced;
    }
    // A failed reading is kept too, so a variable set later has no effect here.
    static const std::optional<QString> key = readRequestSigningKey();
    return key;
}

void setRequestSigningKey(std::optional<QString> key) {
    // Passing nullopt fills the outer optional with an empty inner one; only
    // resetRequestSigningKey() empties the outer one.
    replacedRequestSigningKey() = std::move(key);
}

void resetRequestSigningKey() {
    replacedRequestSigningKey().reset();
}

} // namespace hv::Constants
