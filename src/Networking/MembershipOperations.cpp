/*
 * Reads a user's memberships and reads, accepts or declines invitations, by id or for a workspace
 * in another region. These requests go out without the manager's own authorization: where a token
 * is needed it travels in the JSON body, and the calls by id send no token. The helpers in the
 * unnamed namespace set those flags and the path, and the coroutines add the query or body and
 * await request(). Only the getUserMemberships overload without a token asks the manager for its
 * own, and then passes it to the other overload.
 */
#include "Networking/NetworkManager.h"

#include "ExtensionsAndHelpers/Extensions/Dictionary.h"

#include <QJsonArray>
#include <QPointer>

namespace hv {

namespace {

const QString regionalInvitationsPath = QStringLiteral("/invitations/regions");

// Accepting and declining share this endpoint and differ in their body. With isAuthorized off,
// fetch neither asks for a valid token nor adds X-Auth-Token; carriesCredential declares that the
// body holds a token all the same.
Endpoint regionalInvitationAnswer(QJsonObject body) {
    return {
        .method = Endpoint::Method::put,
        .path = regionalInvitationsPath,
        .isAuthorized = false,
        .carriesCredential = true,
        .body = jsonData(body),
    };
}

// Called from within the coroutines, so the exception for a bad id reaches the caller through the
// awaited task, before anything is sent.
Endpoint invitationEndpoint(Endpoint::Method method, const QString &id, QList<URLQueryItem> query) {
    // The id comes from a link that anyone can send; it must not reach past its own path segment.
    if (!NetworkManager::isValidInvitationId(id)) {
        throw HourvaneError(HourvaneError::Kind::somethingWentWrong);
    }
    return {
        .method = method,
        .path = QStringLiteral("/invitations/") + percentEncodedPathSegment(id),
        .parameters = std::move(query),
        .isAuthorized = false,
    };
}

} // namespace

bool NetworkManager::isValidInvitationId(const QString &id) {
    if (id.isEmpty()) {
        return false;
    }
    // Only ASCII letters, digits, "-", "_" and ":" pass: "ab-1:Z" is valid, "a/b" fails at the
    // slash, and an accented letter fails too. The dot is left out on purpose of the rule above,
    // since percent-encoding does not need to escape it and ".." would step up the path.
    for (const QChar character : id) {
        const char16_t c = character.unicode();
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                             c == u'-' || c == u'_' || c == u':';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

QCoro::Task<AuthUserInfo::WithOrganizationsAndRegions> NetworkManager::getUserMemberships(Token token) {
    // The token is the caller's and goes into the body, so memberships can be read for a token
    // other than the one the manager holds.
    const Endpoint endpoint{
        .method = Endpoint::Method::getByPost,
        .path = QStringLiteral("/users/memberships"),
        .parameters = {{QStringLiteral("showOtherRegionWorkspaces"), QStringLiteral("true")}},
        .isAuthorized = false,
        .carriesCredential = true,
        .body = jsonData(jsonObject(token.parameters())),
    };
    const auto response = co_await request<UserMembershipResponse>(endpoint);
    co_return response.withOrganizations();
}

QCoro::Task<AuthUserInfo::WithOrganizationsAndRegions> NetworkManager::getUserMemberships() {
    // The manager may be destroyed while the token is awaited, so it is checked again before
    // another member is called on it.
    QPointer<NetworkManager> self(this);
    const QString accessToken = co_await ensureValidToken();
    if (!self) {
        throw HourvaneError(HourvaneError::Kind::cancelled);
    }
    co_return co_await getUserMemberships(Token::access(accessToken));
}

QCoro::Task<AuthUserInfo::WithWorkspace> NetworkManager::getInvitation(QString id) {
    const Endpoint endpoint =
        invitationEndpoint(Endpoint::Method::get, id, {{QStringLiteral("includeForExisting"), QStringLiteral("true")}});
    const auto response = co_await request<UserInvitationResponse>(endpoint);
    co_return response.withWorkspace();
}

QCoro::Task<AuthResponse> NetworkManager::acceptInvitation(QString id) {
    // The path is the same as for reading the invitation; the PUT is what accepts it. The answer
    // is returned and not stored here.
    const Endpoint endpoint = invitationEndpoint(Endpoint::Method::put, id, {});
    co_return co_await request<AuthResponse>(endpoint);
}

QCoro::Task<AuthResponse::Access> NetworkManager::acceptRegionalInvitation(QString workspaceId, Token token,
                                                                           std::optional<QString> name,
                                                                           bool termsAccepted) {
    // The status is sent as text, "1" to accept and "2" to decline.
    QJsonObject body{{QStringLiteral("workspaceId"), workspaceId}, {QStringLiteral("status"), QStringLiteral("1")}};
    // Without a name the member is left out, but a name that is present and empty is still sent.
    if (name) {
        body.insert(QStringLiteral("name"), *name);
    }
    // When the terms were not accepted, the member is omitted; no refusal is written.
    if (termsAccepted) {
        body.insert(QStringLiteral("terms"), acceptedTerms());
    }
    body.insert(QStringLiteral("limboTokenRequest"), jsonObject(token.parameters()));
    const Endpoint endpoint = regionalInvitationAnswer(body);
    co_return co_await request<AuthResponse::Access>(endpoint);
}

QCoro::Task<> NetworkManager::declineRegionalInvitation(QString workspaceId, Token token) {
    const Endpoint endpoint =
        regionalInvitationAnswer({{QStringLiteral("workspaceId"), workspaceId},
                                  {QStringLiteral("status"), QStringLiteral("2")},
                                  {QStringLiteral("limboTokenRequest"), jsonObject(token.parameters())}});
    // The answer's content is not used, but a failure still throws to the caller.
    co_await request(endpoint);
}

} // namespace hv
