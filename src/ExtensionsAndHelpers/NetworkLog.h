#pragma once

#include "ExtensionsAndHelpers/Logger.h"

#include <QList>

namespace hv {

// The logger's in-memory record of the network client's exchanges, for the developer console. It holds the last
// `capacity` exchanges and nothing else: no credential reaches it in clear, since every item is masked as it is
// recorded. Not thread-safe: the logger touches it only from its data queue.
class NetworkLog {
public:
    static constexpr qsizetype capacity = 500;
    // What stands in for a credential's value.
    static inline const QString maskedValue = QStringLiteral("********");

    // Masks the item and appends it, dropping the oldest ones beyond the capacity.
    void record(Logger::NetworkItem item);
    const QList<Logger::NetworkItem> &items() const { return m_items; }
    void clear();

    // The item with the value of every credential header (the access token, the signature and its request id, the
    // captcha checksum, cookies, authorization), of every token (or sign-in code) member of a JSON body or
    // parameter of the url's query, and every JSON Web Token anywhere in its url, headers or bodies replaced by
    // maskedValue.
    static Logger::NetworkItem masked(Logger::NetworkItem item);

private:
    QList<Logger::NetworkItem> m_items;
};

} // namespace hv
