/*
 * Looks up one value in a URL's query, decoding each name and value only after the text has been
 * split.
 */
#include "Scenes/Auth/QueryItems.h"

namespace hv {

std::optional<QString> firstQueryItemValue(const QUrl &url, const QString &name) {
    if (!url.hasQuery()) {
        return std::nullopt;
    }
    // Still encoded here, so an escaped "&" does not separate items: "a=1%262" gives "1&2".
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QString &item : query.split(u'&')) {
        const qsizetype equals = item.indexOf(u'=');
        const QString itemName = QUrl::fromPercentEncoding(item.left(equals < 0 ? item.size() : equals).toUtf8());
        if (itemName == name) {
            if (equals < 0) {
                return std::nullopt;
            }
            return QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8());
        }
    }
    return std::nullopt;
}

} // namespace hv
