#include "BuildInfo.h"
#include "Networking/LogCapture.h"

#include "Scenes/_Components/ControlsTestSupport.h"

#include "Networking/NetworkSettings.h"
#include "Scenes/_Components/AppLink.h"
#include "support/CaseNames.h"

using hv::AppLink;

namespace {

const QSet<QString> trusted{"https://app.hourvane.com", "https://api.hourvane.com", "https://eu.hourvane.com:8443",
                            "https://[fd00::1]:8443"};

struct LinkCase {
    const char *address;
    std::optional<AppLink> expected;
};

void PrintTo(const LinkCase &row, std::ostream *os) {
    *os << row.address;
}

class AppLinkParseTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(AppLinkParseTest, TakesOnlyInvitationPathsOfTrustedHttpsOrigins) {
    const LinkCase &row = GetParam();
    EXPECT_EQ(AppLink::fromUrl(QUrl(QString::fromUtf8(row.address)), trusted), row.expected) << row.address;
}

const std::optional<AppLink> invite = AppLink::acceptInvite("https://app.hourvane.com", "abc123");

INSTANTIATE_TEST_SUITE_P(
    Table, AppLinkParseTest,
    ::testing::Values(LinkCase{"https://app.hourvane.com/invitation/abc123/join-workspace", invite},
                      LinkCase{"https://app.hourvane.com:443/invitation/abc123/join-workspace", invite},
                      LinkCase{"https://eu.hourvane.com:8443/invitation/abc123/join-workspace",
                               AppLink::acceptInvite("https://eu.hourvane.com:8443", "abc123")},
                      LinkCase{"https://app.hourvane.com/invitation/abc123/join-workspace?x=1#top", invite},
                      LinkCase{"https://user:secret@APP.Hourvane.com/invitation/abc123/join-workspace", invite},
                      LinkCase{"https://api.hourvane.com/invitation/abc123/join-workspace",
                               AppLink::acceptInvite("https://api.hourvane.com", "abc123")},
                      LinkCase{"https://[FD00::1]:8443/invitation/abc123/join-workspace",
                               AppLink::acceptInvite("https://[fd00::1]:8443", "abc123")},
                      LinkCase{"https://app.hourvane.com/invitation/A-z_0:9/join-workspace",
                               AppLink::acceptInvite("https://app.hourvane.com", "A-z_0:9")},
                      // A code the service could never take is no invitation.
                      LinkCase{"https://app.hourvane.com/invitation//join-workspace", std::nullopt},
                      LinkCase{"https://app.hourvane.com/invitation/..%3F/join-workspace", std::nullopt},
                      LinkCase{"https://app.hourvane.com/invitation/abc%20123/join-workspace", std::nullopt},
                      LinkCase{"https://app.hourvane.com/invitation/abc123/join-workspace/", std::nullopt},
                      LinkCase{"https://app.hourvane.com/Invitation/abc123/join-workspace", std::nullopt},
                      LinkCase{"https://app.hourvane.com/app/invitation/abc123/join-workspace", std::nullopt},
                      LinkCase{"https://app.hourvane.com/invitation/abc%2F123/join-workspace", std::nullopt},
                      LinkCase{"https://app.hourvane.com", std::nullopt},
                      // Not over https, or not the service's own front end and servers.
                      LinkCase{"http://app.hourvane.com/invitation/abc123/join-workspace", std::nullopt},
                      LinkCase{"hourvane://app.hourvane.com/invitation/abc123/join-workspace", std::nullopt},
                      LinkCase{"https://app.hourvane.com.evil.example/invitation/abc123/join-workspace", std::nullopt},
                      LinkCase{"https://evil.example/invitation/abc123/join-workspace", std::nullopt},
                      // Another port is another service, even on a trusted host.
                      LinkCase{"https://app.hourvane.com:8443/invitation/abc123/join-workspace", std::nullopt},
                      LinkCase{"https://eu.hourvane.com/invitation/abc123/join-workspace", std::nullopt},
                      LinkCase{"file:///invitation/abc123/join-workspace", std::nullopt}),
    [](const auto &info) { return hv::test::caseName(info.param.address, info.index); });

TEST(AppLinkTest, ADroppedLinkIsLoggedWithoutItsContent) {
    hv::test::LogCapture log;
    EXPECT_FALSE(AppLink::fromUrl(QUrl("https://evil.example/invitation/s3cr3t/join-workspace"), trusted));
    const QStringList messages = log.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(messages[0].contains("evil")) << messages[0].toStdString();
    EXPECT_FALSE(messages[0].contains("s3cr3t"));
}

TEST(AppLinkTest, TrustedOriginsAreTheBuildsFrontEndAndTheBootDocumentsServers) {
    hv::NetworkSettings settings = hv::NetworkSettings::withFrontendURL("https://eu.hourvane-example.com");
    settings.baseURL = "https://api.EU.hourvane-example.com/api";
    settings.reportsBackendURL = "https://reports.hourvane-example.com:8443/";
    hv::setNetworkSettings(settings);
    const QSet<QString> origins = hv::trustedAppLinkOrigins();
    EXPECT_TRUE(origins.contains(QString::fromUtf8(hv::BuildInfo::frontendUrl)));
    EXPECT_TRUE(origins.contains("https://eu.hourvane-example.com"));
    EXPECT_TRUE(origins.contains("https://api.eu.hourvane-example.com"));
    EXPECT_TRUE(origins.contains("https://reports.hourvane-example.com:8443"));
    EXPECT_EQ(AppLink::fromUrl(QUrl("https://eu.hourvane-example.com/invitation/c0de/join-workspace")),
              AppLink::acceptInvite("https://eu.hourvane-example.com", "c0de"));
}

TEST(AppLinkTest, ItTravelsInANotificationAndComesBackByItsType) {
    const QVariant carried = QVariant::fromValue(*invite);
    ASSERT_TRUE(carried.canConvert<AppLink>());
    EXPECT_EQ(carried.value<AppLink>(), *invite);
}

} // namespace
