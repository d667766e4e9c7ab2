#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace hv::test {

struct Answer;
struct RecordedRequest;
class StandInService;

// The catalogue and the accounts the stand-in service keeps: what each test seeds and what the client's writes
// change. Records are kept in the service's own JSON where the service returns them whole; ids are plain texts.
// The signed-in user of every access token is StandInService::userId.
struct StandInAccountModel {
    struct UserRecord {
        QString id;
        QString name;
        QString email;
        QString status = QStringLiteral("ACTIVE");
        QString profilePicture;
        // The service's settings object ("timeZone", "weekStart", "dateFormat", ...).
        QJsonObject settings;
        bool termsAccepted = true;
        // By workspace id.
        QMap<QString, QStringList> workingDays;
        QMap<QString, qint64> workCapacity;
    };

    struct OrganizationRecord {
        QString id;
        QString name;
        // The users who may manage the organisation; the membership read gives them permissions.
        QStringList adminIds;
        QStringList memberIds;
    };

    struct WorkspaceRecord {
        // The workspace as the workspace reads return it ("id", "name", "vuroOrganizationId", "features",
        // "workspaceSettings", ...).
        QJsonObject json;
        QString region = QStringLiteral("global");
        QString url;
        QString imageUrl;
        QString status = QStringLiteral("ACTIVE");
        bool requireSSO = false;
        bool isOnSubdomain = false;
        bool wasRegionalEverAllowed = false;
        QStringList memberIds;

        QString id() const { return json.value(QStringLiteral("id")).toString(); }
        QString name() const { return json.value(QStringLiteral("name")).toString(); }
        QString organizationId() const { return json.value(QStringLiteral("vuroOrganizationId")).toString(); }
    };

    // A pending invitation of an e-mail address to a workspace.
    struct Invitation {
        QString id;
        QString code;
        QString workspaceId;
        QString email;
        QString invitedBy;
        QString notificationId;
    };

    struct Role {
        QString workspaceId;
        QString userId;
        QString role;
        // Ids and names of the entities the role applies to.
        QList<std::pair<QString, QString>> entities;
    };

    struct SignInCode {
        QString code;
        QDateTime expiresAt;
        // Wrong codes tried against this one; at wrongCodeLimit it is spent.
        int wrongTries = 0;
    };
    // A code takes this many wrong tries: guessing one of 900,000 codes then needs a new code every few guesses.
    static constexpr int wrongCodeLimit = 5;

    QMap<QString, UserRecord> users;
    QList<OrganizationRecord> organizations;
    QMap<QString, WorkspaceRecord> workspaces;
    QList<Invitation> invitations;

    // Each carries its "workspaceId" (tasks their "projectId" too).
    QList<QJsonObject> clients;
    QList<QJsonObject> projects;
    QList<QJsonObject> tasks;
    QList<QJsonObject> tags;
    QList<QJsonObject> customFields;
    QList<QJsonObject> userGroups;
    // The signed-in user's favourite projects and, by workspace, the project last worked on.
    QStringList favoriteProjectIds;
    QMap<QString, QString> lastUsedProjectIds;

    // By user id; a notice marked as read is no longer listed.
    QMap<QString, QList<QJsonObject>> notifications;
    QList<Role> roles;
    // Each with "id", "workspaceName", "dateRange", "userId" and "status" ("PENDING" or "WITHDRAWN").
    QList<QJsonObject> approvalRequests;

    QJsonObject feedbackOptions;
    // What the feedback form sent, with the "Accept-Language" it came with under "language".
    QList<QJsonObject> feedback;
    // Submissions accepted per day (UTC, "yyyy-MM-dd"); beyond the limit the service refuses with its code 429030.
    QMap<QString, int> feedbackPerDay;
    int feedbackDailyLimit = 5;
    // By workspace id: the survey offered, and the answers once sent (a second answer is refused).
    QMap<QString, QJsonObject> surveys;
    QMap<QString, QJsonObject> surveyAnswers;

    QJsonObject loginSettings;
    // Sign-in codes by e-mail address; each new request replaces the address's code.
    QMap<QString, SignInCode> signInCodes;
    qint64 signInCodeLifetimeSeconds = 600;
    // Values the verification check accepts.
    QSet<QString> verificationValues;
    // Single sign-on codes and Apple authorisation codes, each naming the e-mail address it signs in.
    QMap<QString, QString> ssoCodes;
    QMap<QString, QString> appleCodes;

    // Exchange tokens handed out, each naming the e-mail address it stands for; maker-account exchange tokens.
    QMap<QString, QString> exchangeTokens;
    QSet<QString> vuroExchangeTokens;
    // Tokens ended by the revocation: the service accepts them no more.
    QSet<QString> revokedTokens;

    QList<QByteArray> uploadedPictures;
    QList<QJsonArray> analyticsBatches;

    // Seeding. Each returns the stored record; ids are made when not given.
    UserRecord &addUser(const QString &id, const QString &name, const QString &email);
    OrganizationRecord &addOrganization(const QString &id, const QString &name);
    WorkspaceRecord &addWorkspace(const QString &id, const QString &name, const QString &organizationId);
    QJsonObject addClient(const QString &workspaceId, const QString &name, bool archived = false);
    QJsonObject addProject(const QString &workspaceId, const QString &name,
                           const std::optional<QString> &clientId = std::nullopt, bool archived = false);
    QJsonObject addTask(const QString &workspaceId, const QString &projectId, const QString &name,
                        const QString &status = QStringLiteral("ACTIVE"));
    QJsonObject addTag(const QString &workspaceId, const QString &name, bool archived = false);
    // A visible text field.
    QJsonObject addCustomField(const QString &workspaceId, const QString &name, bool required = false);
    Invitation &addInvitation(const QString &workspaceId, const QString &email);

    // The code last issued for the address, while it is valid or not.
    std::optional<QString> issuedCode(const QString &email) const;
    // A new id of the service, such as "client-3".
    QString newId(const QString &kind);
    // How many ids were made, for a service that keeps its data across restarts.
    int serial() const { return m_serial; }
    void setSerial(int serial) { m_serial = serial; }
    const UserRecord *userWithEmail(const QString &email) const;

private:
    int m_serial = 0;
};

// The stand-in's answer to a catalogue or account endpoint; nothing for any other path.
std::optional<Answer> answerAccountRequest(StandInService &service, const RecordedRequest &request);

} // namespace hv::test
