#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include "LoopbackPeer.h"

#include <functional>
#include <optional>

namespace hv::test {
class StandInService;
struct RecordedRequest;
struct Answer;
} // namespace hv::test

namespace hv::local {

// The single sign-on of the partner organisation, whose "Secure Operations" workspace admits only a company
// sign-in. Its front end (the service's second one) names a SAML2 identity provider in its sign-in settings, and
// that provider is a small page of this service: the client posts the authentication request there in its web
// sign-in window, the page names the demo user, and its button answers as a company's provider does through the
// service, with a redirect to the application's address that carries a refresh token. Nothing leaves 127.0.0.1.
//
// A company's provider knows its user by a password; this one by the owner of the connection. Every user of the
// machine can reach 127.0.0.1, and the request the settings name is no secret, so the pages answer only a
// connection whose client end belongs to the user who runs the service: the user whose data it serves.
class CompanySignIn {
public:
    // The user id that holds the client's end of a connection; nothing when it cannot be told.
    using PeerOwner = std::function<std::optional<uint>(const LoopbackConnection &)>;

    static constexpr const char *loginPath = "/sso/saml/login";
    static constexpr const char *approvePath = "/sso/saml/approve";
    // Where the provider's answer sends the web sign-in window: the application's own address.
    static constexpr const char *applicationAddress = "com.norvo.hourvane://oauth";

    // Serves the sign-in settings of both front ends and the provider's pages on the service.
    CompanySignIn(test::StandInService &service, PeerOwner peerOwner);

    // The authentication request the second front end's settings carry, base64, as the POST binding sends it.
    QString samlRequest() const;

private:
    test::Answer loginSettings(const test::RecordedRequest &request) const;
    test::Answer loginPage(const test::RecordedRequest &request);
    test::Answer approve(const test::RecordedRequest &request);
    bool isFromServiceUser(const test::RecordedRequest &request) const;

    test::StandInService &m_service;
    PeerOwner m_peerOwner;
    // The attempts whose page was shown and not yet answered: each may be answered once.
    QSet<QString> m_attempts;
    int m_attemptSerial = 0;
};

} // namespace hv::local
