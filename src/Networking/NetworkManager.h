#pragma once

#include "ExtensionsAndHelpers/DayOfTheWeek.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/JsonCoding.h"
#include "ExtensionsAndHelpers/JsonReader.h"
#include "Models/ApprovalInfo.h"
#include "Models/AuthInfo.h"
#include "Models/AuthResponse.h"
#include "Models/AuthUserInfo.h"
#include "Models/Captcha.h"
#include "Models/Client.h"
#include "Models/CustomAttribute.h"
#include "Models/CustomField.h"
#include "Models/FeedbackOptions.h"
#include "Models/FullUser.h"
#include "Models/OnboardingSurvey.h"
#include "Models/Project.h"
#include "Models/Screenshot.h"
#include "Models/Tag.h"
#include "Models/TimeEntry.h"
#include "Models/TimeEntryAutocomplete.h"
#include "Models/TimeViewMode.h"
#include "Models/Token.h"
#include "Models/User.h"
#include "Models/UserGroup.h"
#include "Models/UserNotification.h"
#include "Models/UserRole.h"
#include "Models/UserWorkCapacity.h"
#include "Models/Workspace.h"
#include "Networking/AccountResponses.h"
#include "Networking/BootResponse.h"
#include "Networking/Endpoint.h"
#include "Networking/LoginSettings.h"
#include "Networking/NetworkSettings.h"
#include "Networking/OAuthLoginType.h"
#include "Networking/ScreenshotUpload.h"
#include "Networking/SynchronousEndpointExecutor.h"
#include "Networking/TimeEntryPage.h"
#include "Networking/TimeEntryRequests.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <QStringList>

#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <source_location>
#include <type_traits>

class QNetworkAccessManager;

namespace hv {

class ReachabilityManager;

namespace detail {

// An answer body that does not have the form of the result the caller asked for.
struct ResponseDecodingFailure {
    QString description;
};

template <typename T>
concept ObjectDecodable = requires(const QJsonObject &object) {
    { T::fromJson(object) } -> std::same_as<T>;
};

// A JSON array of records with fromJson, such as the entries of a bulk write.
template <typename T> struct ObjectListTraits : std::false_type {};
template <ObjectDecodable T> struct ObjectListTraits<QList<T>> : std::true_type { using Element = T; };
template <typename T>
concept ObjectListDecodable = ObjectListTraits<T>::value;

} // namespace detail

// The client of the service's REST API for one session. Every call is described as an Endpoint and sent with
// request(): callers get the decoded value or a HourvaneError, never a transfer error. Lives on the main thread;
// any number of requests may be in flight, and their answers are judged one at a time on the main loop.
//
// A client whose owner drops it while a request is in flight aborts that transfer and ends the request with
// HourvaneError::cancelled on the next turn of the main loop.
class NetworkManager : public QObject {
    Q_OBJECT

public:
    // How the client reads and renews the session's credentials; the session's owner installs it. A client
    // without one has no tokens, so every authorised call fails with noTokenSaved.
    struct TokenProvider {
        std::function<QCoro::Task<std::optional<QString>>()> accessToken;
        std::function<QCoro::Task<std::optional<QString>>()> refreshToken;
        // Receives the renewed credentials; the session saves them and reconnects the change feed.
        std::function<QCoro::Task<>(AuthInfo)> update;
    };

    // What an authorised request carries besides its own fields.
    struct Authorization {
        QString accessToken;
        // The change feed's connection, when one is registered.
        std::optional<QString> connectionPath;
    };

    // An endpoint made into the request that goes on the wire.
    struct URLRequest {
        QNetworkRequest request;
        QByteArray method;
        std::optional<QByteArray> body;
    };

    struct ClientIdentity {
        QString userAgent;
        QString appVersion;
    };

    using BootResponse = hv::BootResponse;

    // Without settings, those of the build's front end before its first boot.
    explicit NetworkManager(std::optional<NetworkSettings> settings = std::nullopt, QObject *parent = nullptr);
    // The settings of that front end before its first boot.
    explicit NetworkManager(const QString &frontendURL, QObject *parent = nullptr);
    ~NetworkManager() override;

    const NetworkSettings &settings() const { return m_settings; }
    // Requests built afterwards use the new addresses; requests already sent keep theirs.
    void setSettings(NetworkSettings settings) { m_settings = std::move(settings); }
    // Replaces the settings and saves them.
    void update(NetworkSettings settings);
    // Keeps the current settings for the next run, under "networkSettings".
    void saveSettings() const;

    const TokenProvider &tokenProvider() const { return m_tokenProvider; }
    void setTokenProvider(TokenProvider provider) { m_tokenProvider = std::move(provider); }

    // The monitor that a failed connection asks whether the machine is offline: the process's own unless set.
    // It must outlive the client.
    void setReachability(ReachabilityManager *reachability) { m_reachability = reachability; }
    // Whether each exchange goes to the logger's network log, for the developer console; by default only
    // outside the production service.
    bool recordsExchanges() const;
    void setRecordsExchanges(bool records) { m_recordsExchanges = records; }

    // Sends the endpoint and reads the answer as T: a record with fromJson, a value JsonCoding reads,
    // QByteArray (the body as it is), EmptyCodable or void (the body is not read).
    //
    // The answer is judged in this order: a body that is the service's error object fails with that error
    // (except the sub-domain verification, whose body is the result); status 429 fails with tooManyRequests;
    // the captcha demand in "X-Auth-Checksum" fails with serverCaptchaInputException; any other status of
    // 400 or more fails with unknown, so a write that did not happen never counts as done. A transfer that
    // times out, loses its connection or finds the machine without a usable network fails with requestTimeOut;
    // a cancelled one with cancelled; any other (a refused redirect, a name that does not resolve on a working
    // network) with unknown. Every failure of the connection itself (refused, no route, no name, a time-out, a
    // TLS failure) has the cause transport, whatever its kind. Each failure is logged once, as the endpoint's
    // path, " / " and its description.
    template <typename T = void>
    QCoro::Task<T> request(Endpoint endpoint, std::source_location where = std::source_location::current());

    // A usable access token: the stored one, or one renewed with the refresh token. Concurrent callers share
    // one check and at most one refresh.
    QCoro::Task<QString> ensureValidToken();
    // The same check, without the sharing; called only through ensureValidToken().
    QCoro::Task<QString> validateToken();
    // Renews the tokens with the refresh token and hands them to the token provider.
    QCoro::Task<QString> renewAccessToken();
    // True when the text is no JWT or its "exp" is not later than now.
    static bool isTokenExpired(const QString &token);

    // The request for an endpoint: base address and path, the query (each name and value percent-encoded
    // here, and only here), a timeout of 60 seconds, the method, the body and the headers (the default ones,
    // then the endpoint's own, then the authorisation). A request that carries a credential follows redirects
    // within its own origin only. Throws HourvaneError::unknown for an address that does not parse, and for a
    // credential that would travel over plain http to a host other than this machine outside the dev
    // environment.
    URLRequest makeURLRequest(const Endpoint &endpoint, const std::optional<Authorization> &authorization) const;
    // The address of an endpoint without its query.
    QString urlString(const Endpoint &endpoint) const;
    // The fields every request carries, read afresh for each request.
    QMap<QString, QString> defaultHeaders() const;
    static QMap<QString, QString> defaultHeaders(const NetworkSettings &settings,
                                                 const QStringList &preferredLanguages);
    // The identification of this client, made once.
    static const ClientIdentity &clientIdentity();
    // The user's preferred languages as language tags ("de-DE"), most preferred first.
    static QStringList preferredLanguages();
    // How long a request may go without progress before it fails, scaled with the sleeps in tests.
    static constexpr double requestTimeout = 60;

    // The one connection pool and disk cache of the process, shared by every client.
    static QNetworkAccessManager &session();

    // Fetches the boot document of the current front end and replaces the settings with what it names. On
    // failure the settings stay as they are and the error is passed on.
    QCoro::Task<> boot();

    // The token refresh ("POST /auth/token/refresh", without the access token).
    QCoro::Task<AuthResponse::Access> refreshToken(QString refreshToken);

    // Time entries
    using PeriodStatus = hv::PeriodStatus;
    using EntriesDuration = hv::EntriesDuration;
    using EntriesWithDuration = hv::EntriesWithDuration;
    using ScreenshotResponse = hv::ScreenshotResponse;
    using TimeEntriesCreationError = hv::TimeEntriesCreationError;

    // A page of the user's entries in the workspace with the figures of the list header. Pages count from 1;
    // 0 and below give the first page.
    QCoro::Task<EntriesWithDuration> getTimeEntries(QString workspaceId, QString userId, int page,
                                                    TimeViewMode timeViewMode);
    // The same request, read for the header figures alone.
    QCoro::Task<EntriesDuration> getTimeEntriesDuration(QString workspaceId, QString userId, int page,
                                                        TimeViewMode timeViewMode);
    QCoro::Task<QList<TimeEntry>> getInProgressTimeEntries(QString workspaceId, QString userId);
    // The 8 latest suggestions of the description field.
    QCoro::Task<QList<TimeEntry::Autocomplete>> getRecentTimeEntries(QString workspaceId);
    QCoro::Task<QList<TimeEntry::Autocomplete>> searchTimeEntries(QString workspaceId, QString searchValue);
    // Signed; the entry's id is kept on the service as its "localId" attribute.
    QCoro::Task<TimeEntry> createTimeEntry(QString workspaceId, TimeEntry timeEntry);
    // One creation per entry, started 300 ms apart and answered in the order the service answers. After a
    // failure no further creation starts, those on their way are awaited, and TimeEntriesCreationError reports
    // the first failure with the entries that were created.
    QCoro::Task<QList<TimeEntry>> createTimeEntries(QList<TimeEntry> timeEntries, QString workspaceId);
    // A copy of the entry, signed with the entry given. A local id goes with it as the copy's "localId" marker,
    // as with a creation.
    QCoro::Task<TimeEntry> duplicateTimeEntry(QString workspaceId, QString userId, TimeEntry timeEntry,
                                              TimeViewMode timeViewMode, std::optional<QString> localId = std::nullopt);
    // Starts a new timer like the entry and stops the one that runs; signed with the entry given. A local id
    // goes with it as the new entry's "localId" marker, as with a creation.
    QCoro::Task<TimeEntry> continueTimeEntry(QString workspaceId, TimeEntry timeEntry,
                                             std::optional<QString> localId = std::nullopt);
    // The part from the split time on is a new entry; a local id goes with it as that part's "localId" marker.
    QCoro::Task<QList<TimeEntry>> splitTimeEntry(QString workspaceId, QString timeEntryId, QDateTime splitTime,
                                                 std::optional<QString> localId = std::nullopt);
    QCoro::Task<QList<TimeEntry>> restoreTimeEntries(QString workspaceId, QList<TimeEntry> timeEntries);
    // Sends the entry whole, signed in its new state.
    QCoro::Task<TimeEntry> updateTimeEntry(QString workspaceId, TimeEntry timeEntry);
    QCoro::Task<TimeEntry> deleteTimeEntry(QString workspaceId, QString timeEntryId);
    QCoro::Task<QList<TimeEntry>> deleteTimeEntries(QString workspaceId, QString userId, QStringList timeEntryIds);

    // The time entries of the workspace that carry the client's attributes with these values.
    QCoro::Task<QList<EntityCustomAttribute>> getCustomAttributes(QMap<QString, QString> customAttributes,
                                                                  QString workspaceId);
    // The time entries that the client created under the local id.
    QCoro::Task<QList<EntityCustomAttribute>> getCustomAttributes(QString workspaceId, QString localId);
    // Removes the entry's "localId" attribute and answers with it.
    QCoro::Task<EntityCustomAttribute> deleteCustomAttribute(QString workspaceId, QString timeEntryId);

    // Sends the capture's image file with its metadata as a signed multipart form. An image file that cannot be
    // read fails with someDataAreMissing before anything is sent.
    QCoro::Task<ScreenshotResponse> uploadScreenshot(QString workspaceId, Screenshot screenshot);

    // Catalogue and account

    // The last-used project read: the body's one value is a project.
    struct ProjectPickerResponse {
        Project project;
        static ProjectPickerResponse fromJson(const QJsonObject &object);
    };

    // The answer of the profile-picture upload.
    struct UploadProfilePictureResponse {
        std::optional<QString> url;
        static UploadProfilePictureResponse fromJson(const QJsonObject &object);
    };

    // Clients and custom fields.
    QCoro::Task<QList<Client>> getClients(QString workspaceId, int page, std::optional<QString> name);
    QCoro::Task<Client> createClient(QString workspaceId, Client client);
    QCoro::Task<Client> deleteClient(QString workspaceId, QString clientId);
    QCoro::Task<QList<CustomField>> getCustomFields(QString workspaceId);

    // Projects.
    QCoro::Task<Project> getProject(QString workspaceId, QString projectId);
    QCoro::Task<Project> getLastUsedProject(QString workspaceId);
    QCoro::Task<QList<Project>> getProjects(QString workspaceId, int page);
    QCoro::Task<QList<Project>> getPickerProjects(QString workspaceId, int page, QString search,
                                                  std::optional<bool> favorites);
    QCoro::Task<QList<Project>> getFavoriteProjects(QString workspaceId, int page);
    QCoro::Task<QList<Project>> searchProjects(QString workspaceId, int page, QString search);
    QCoro::Task<Project> createProject(QString workspaceId, Project project);

    // Tags and tasks.
    QCoro::Task<QList<Tag>> getTags(QString workspaceId, int page, std::optional<QString> name);
    QCoro::Task<Tag> createTag(QString workspaceId, Tag tag);
    QCoro::Task<QList<Project::Task>> getTasks(QString workspaceId, QStringList ids);
    QCoro::Task<QList<Project::Task>> getPickerTasks(QString workspaceId, QString projectId, int page);
    QCoro::Task<QList<Project::Task>> getTasks(QString workspaceId, QString projectId, int page, QString name);
    QCoro::Task<Project::Task> createTask(QString workspaceId, QString projectId, Project::Task task);

    // Feedback, the short survey and approval requests.
    QCoro::Task<FeedbackOptions> getFeedbackOptions();
    QCoro::Task<> sendFeedback(QString feedback, QString platformLocalizationKey, QString categoryLocalizationKey,
                               bool productResearch);
    QCoro::Task<Survey> getShortSurvey(QString workspaceId);
    QCoro::Task<> sendShortSurvey(QString workspaceId, QString primaryGoalLocalizationKey,
                                  QString teamSizeLocalizationKey, QString billingModelLocalizationKey);
    QCoro::Task<QList<ApprovalInfo>> getPendingApprovalRequests(QString workspaceId, QString userId);
    QCoro::Task<> withdrawAllApprovalRequests(QString workspaceId, QString userId);
    // The language code of the first preferred language ("en" from "en-GB"); empty when there is none.
    static QString languageCode(const QStringList &preferredLanguages);

    // Memberships and invitations, before a session exists.
    QCoro::Task<AuthUserInfo::WithOrganizationsAndRegions> getUserMemberships(Token token);
    // The same with the session's access token, checked first.
    QCoro::Task<AuthUserInfo::WithOrganizationsAndRegions> getUserMemberships();
    // An id taken from an invitation link; one that is not made of letters, digits, "-", "_" and ":" is
    // refused with HourvaneError::somethingWentWrong before anything is sent.
    QCoro::Task<AuthUserInfo::WithWorkspace> getInvitation(QString id);
    QCoro::Task<AuthResponse> acceptInvitation(QString id);
    QCoro::Task<AuthResponse::Access> acceptRegionalInvitation(QString workspaceId, Token token,
                                                               std::optional<QString> name, bool termsAccepted);
    QCoro::Task<> declineRegionalInvitation(QString workspaceId, Token token);
    static bool isValidInvitationId(const QString &id);

    // The user's profile and settings.
    // With a token, that token alone is sent and the session's is neither checked nor used.
    QCoro::Task<User> getUser(QString id, std::optional<QString> token = std::nullopt);
    QCoro::Task<QList<DayOfTheWeek>> getWorkingDays(QString userId, QString workspaceId);
    QCoro::Task<UserWorkCapacity> getWorkCapacity(QString userId, QString workspaceId);
    QCoro::Task<FullUser> getFullUser(QString id);
    // The address of the uploaded picture.
    QCoro::Task<QString> uploadProfilePicture(QByteArray jpeg);
    QCoro::Task<User> updateUserSettings(FullUser user);
    QCoro::Task<> updateMemberProfileWeekStart(DayOfTheWeek weekStart, QString workspaceId, QString userId, bool full);
    QCoro::Task<User> updateTimeZone(QString timeZone, QString userId);
    // "Boundary+" and sixteen upper-case hexadecimal digits, drawn anew each time.
    static QString multipartBoundary();

    // User groups, notifications and roles.
    QCoro::Task<QList<UserGroup>> getUserGroups(QString workspaceId);
    QCoro::Task<QList<UserNotificationItem>> getNotifications(QString userId);
    QCoro::Task<> markNotificationAsRead(QString userId, QString notificationId);
    QCoro::Task<QList<UserRoleItem>> getUserRoles(QString workspaceId, QString userId);

    // Login settings and sign-in codes, before a session exists.
    QCoro::Task<LoginSettings> getLoginSettings();
    QCoro::Task<> sendVerificationCode(QString email, std::optional<Captcha> captcha,
                                       std::optional<AuthResponse> response);
    QCoro::Task<AuthResponse> validateVerificationCode(QString email, QString code,
                                                       std::optional<AuthResponse> response);
    QCoro::Task<bool> validateVerification(QString value);
    QCoro::Task<AuthResponse> exchangeSSOCode(QString state, QString nonce, QString redirectURI, QString code,
                                              std::optional<QString> invitationWorkspace,
                                              std::optional<OAuthLoginType> loginType);
    QCoro::Task<AuthResponse> loginWithApple(QString authorizationCode, bool includeClientId);
    // A sign-in refused for the codes 1020 and 403, with the messages that a person who is not registered, or
    // not admitted, should read; every other error as it is.
    static HourvaneError withSignInWording(const HourvaneError &error);
    // The identifier of the current time zone, as the Apple sign-in sends it.
    static QString timeZoneName();

    // Workspaces. With a token, that token alone is sent and the session's is neither checked nor used.
    QCoro::Task<QList<Workspace>> getWorkspaces(std::optional<QString> token = std::nullopt);
    QCoro::Task<Workspace> getWorkspace(QString id, std::optional<QString> token = std::nullopt);
    QCoro::Task<bool> wasRegionalEverAllowed(QString workspaceId);

    // Account steps of the sign-in and the token exchanges.
    QCoro::Task<AuthResponse::Access> acceptTerms(QString exchangeToken, QString userName, QString organizationName);
    QCoro::Task<AuthResponse::Access> signUpVuroAccount(QString exchangeToken, QString vuroOrganizationId,
                                                        QString workspaceName, bool acceptTerms);
    QCoro::Task<AuthResponse::Access> createVuroOrganization(QString exchangeToken, QString name);
    QCoro::Task<ExchangeTokenResponse> exchangeToken(QString refreshToken);
    QCoro::Task<ExchangeTokenResponse> getVuroExchangeToken(QString workspaceId);
    QCoro::Task<Token> exchangeNative(QString workspaceId, Token token);
    // The same with the session's access token, checked first.
    QCoro::Task<Token> exchangeNative(QString workspaceId);
    QCoro::Task<AuthResponse::Access> loginWithVuroExchange(QString vuroExchangeToken,
                                                            std::optional<QString> localAuthToken,
                                                            std::optional<QString> localRefreshToken);
    QCoro::Task<> deleteTokens(QString token, QString refreshToken);
    QCoro::Task<> uploadAnalyticsEvents(QList<QJsonObject> events);
    // Ends the session's tokens on the service at sign-out: sent whenever a refresh token is stored, even when
    // the access token has expired, since the refresh token would otherwise stay valid. Never fails: a refused
    // revocation is logged and the sign-out goes on.
    QCoro::Task<> deleteServerTokens();

private:
    struct Answer {
        QByteArray body;
        // The sub-domain verification's error body, which is read as the result.
        bool isVerificationBody = false;
    };

    QCoro::Task<Answer> fetch(Endpoint endpoint);
    bool isOffline() const;
    static HourvaneError failure(const Endpoint &endpoint, std::exception_ptr error, const std::source_location &where);

    template <typename T> static T decode(const Answer &answer);
    template <typename T> static QList<T> decodeRecords(const QJsonArray &array);

    NetworkSettings m_settings;
    TokenProvider m_tokenProvider;
    SynchronousEndpointExecutor<QString> m_validateTokenExecutor;
    ReachabilityManager *m_reachability = nullptr;
    std::optional<bool> m_recordsExchanges;
};

template <typename T> QList<T> NetworkManager::decodeRecords(const QJsonArray &array) {
    QList<T> records;
    records.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString element = u'[' + QString::number(i) + u']';
        if (!array.at(i).isObject()) {
            throw HourvaneError::decoding(element + QStringLiteral(" is not an object"));
        }
        try {
            records.append(T::fromJson(array.at(i).toObject()));
        } catch (const HourvaneError &error) {
            throw HourvaneError::decoding(element + u'.' + error.detail());
        }
    }
    return records;
}

template <typename T> T NetworkManager::decode(const Answer &answer) {
    try {
        if constexpr (std::is_same_v<T, QByteArray>) {
            if (!answer.isVerificationBody) {
                return answer.body;
            }
            // Read as JSON, bytes are a base64 text.
            const QJsonValue value = parseJsonValue(answer.body);
            const auto bytes =
                QByteArray::fromBase64Encoding(JsonReader::stringValue(value, QStringLiteral("the body")).toLatin1(),
                                               QByteArray::AbortOnBase64DecodingErrors);
            if (!bytes) {
                throw HourvaneError::decoding(QStringLiteral("the body is not base64"));
            }
            return bytes.decoded;
        } else if constexpr (std::is_same_v<T, EmptyCodable>) {
            if (answer.isVerificationBody) {
                parseJsonValue(answer.body);
            }
            return EmptyCodable{};
        } else if constexpr (detail::ObjectDecodable<T>) {
            return T::fromJson(parseJsonObject(answer.body));
        } else if constexpr (detail::ObjectListDecodable<T>) {
            return decodeRecords<typename detail::ObjectListTraits<T>::Element>(parseJsonArray(answer.body));
        } else {
            return decodeJson<T>(answer.body);
        }
    } catch (const HourvaneError &error) {
        throw detail::ResponseDecodingFailure{error.detail().isEmpty() ? QString::fromUtf8(error.what())
                                                                       : error.detail()};
    }
}

template <typename T> QCoro::Task<T> NetworkManager::request(Endpoint endpoint, std::source_location where) {
    try {
        const Answer answer = co_await fetch(endpoint);
        if constexpr (std::is_void_v<T>) {
            decode<EmptyCodable>(answer);
        } else {
            co_return decode<T>(answer);
        }
    } catch (...) {
        throw failure(endpoint, std::current_exception(), where);
    }
}

} // namespace hv
