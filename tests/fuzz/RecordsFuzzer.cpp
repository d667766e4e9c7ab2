// The service's records: the first byte picks the decoder, the rest is the JSON text of an answer's body.
// Records the client also writes (to the defaults, the keychain or a request) must read back what they wrote;
// the others are only ever read, so they have no written form to round-trip.
#include "FuzzSupport.h"

#include "ExtensionsAndHelpers/JsonCoding.h"
#include "Models/ApprovalInfo.h"
#include "Models/AuthResponse.h"
#include "Models/AuthUserInfo.h"
#include "Models/Captcha.h"
#include "Models/Client.h"
#include "Models/CustomAttribute.h"
#include "Models/CustomField.h"
#include "Models/CustomFieldValue.h"
#include "Models/FeedbackOptions.h"
#include "Models/FullUser.h"
#include "Models/LoginConfiguration.h"
#include "Models/Membership.h"
#include "Models/OnboardingSurvey.h"
#include "Models/Organization.h"
#include "Models/Project.h"
#include "Models/Tag.h"
#include "Models/TimeEntry.h"
#include "Models/TimeEntryAutocomplete.h"
#include "Models/TimeEntryCustomField.h"
#include "Models/User.h"
#include "Models/UserGroup.h"
#include "Models/UserNotification.h"
#include "Models/UserSettings.h"
#include "Models/UserWorkCapacity.h"
#include "Models/Workspace.h"
#include "Models/WorkspaceSettings.h"
#include "Networking/AccountResponses.h"
#include "Networking/BootResponse.h"
#include "Networking/LoginSettings.h"
#include "Networking/NetworkSettings.h"
#include "Networking/TimeEntryPage.h"
#include "Services/RemoteConfigService.h"

#include <QJsonDocument>

#include <array>

namespace {

using Decoder = void (*)(const QByteArray &body);

QString written(const QJsonValue &json) {
    return QString::fromUtf8(hv::jsonData(json));
}

// An object record that is only read.
template <typename T> void readOnly(const QByteArray &body) {
    (void)hv::fuzz::decoded([&] { return T::fromJson(hv::parseJsonObject(body)); });
}

// Every text of the JSON without its trailing "/"s.
QJsonValue withoutTrailingSlashes(const QJsonValue &json) {
    if (json.isString()) {
        QString text = json.toString();
        while (text.endsWith(u'/')) {
            text.chop(1);
        }
        return text;
    }
    if (json.isObject()) {
        QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            it.value() = withoutTrailingSlashes(it.value());
        }
        return object;
    }
    return json;
}

// Whether the record holds service addresses (URLString), which drop one trailing "/" at every reading: an
// address that ends in several comes back one shorter each time, by design. Such records are compared with
// every trailing "/" cut.
template <typename T>
constexpr bool holdsAddresses = std::same_as<T, hv::Captcha::Config> || std::same_as<T, hv::NetworkSettings>;

// A record that is written too: what it writes reads back as an equal record, and is written the same again.
template <typename T, typename Json> void roundTrip(const Json &json) {
    const auto first = hv::fuzz::decoded([&] { return T::fromJson(json); });
    if (!first) {
        return;
    }
    const QJsonObject writtenOnce = first->toJson();
    const auto second = hv::fuzz::decoded([&] { return T::fromJson(writtenOnce); });
    HV_FUZZ_EXPECT_DETAIL(second, written(writtenOnce));
    const QJsonObject writtenTwice = second->toJson();
    if constexpr (holdsAddresses<T>) {
        HV_FUZZ_EXPECT_DETAIL(withoutTrailingSlashes(writtenTwice) == withoutTrailingSlashes(writtenOnce),
                              written(writtenOnce) + " / " + written(writtenTwice));
        return;
    }
    HV_FUZZ_EXPECT_DETAIL(writtenTwice == writtenOnce, written(writtenOnce) + " / " + written(writtenTwice));
    if constexpr (std::equality_comparable<T>) {
        HV_FUZZ_EXPECT_DETAIL(*second == *first, written(writtenOnce));
    }
}

template <typename T> void objectRoundTrip(const QByteArray &body) {
    if (const auto object = hv::fuzz::decoded([&] { return hv::parseJsonObject(body); })) {
        roundTrip<T>(*object);
    }
}

template <typename T> void valueRoundTrip(const QByteArray &body) {
    if (const auto value = hv::fuzz::decoded([&] { return hv::parseJsonValue(body); })) {
        roundTrip<T>(*value);
    }
}

void signIn(const QByteArray &body) {
    const auto response = hv::fuzz::decoded([&] { return hv::AuthResponse::fromJsonData(body); });
    if (response) {
        (void)response->token();
        (void)response->accessPayload();
    }
}

void loginIdentifier(const QByteArray &body) {
    if (const auto value = hv::fuzz::decoded([&] { return hv::parseJsonValue(body); })) {
        (void)hv::fuzz::decoded([&] { return hv::LoginConfiguration::identifierFromJson(*value); });
    }
}

void errorBody(const QByteArray &body) {
    const auto error = hv::fuzz::decoded([&] { return hv::HourvaneError::fromServerBody(hv::parseJsonObject(body)); });
    if (error) {
        (void)error->message();
        (void)error->requiresSignIn();
    }
}

// The boot document becomes the settings that the defaults keep, so these must read back as they were.
void bootDocument(const QByteArray &body) {
    const auto boot = hv::fuzz::decoded([&] { return hv::BootResponse::fromJson(hv::parseJsonObject(body)); });
    if (!boot) {
        return;
    }
    const hv::NetworkSettings settings = boot->settings(QStringLiteral("https://app.hourvane.com"));
    const auto stored = hv::fuzz::decoded([&] { return hv::NetworkSettings::fromJson(settings.toJson()); });
    HV_FUZZ_EXPECT_DETAIL(stored, written(settings.toJson()));
    HV_FUZZ_EXPECT_DETAIL(withoutTrailingSlashes(stored->toJson()) == withoutTrailingSlashes(settings.toJson()),
                          written(settings.toJson()));
    (void)boot->settings(QStringLiteral("https://team.example.com/"));
}

void websocketVersionText(const QByteArray &body) {
    const auto version = hv::NetworkSettings::WebsocketVersion::parse(QString::fromUtf8(body));
    roundTrip<hv::NetworkSettings::WebsocketVersion>(version.toJson());
}

constexpr auto decoders = std::to_array<Decoder>({
    readOnly<hv::ApprovalInfo>,
    signIn,
    objectRoundTrip<hv::AuthUserInfo>,
    objectRoundTrip<hv::Captcha::Config>,
    readOnly<hv::Client>,
    readOnly<hv::EntityCustomAttribute>,
    readOnly<hv::CustomField>,
    objectRoundTrip<hv::CustomFieldProjectDefaultValue>,
    valueRoundTrip<hv::CustomFieldValue>,
    readOnly<hv::FeedbackOptions>,
    objectRoundTrip<hv::FullUser>,
    objectRoundTrip<hv::FullUser::Settings>,
    objectRoundTrip<hv::FullUser::Membership>,
    loginIdentifier,
    readOnly<hv::Membership>,
    readOnly<hv::Survey>,
    objectRoundTrip<hv::Organization>,
    objectRoundTrip<hv::Organization::Workspace>,
    readOnly<hv::Project>,
    readOnly<hv::Project::Task>,
    readOnly<hv::Tag>,
    readOnly<hv::TimeEntry>,
    readOnly<hv::TimeEntry::Autocomplete>,
    objectRoundTrip<hv::TimeEntryCustomField>,
    readOnly<hv::User>,
    readOnly<hv::UserGroup>,
    readOnly<hv::UserNotificationItem>,
    readOnly<hv::UserSettings>,
    readOnly<hv::UserWorkCapacity>,
    readOnly<hv::Workspace>,
    readOnly<hv::WorkspaceSettings>,
    bootDocument,
    objectRoundTrip<hv::NetworkSettings>,
    errorBody,
    websocketVersionText,
    readOnly<hv::UserMembershipResponse>,
    readOnly<hv::UserInvitationResponse>,
    readOnly<hv::UserRolesResponse>,
    readOnly<hv::ExchangeTokenResponse>,
    readOnly<hv::VuroExchangeTokenResponse>,
    readOnly<hv::LoginSettings>,
    readOnly<hv::PeriodStatus>,
    readOnly<hv::EntriesDuration>,
    readOnly<hv::EntriesWithDuration>,
    objectRoundTrip<hv::RemoteConfigService::RemoteConfigItem>,
    objectRoundTrip<hv::RemoteConfigService::ConfigItem>,
    objectRoundTrip<hv::RemoteConfigService::DateTimeLastDownloadedConfigData>,
});

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    decoders[data[0] % decoders.size()](hv::fuzz::bytes(data + 1, size - 1));
    return 0;
}
