#include "ExtensionsAndHelpers/Extensions/CharacterSet.h"

#include <QUrl>

namespace hv {

std::optional<QString> addingPercentEncodingForUrlQueryValue(const QString &text) {
    if (!text.isValidUtf16()) {
        return std::nullopt;
    }
    // toPercentEncoding keeps letters, digits and "-._~"; the query set keeps "*" and escapes "~".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("*"), QByteArrayLiteral("~")));
}

} // namespace hv
