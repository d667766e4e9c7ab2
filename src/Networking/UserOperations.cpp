/*
 * Reads and changes users, their settings and picture, and their groups, notifications and roles.
 * Each network call builds an Endpoint from escaped ids and awaits request, which decodes the
 * answer into the named type. getWorkingDays, uploadProfilePicture and getUserRoles then convert
 * or unwrap that answer before they return it. Ids are plain texts and the order of user and
 * workspace differs between methods, so swapped arguments compile without complaint.
 */
#include "Networking/NetworkManager.h"

#include "ExtensionsAndHelpers/Extensions/Data.h"
#include "ExtensionsAndHelpers/Extensions/Dictionary.h"

#include <QRandomGenerator>

namespace hv {

namespace {

QString userPath(const QString &userId) {
    // The id is encoded as a single segment, so an id such as "a/b" cannot add a level to the
    // path.
    return QStringLiteral("/users/") + percentEncodedPathSegment(userId);
}

QString userWorkspacePath(const QString &userId, const QString &workspaceId) {
    // The parts are joined without a separator, so workspacePath has to bring its own leading "/".
    return userPath(userId) + workspacePath(workspaceId);
}

} // namespace

NetworkManager::UploadProfilePictureResponse
NetworkManager::UploadProfilePictureResponse::fromJson(const QJsonObject &object) {
    // The address is read as optional, so an answer without it still decodes and
    // uploadProfilePicture decides what that means.
    return {JsonReader(object).optionalString(QStringLiteral("url"))};
}

QString NetworkManager::multipartBoundary() {
    // Each 32-bit number becomes exactly eight upper-case hex digits, filled with zeros on the
    // left: 255 gives "000000FF". With the nine characters of "Boundary+" the result is 25 long,
    // within the 70 that multipart allows.
    const auto digits = [](quint32 number) { return QString::number(number, 16).toUpper().rightJustified(8, u'0'); };
    return QStringLiteral("Boundary+") + digits(QRandomGenerator::global()->generate()) +
           digits(QRandomGenerator::global()->generate());
}

QCoro::Task<User> NetworkManager::getUser(QString id, std::optional<QString> token) {
    const Endpoint endpoint = withExplicitToken({.method = Endpoint::Method::get, .path = userPath(id)}, token);
    co_return co_await request<User>(endpoint);
}

QCoro::Task<QList<DayOfTheWeek>> NetworkManager::getWorkingDays(QString userId, QString workspaceId) {
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = userWorkspacePath(userId, workspaceId) + QStringLiteral("/working-days"),
    };
    const auto names = co_await request<QList<QString>>(endpoint);
    // The names arrive as texts and are converted one by one; their order and any repeats are
    // kept.
    QList<DayOfTheWeek> days;
    for (const QString &name : names) {
        days.append(fromRaw<DayOfTheWeek>(name));
    }
    co_return days;
}

QCoro::Task<UserWorkCapacity> NetworkManager::getWorkCapacity(QString userId, QString workspaceId) {
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = userWorkspacePath(userId, workspaceId) + QStringLiteral("/work-capacity"),
    };
    co_return co_await request<UserWorkCapacity>(endpoint);
}

QCoro::Task<FullUser> NetworkManager::getFullUser(QString id) {
    const Endpoint endpoint{.method = Endpoint::Method::get, .path = userPath(id)};
    co_return co_await request<FullUser>(endpoint);
}

QCoro::Task<QString> NetworkManager::uploadProfilePicture(QByteArray jpeg) {
    // Made once and used in both the header and the body. The two must match, or the receiver
    // cannot find where the file part begins and ends.
    const QString boundary = multipartBoundary();
    const MultipartFormFile file{QStringLiteral("file"), QStringLiteral("profilePicture.jpeg"), std::move(jpeg),
                                 QStringLiteral("image/jpeg")};
    const Endpoint endpoint{
        .method = Endpoint::Method::getByPost,
        .path = QStringLiteral("/file/image"),
        .headers = {{QStringLiteral("Content-type"), QStringLiteral("multipart/form-data; boundary=") + boundary}},
        .body = multipartFormBody(boundary, {}, file),
    };
    const auto response = co_await request<UploadProfilePictureResponse>(endpoint);
    // An answer that decodes but holds no address is reported like one that cannot be read, so the
    // caller gets either an address or an error.
    if (!response.url) {
        throw HourvaneError(HourvaneError::Kind::cantCreateObjectFromJSON);
    }
    co_return *response.url;
}

QCoro::Task<User> NetworkManager::updateUserSettings(FullUser user) {
    // The body is made first, so a user that cannot be written as JSON throws before anything is
    // sent.
    const auto body = jsonData(user.toJson());
    if (!body) {
        throw HourvaneError(HourvaneError::Kind::somethingWentWrong);
    }
    const Endpoint endpoint{
        .method = Endpoint::Method::put,
        .path = userPath(user.id) + QStringLiteral("/settings"),
        .body = body,
    };
    co_return co_await request<User>(endpoint);
}

QCoro::Task<> NetworkManager::updateMemberProfileWeekStart(DayOfTheWeek weekStart, QString workspaceId, QString userId,
                                                           bool full) {
    // The flag changes only the last segment of the path, "/full" or "/settings"; the body is the
    // same for both.
    const Endpoint endpoint{
        .method = Endpoint::Method::patch,
        .path = workspacePath(workspaceId) + QStringLiteral("/member-profile/") + percentEncodedPathSegment(userId) +
                (full ? QStringLiteral("/full") : QStringLiteral("/settings")),
        .body = jsonData(QJsonObject{{QStringLiteral("weekStart"), rawValue(weekStart)}}),
    };
    co_await request(endpoint);
}

QCoro::Task<User> NetworkManager::updateTimeZone(QString timeZone, QString userId) {
    const Endpoint endpoint{
        .method = Endpoint::Method::put,
        .path = userPath(userId) + QStringLiteral("/timezone"),
        .body = jsonData(QJsonObject{{QStringLiteral("timezone"), timeZone}}),
    };
    co_return co_await request<User>(endpoint);
}

// MARK: - User groups, notifications and roles

QCoro::Task<QList<UserGroup>> NetworkManager::getUserGroups(QString workspaceId) {
    // This path alone in the file puts "/v1" before the workspace.
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = QStringLiteral("/v1") + workspacePath(workspaceId) + QStringLiteral("/user-groups"),
    };
    co_return co_await request<QList<UserGroup>>(endpoint);
}

QCoro::Task<QList<UserNotificationItem>> NetworkManager::getNotifications(QString userId) {
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = userPath(userId) + QStringLiteral("/notifications"),
    };
    co_return co_await request<QList<UserNotificationItem>>(endpoint);
}

QCoro::Task<> NetworkManager::markNotificationAsRead(QString userId, QString notificationId) {
    // The user is named in the path and the notification in the body, so one call marks one
    // notification.
    const Endpoint endpoint{
        .method = Endpoint::Method::put,
        .path = userPath(userId) + QStringLiteral("/markAsRead"),
        .body = jsonData(QJsonObject{{QStringLiteral("notificationId"), notificationId}}),
    };
    co_await request(endpoint);
}

QCoro::Task<QList<UserRoleItem>> NetworkManager::getUserRoles(QString workspaceId, QString userId) {
    // The workspace comes before the user here, the reverse of userWorkspacePath, so that helper
    // does not fit.
    const Endpoint endpoint{
        .method = Endpoint::Method::get,
        .path = workspacePath(workspaceId) + QStringLiteral("/users/") + percentEncodedPathSegment(userId) +
                QStringLiteral("/roles"),
    };
    const auto response = co_await request<UserRolesResponse>(endpoint);
    co_return response.roles;
}

} // namespace hv
