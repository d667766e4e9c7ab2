/*
 * Fetches an account page's address from the provider, checks it and opens it in the browser, then
 * logs a shortened form. Failures end quietly.
 */
#include "Scenes/Preferences/Account/AccountWebPages.h"

#include "ExtensionsAndHelpers/Logger.h"
#include "Networking/ReachabilityManager.h"

#include <QDesktopServices>
#include <QHostAddress>
#include <QUrlQuery>

namespace hv {

bool isOpenableWebAddress(const QUrl &address) {
    if (!address.isValid() || address.host().isEmpty()) {
        return false;
    }
    const QString scheme = address.scheme().toLower();
    const QString host = address.host().toLower();
    const bool loopback = host == QStringLiteral("localhost") || QHostAddress(host).isLoopback();
    return scheme == QStringLiteral("https") || (scheme == QStringLiteral("http") && loopback);
}

QCoro::Task<> openAccountPage(QPointer<DataProvider> provider, DataProvider::RedirectURL page) {
    // Offline there is no exchange token to be had.
    if (!provider || !provider->reachability().isReachable()) {
        co_return;
    }
    QCoro::Task<QUrl> link = provider->redirectURL(page);
    QUrl address;
    try {
        address = co_await std::move(link);
    } catch (const std::exception &) {
        // Offline, or the exchange was refused: no page, and nothing to tell.
        co_return;
    }
    // The provider may have gone during the wait; nothing from here on uses it.
    if (isOpenableWebAddress(address) && QDesktopServices::openUrl(address)) {
        Logger::log(QStringLiteral("opened url: ") + loggableURL(address), Logger::Level::info);
    }
}

QCoro::Task<> openAccountDeletionPage(QPointer<DataProvider> provider) {
    return openAccountPage(std::move(provider), DataProvider::RedirectURL::userSettingsDelete);
}

QString loggableURL(const QUrl &url) {
    QUrl shown = url;
    QStringList segments = url.path().split(u'/');
    // Drops the segment after "exchange": /exchange/abc/next becomes /exchange/next. The bound is
    // read anew each turn because the list shrinks.
    for (qsizetype i = 0; i + 1 < segments.size(); ++i) {
        if (segments.at(i) == QStringLiteral("exchange")) {
            segments.removeAt(i + 1);
        }
    }
    shown.setPath(segments.join(u'/'));
    QUrlQuery query(url);
    // A query without a token is left exactly as it was.
    if (query.hasQueryItem(QStringLiteral("token"))) {
        query.removeAllQueryItems(QStringLiteral("token"));
        shown.setQuery(query);
    }
    return shown.toString();
}

} // namespace hv
