/*
 * Builds the requests for feedback, the short survey and a user's approval requests, and awaits
 * their answers. Each coroutine fills an Endpoint with a verb, a path and, where needed, headers,
 * query items or a JSON body, then passes it to request(). The template argument there names the
 * type the answer is read into; calls without one return nothing. No error is caught here, so a
 * failure reaches whoever awaits the task.
 */
#include "Networking/NetworkManager.h"

#include "ExtensionsAndHelpers/Extensions/Dictionary.h"

#include <QLocale>

namespace hv {

namespace {

// The user id is percent-encoded so that a slash in it stays within its own segment, while the
// action is appended as it stands and must already be fit for a path. For the user "u1" and
// "all-pending" the path ends in "/users/u1/approval-requests/all-pending".
QString approvalRequestsPath(const QString &workspaceId, const QString &userId, const QString &action) {
    return workspacePath(workspaceId) + QStringLiteral("/users/") + percentEncodedPathSegment(userId) +
           QStringLiteral("/approval-requests/") + action;
}

QString shortSurveyPath(const QString &workspaceId) {
    return workspacePath(workspaceId) + QStringLiteral("/short-survey");
}

// Shared by the listing and the withdrawal, so that both work under the same filter; a change here
// alters both.
const QList<URLQueryItem> sensitiveWorkspacesOnly{{QStringLiteral("sensitiveWorkspacesOnly"), QStringLiteral("true")}};

} // namespace

// Only the first preference counts, and its region is dropped: {"de-AT", "en"} gives "de".
QString NetworkManager::languageCode(const QStringList &preferredLanguages) {
    if (preferredLanguages.isEmpty()) {
        return QString();
    }
    const QLocale::Language language = QLocale(preferredLanguages.first()).language();
    // QLocale falls back to the C locale for a name it cannot parse, so an unknown language ends
    // here as an empty code instead of passing for a real one.
    if (language == QLocale::AnyLanguage || language == QLocale::C) {
        return QString();
    }
    return QLocale::languageToCode(language);
}

QCoro::Task<FeedbackOptions> NetworkManager::getFeedbackOptions() {
    // makeURLRequest sets an endpoint's headers after the defaults, so this bare code replaces the
    // full tag of the default Accept-Language. An empty code still replaces it, and the field is
    // then sent empty.
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = QStringLiteral("/feedback"),
        .headers = {{QStringLiteral("Accept-Language"), languageCode(preferredLanguages())}},
    };
    co_return co_await request<FeedbackOptions>(endpoint);
}

QCoro::Task<> NetworkManager::sendFeedback(QString feedback, QString platformLocalizationKey,
                                           QString categoryLocalizationKey, bool productResearch) {
    // A POST body goes out through SingleReadBody, so a connection lost before the answer ends in
    // an error and Qt does not submit the feedback a second time.
    const Endpoint endpoint{
        .method = Endpoint::Method::post,
        .path = QStringLiteral("/feedback"),
        .headers = {{QStringLiteral("Accept-Language"), languageCode(preferredLanguages())}},
        .body = jsonData(QJsonObject{{QStringLiteral("platformLocalizationKey"), platformLocalizationKey},
                                     {QStringLiteral("categoryLocalizationKey"), categoryLocalizationKey},
                                     {QStringLiteral("feedback"), feedback},
                                     {QStringLiteral("productResearch"), productResearch}}),
    };
    co_await request(endpoint);
}

QCoro::Task<Survey> NetworkManager::getShortSurvey(QString workspaceId) {
    const Endpoint endpoint{.method = Endpoint::Method::get, .path = shortSurveyPath(workspaceId)};
    co_return co_await request<Survey>(endpoint);
}

QCoro::Task<> NetworkManager::sendShortSurvey(QString workspaceId, QString primaryGoalLocalizationKey,
                                              QString teamSizeLocalizationKey, QString billingModelLocalizationKey) {
    const Endpoint endpoint{
        .method = Endpoint::Method::post,
        .path = shortSurveyPath(workspaceId),
        .body = jsonData(QJsonObject{{QStringLiteral("primaryGoalLocalizationKey"), primaryGoalLocalizationKey},
                                     {QStringLiteral("teamSizeLocalizationKey"), teamSizeLocalizationKey},
                                     {QStringLiteral("billingModelLocalizationKey"), billingModelLocalizationKey}}),
    };
    co_await request(endpoint);
}

QCoro::Task<QList<ApprovalInfo>> NetworkManager::getPendingApprovalRequests(QString workspaceId, QString userId) {
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = approvalRequestsPath(workspaceId, userId, QStringLiteral("all-pending")),
        .parameters = sensitiveWorkspacesOnly,
    };
    co_return co_await request<QList<ApprovalInfo>>(endpoint);
}

QCoro::Task<> NetworkManager::withdrawAllApprovalRequests(QString workspaceId, QString userId) {
    // The request has no body: the path says whose requests are withdrawn and the query item
    // narrows them.
    const Endpoint endpoint{
        .method = Endpoint::Method::patch,
        .path = approvalRequestsPath(workspaceId, userId, QStringLiteral("withdraw-all")),
        .parameters = sensitiveWorkspacesOnly,
    };
    co_await request(endpoint);
}

} // namespace hv
