#include "Data/DataProvider.h"

#include "Networking/NetworkManager.h"

#include <array>
#include <utility>

namespace hv {

namespace {

using Redirect = DataProvider::RedirectURL;

constexpr std::array redirectRawValues{
    std::pair{Redirect::userSettings, "user/settings"}, std::pair{Redirect::userSettingsDelete, "user/settings/delete"},
    std::pair{Redirect::reports, "/reports/summary"},   std::pair{Redirect::screenshots, "/activity/screenshots"},
    std::pair{Redirect::manageProjects, "/projects"},   std::pair{Redirect::manageVuroAccount, "manageVuroAccount"},
};

bool isMakerAccountPage(Redirect redirect) {
    return redirect == Redirect::userSettingsDelete || redirect == Redirect::manageVuroAccount;
}

// The maker-account pages live beside its API: "/api" goes from the address's path, and only from there, so a
// host such as "api.example.com" stays whole.
QString makerAccountBase(const QString &apiEndpoint) {
    QUrl url(apiEndpoint);
    if (!url.isValid() || url.host().isEmpty()) {
        return QString(apiEndpoint).remove(QStringLiteral("/api"));
    }
    url.setPath(url.path().remove(QStringLiteral("/api")));
    return url.toString();
}

} // namespace

QString DataProvider::rawValue(RedirectURL redirect) {
    for (const auto &[value, raw] : redirectRawValues) {
        if (value == redirect) {
            return QString::fromLatin1(raw);
        }
    }
    return {};
}

std::optional<DataProvider::RedirectURL> DataProvider::redirectURLFromRaw(const QString &raw) {
    for (const auto &[value, text] : redirectRawValues) {
        if (raw == QLatin1String(text)) {
            return value;
        }
    }
    return std::nullopt;
}

QCoro::Task<QUrl> DataProvider::redirectURL(RedirectURL redirect) {
    const NetworkSettings settings = m_networkManager->settings();
    QString address;
    if (isMakerAccountPage(redirect)) {
        const QString base = makerAccountBase(settings.vuroAccountApiEndpoint);
        const QString workspaceId = m_workspace.id;
        const QString organizationId = m_workspace.organizationId;
        const ExchangeTokenResponse exchange = co_await m_networkManager->getVuroExchangeToken(workspaceId);
        if (redirect == RedirectURL::userSettingsDelete) {
            address = base + QStringLiteral("/product-redirect?feature=MANAGE_ORGANIZATION&orgId=") + organizationId +
                      QStringLiteral("&token=") + exchange.exchangeToken;
        } else {
            address = base + QStringLiteral("/product-redirect?orgId=") + organizationId + QStringLiteral("&token=") +
                      exchange.exchangeToken + QStringLiteral("&feature=MANAGE_VURO_ACCOUNT&viewMode=EMBEDDED");
        }
    } else {
        const QString refreshToken = m_authInfo.refreshToken;
        const ExchangeTokenResponse exchange = co_await m_networkManager->exchangeToken(refreshToken);
        address = settings.frontendURL + QStringLiteral("/exchange/") + exchange.exchangeToken +
                  QStringLiteral("?redirectUrl=") + rawValue(redirect);
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid()) {
        throw HourvaneError(HourvaneError::Kind::somethingWentWrong);
    }
    co_return url;
}

} // namespace hv
