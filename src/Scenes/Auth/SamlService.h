#pragma once

#include "ExtensionsAndHelpers/HourvaneError.h"
#include "Models/LoginConfiguration.h"
#include "Platform/WebSignInWindow.h"
#include "Scenes/Auth/OneShotResumption.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace hv {

// One SAML2 sign-in of an organisation: a window of its own posts the organisation's SAML request to the
// identity provider and lets the user work through the provider's pages, until the service redirects the page
// to the application's own address with the result in its query. Closing the window cancels the sign-in. One
// request() per service.
//
// The result's token is taken only from a server redirect to the application's scheme; a redirect back to the
// sign-in page ends the flow only when it reports an error.
class SamlService : public QObject {
    Q_OBJECT

public:
    struct Access {
        QString token;
    };
    struct Exchange {
        QString token;
    };
    struct SubdomainVerification {
        QString token;
        QString email;
    };
    using Result = std::variant<Access, Exchange, SubdomainVerification>;

    SamlService(LoginConfiguration::SAML2 config, QString subdomainName, std::optional<QString> invitationWorkspaceId,
                QObject *parent = nullptr);
    // A request still waiting ends with loginCanceled.
    ~SamlService() override;

    // Throws somethingWentWrong for an incomplete configuration (no window is shown), loginCanceled when the
    // window is closed or the final redirect carries no result, the server's error that the redirect names, and
    // an error that says why when the window could not start or went away by itself.
    QCoro::Task<Result> request();

    // The application's address that ends the flow, and the relay state's "location".
    static constexpr const char *redirectUrl = "com.norvo.hourvane://oauth";
    static constexpr QSize windowSize{600, 700};

    // One JSON object without white space: "location", "organizationName" (when not blank), "invitationWorkspace"
    // (trimmed, when not blank), "appName" and "timeZone", in this order.
    static QByteArray makeRelayState(const QString &location, const QString &organizationName,
                                     const std::optional<QString> &invitationWorkspace);
    // The pairs as a form body: each name and value percent-encoded, keeping only letters, digits and "-._~/?".
    static QByteArray percentEncoded(const QList<QPair<QString, QString>> &form);
    // The outcome that the query of a final redirect names.
    static std::variant<Result, HourvaneError> readRedirect(const QString &address);
    // The page shown for a navigation that failed, with the description escaped.
    static QString errorPage(const QString &description);

private:
    using Outcome = std::variant<Result, HourvaneError>;

    WebSignInWindow::Policy decide(const WebSignInWindow::Navigation &navigation);

    LoginConfiguration::SAML2 m_config;
    QString m_subdomainName;
    std::optional<QString> m_invitationWorkspaceId;
    std::unique_ptr<WebSignInWindow> m_window;
    OneShotResumption<Outcome> m_continuation;
};

} // namespace hv
