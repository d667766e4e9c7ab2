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

    // The item with maskedValue in place of: every credential header's value (the access token, the signature and
    // its request id, the captcha checksum, cookies, authorization and proxy authorization); every member of a
    // JSON body and every parameter of a query, a fragment or a form body named like a credential (a token, a
    // password, a secret, a sign-in, verification or invitation code); an address's fragment and the
    // invitation code in its path, in the url and in headers (Location); and every JSON Web Token anywhere. The
    // console's list, its details and its export all show items masked so.
    static Logger::NetworkItem masked(Logger::NetworkItem item);

private:
    QList<Logger::NetworkItem> m_items;
};

} // namespace hv
