#include "Networking/Printers.h"
#include "Networking/ServerConfigurationManager.h"
#include "Networking/Updatable.h"
#include "Networking/WebSocketConnectionPath.h"

#include "BuildInfo.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using hv::ServerConfigurationManager;
using Environment = ServerConfigurationManager::Environment;

TEST(ServerConfiguration, TheEnvironmentIsReadInLowerCase) {
    struct Case {
        std::optional<QString> raw;
        std::variant<Environment, QString> expected;
    };
    const Case cases[] = {
        {"Stage", Environment::stage},
        {"PROD", Environment::prod},
        {"Prod", Environment::prod},
        {"dev", Environment::dev},
        {"feat", Environment::feat},
        {"production", QStringLiteral("Invalid AppEnvironment")},
        {"", QStringLiteral("Invalid AppEnvironment")},
        {std::nullopt, QStringLiteral("No AppEnvironment Found")},
    };
    for (const Case &c : cases) {
        ServerConfigurationManager::Configuration configuration{{"FRONTEND_URL", "https://app.example.com"}};
        if (c.raw) {
            configuration.insert(QStringLiteral("ENVIRONMENT"), *c.raw);
        }
        EXPECT_EQ(ServerConfigurationManager::environment(configuration), c.expected)
            << c.raw.value_or("(none)").toStdString();
    }
}

TEST(ServerConfiguration, TheFrontEndIsTakenAsItIsAndNeededOnlyWhenAskedFor) {
    using Result = std::variant<QString, QString>;
    EXPECT_EQ(ServerConfigurationManager::frontendURL({{"FRONTEND_URL", ""}}), Result(std::in_place_index<0>, ""));
    EXPECT_EQ(ServerConfigurationManager::frontendURL({{"FRONTEND_URL", "not a url"}}),
              Result(std::in_place_index<0>, "not a url"));
    const ServerConfigurationManager::Configuration withoutFrontEnd{{"ENVIRONMENT", "stage"}};
    EXPECT_EQ(ServerConfigurationManager::environment(withoutFrontEnd),
              (std::variant<Environment, QString>(Environment::stage)));
    EXPECT_EQ(ServerConfigurationManager::frontendURL(withoutFrontEnd),
              Result(std::in_place_index<1>, "No Frontend URL Found"));
}

TEST(ServerConfiguration, TheBuildsOwnValuesAreTheConstants) {
    EXPECT_EQ(hv::rawValue(ServerConfigurationManager::environment()),
              QString::fromUtf8(hv::BuildInfo::environment).toLower());
    EXPECT_EQ(ServerConfigurationManager::frontendURL(), QString::fromUtf8(hv::BuildInfo::frontendUrl));
}

TEST(ConnectionPath, NamesTheEnvironmentOrClientTheEncodedAddressAndFreshRandomLetters) {
    const QRegularExpression shape(QStringLiteral("^/hourvane/first\\.last%2Btag%40example\\.com/[A-Za-z0-9]{8}/mac$"));
    const QString first = hv::makeWebSocketConnectionPath(Environment::stage, QStringLiteral("client"),
                                                          QStringLiteral("first.last+tag@example.com"));
    const QString second = hv::makeWebSocketConnectionPath(Environment::dev, QStringLiteral("client"),
                                                           QStringLiteral("first.last+tag@example.com"));
    EXPECT_TRUE(shape.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(shape.match(second).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second);
    EXPECT_TRUE(hv::makeWebSocketConnectionPath(Environment::prod, QStringLiteral("ws-client"), QStringLiteral("a@b.c"))
                    .startsWith(QStringLiteral("/ws-client/a%40b.c/")));
    EXPECT_TRUE(hv::makeWebSocketConnectionPath(Environment::prod, QString(), QStringLiteral("a@b.c"))
                    .startsWith(QStringLiteral("//a%40b.c/")));
    EXPECT_TRUE(hv::makeWebSocketConnectionPath(Environment::feat, QString(), QStringLiteral("x/y?z"))
                    .startsWith(QStringLiteral("/hourvane/x%2Fy%3Fz/")));
}

namespace {
struct Record {
    QString description;
    int count = 0;
    friend bool operator==(const Record &, const Record &) = default;
};
} // namespace

TEST(CopyAndUpdate, TheCopyCarriesTheChangeAndTheOriginalKeepsItsValues) {
    const Record original{QStringLiteral("old"), 1};
    const Record changed = hv::updating(original, [](Record &r) { r.description = QStringLiteral("new"); });
    EXPECT_EQ(original.description, QStringLiteral("old"));
    EXPECT_EQ(changed, (Record{QStringLiteral("new"), 1}));
    EXPECT_EQ(hv::updating(original, &Record::count, 1), original);
    EXPECT_EQ(hv::updating(original, &Record::count, 5).count, 5);
    EXPECT_EQ(hv::updating(original, [](Record &) {}), original);
}

// A front end that is refused stops the start; the build's is never put in its place.
TEST(ServerConfiguration, ARefusedFrontEndFromTheEnvironmentIsAStartErrorNamingIt) {
    const struct {
        const char *given;
        std::optional<QString> frontend;
    } cases[] = {
        {nullptr, QString::fromUtf8(hv::BuildInfo::frontendUrl)},
        {"https://app.example.com/", QStringLiteral("https://app.example.com")},
        {"http://app.example.com", std::nullopt},
        {"app.example.com", std::nullopt},
    };
    for (const auto &c : cases) {
        if (c.given) {
            qputenv("HOURVANE_FRONTEND_URL", c.given);
        } else {
            qunsetenv("HOURVANE_FRONTEND_URL");
        }
        const auto configuration = ServerConfigurationManager::configuration();
        const auto frontend = ServerConfigurationManager::frontendURL(configuration);
        const std::optional<QString> error = ServerConfigurationManager::startError(configuration);
        if (c.frontend) {
            EXPECT_EQ(frontend, (std::variant<QString, QString>(std::in_place_index<0>, *c.frontend))) << c.given;
            EXPECT_EQ(error, std::nullopt) << c.given;
        } else {
            EXPECT_EQ(frontend.index(), 1u) << c.given;
            ASSERT_TRUE(error) << c.given;
            EXPECT_EQ(*error, QStringLiteral("HOURVANE_FRONTEND_URL \"%1\" is refused: give an https address, or a "
                                             "plain http one on this machine")
                                  .arg(QString::fromLatin1(c.given)));
        }
    }
    qunsetenv("HOURVANE_FRONTEND_URL");
}

TEST(ServerConfiguration, AFrontEndFromTheEnvironmentIsHttpsOrPlainHttpOnThisMachine) {
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {"https://app.example.com", QStringLiteral("https://app.example.com")},
        {"https://app.example.com/", QStringLiteral("https://app.example.com")},
        {"http://127.0.0.1:8123", QStringLiteral("http://127.0.0.1:8123")},
        {"http://localhost:8123/", QStringLiteral("http://localhost:8123")},
        {"http://[::1]:8123", QStringLiteral("http://[::1]:8123")},
        {"http://app.example.com", std::nullopt},
        {"http://127.0.0.1.example.com", std::nullopt},
        {"ftp://127.0.0.1", std::nullopt},
        {"127.0.0.1:8123", std::nullopt},
        {"not a url", std::nullopt},
    };
    for (const auto &[value, expected] : cases) {
        EXPECT_EQ(ServerConfigurationManager::frontendOverride(QString::fromLatin1(value)), expected) << value;
    }
}
