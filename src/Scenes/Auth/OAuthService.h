#pragma once

#include "Models/LoginConfiguration.h"
#include "Networking/NetworkSettings.h"
#include "Platform/BrowserAuthenticationSession.h"
#include "Scenes/Auth/OneShotResumption.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class QMessageBox;

namespace hv {

// The browser half of an OAuth 2.0 authorisation-code sign-in (Google, Microsoft, a company's OAuth2, Sign in
// with Apple in the browser): builds the provider's authorisation address, sends the browser there, and waits
// for the service's front end to hand the code back through the application's URL scheme. While the browser
// is open, the sign-in window shows a sheet with which the user can give up. Every failure is loginCanceled.
class OAuthService : public QObject {
    Q_OBJECT

public:
    enum class Provider { oAuth, apple };

    struct Response {
        QString code;
        // As drawn, not in the base64 form sent to the provider.
        QString state;
        QString nonce;
        QString redirectUri;
    };

    // The address the browser is sent to, with the raw state and nonce it carries.
    struct AuthorizationRequest {
        QUrl url;
        QString state;
        QString nonce;
    };

    static constexpr const char *redirectUrl = "/login/ios/oauth2";
    static constexpr const char *redirectUrlForApple = "/api/auth/sso/apple-native/callback";
    static constexpr const char *callbackURLScheme = "com.norvo.hourvane";
    static constexpr const char *googleAuthorizationHost = "accounts.google.com";
    static constexpr const char *appleAuthorizationHost = "appleid.apple.com";

    // Without a session, the system browser's.
    explicit OAuthService(QWidget *window, std::unique_ptr<BrowserAuthenticationSession> session = nullptr,
                          QObject *parent = nullptr);
    ~OAuthService() override;

    QWidget *window() const { return m_window; }

    // One attempt; a second while one runs ends the first as cancelled.
    QCoro::Task<Response> request(LoginConfiguration::OAuth configuration, NetworkSettings networkSettings,
                                  Provider provider);

    static QString redirectUri(const QString &frontendURL, Provider provider);
    // Nothing when the configuration has no usable address or no "client_id".
    static std::optional<AuthorizationRequest> authorizationRequest(const LoginConfiguration::OAuth &configuration,
                                                                    const QString &redirectUri);
    // Whether a callback belongs to the attempt that sent this state: it names exactly this one, as sent or
    // decoded; one without a state belongs to none.
    static bool belongsTo(const QUrl &callback, const QString &state);
    // The code of a callback address: the first "code" item with a value, empty or not.
    static std::optional<QString> code(const QUrl &callback);

private:
    void showWaitingSheet();
    void closeWaitingSheet();

    QPointer<QWidget> m_window;
    std::unique_ptr<BrowserAuthenticationSession> m_session;
    QPointer<QMessageBox> m_sheet;
    OneShotResumption<std::optional<Response>> m_continuation;
    int m_attempts = 0;
};

} // namespace hv
