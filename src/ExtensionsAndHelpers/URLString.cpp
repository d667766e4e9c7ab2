/*
 * Sorts an address text by its beginning into relative or absolute, and turns a refusal into a
 * decoding error for JSON input.
 */
#include "ExtensionsAndHelpers/URLString.h"

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/JsonReader.h"

namespace hv {

std::optional<URLString> URLString::fromString(const QString &string) {
    // The tests below read the untrimmed string, so "/" alone is still relative, with an empty
    // text; "/a//" becomes "/a/".
    const QString text = string.endsWith(u'/') ? string.chopped(1) : string;
    if (string.startsWith(u'/')) {
        return relative(text);
    }
    if (string.startsWith(QLatin1String("https://"))) {
        return absolute(text);
    }
    return std::nullopt;
}

URLString URLString::fromJson(const QJsonValue &value, const QString &path) {
    if (auto address = fromString(JsonReader::stringValue(value, path))) {
        return *std::move(address);
    }
    const QString problem = QStringLiteral("Can't parse URLString");
    throw HourvaneError::decoding(path.isEmpty() ? problem : path + QStringLiteral(": ") + problem);
}

} // namespace hv
