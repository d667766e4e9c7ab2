/*
 * Checks how AppVersioning turns the running version, a minimum version and the store's answer
 * into an update type, and what handle() then does with that type. The fixture replaces the store,
 * the alerts and the stored settings with ones of its own, so a test sets the inputs, runs check()
 * or passes an outcome straight to handle(), and reads the recorded alerts and counters. Tests
 * that expect a prompt call settle() before they look at the alerts.
 */
#include "ShellTestSupport.h"

#include "ExtensionsAndHelpers/Clock.h"
#include "Scenes/Shell/AppVersioning.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace hv::test {
namespace {

// The store's answer, as the test sets it; counts the lookups.
class FakeLookup final : public AppStoreLookup {
public:
    // Without a value the store gave no answer at all, which is a different case from an answer
    // that cannot be read, such as "not json".
    std::optional<QByteArray> body;
    int lookups = 0;
    // Finishes without waiting for anything and returns a copy, so the same body serves later
    // lookups until a test changes it.
    QCoro::Task<std::optional<QByteArray>> lookup(QString) override {
        ++lookups;
        co_return body;
    }
};

// Takes the addresses handed to the browser.
class Browser : public QObject {
    Q_OBJECT
public:
    // While this object lives, https addresses given to QDesktopServices::openUrl() arrive at
    // open(). Qt finds the slot by the name given here, so the two must be renamed together.
    Browser() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// Builds the smallest answer with a version in it: for "2.0.0", an object whose "results" array
// holds one object with that "version".
QByteArray storeAnswer(const QString &version) {
    return QJsonDocument(QJsonObject{{"results", QJsonArray{QJsonObject{{"version", version}}}}}).toJson();
}

class VersionCheck : public ::testing::Test {
protected:
    VersionCheck() {
        versioning.setLookup(lookup);
        AlertService::shared().setPresenter(&alerts);
    }
    // The alert service is shared and outlives the fixture, so it must let go of the presenter
    // before alerts is destroyed.
    ~VersionCheck() override { AlertService::shared().setPresenter(nullptr); }

    // The outer optional is filled when the coroutine ends, which waitFor() waits for; the inner
    // one is the outcome itself, empty when the versions or the answer allow no verdict.
    std::optional<AppVersioning::UpdateType> check() {
        std::optional<std::optional<AppVersioning::UpdateType>> result;
        QCoro::waitFor(resultInto(versioning.fetchUpdateType(), result));
        return *result;
    }

    QTemporaryDir home;
    // Declared after home because it needs the directory's path, and therefore destroyed before
    // the directory is removed.
    UserDefaults defaults{home.filePath(QStringLiteral("defaults.cbor"))};
    QString minimum;
    std::shared_ptr<FakeLookup> lookup = std::make_shared<FakeLookup>();
    // The minimum is read through the lambda, so a test can change it after construction and the
    // next check sees the new value.
    AppVersioning versioning{[this] { return minimum; }, GlobalSettings::AppType::AppStore, defaults};
    AnsweringAlerts alerts;
};

TEST_F(VersionCheck, TheOutcomeOfTheRunningAndTheStoreVersion) {
    using U = AppVersioning::UpdateType;
    struct Row {
        QString running;
        std::optional<QByteArray> body;
        std::optional<U> outcome;
        // The date is cleared before each row's check, so true means that the check itself set
        // one.
        bool keepsNeglectedDate;
    };
    // Version parts compare as numbers: 2.0.10 is newer than 2.0.5, though as text it would sort
    // before it. Versions with different numbers of parts, such as 2.0.5 and 2.0, give no outcome
    // and leave no date, whereas a missing or unreadable answer gives no outcome but does leave
    // one.
    const QList<Row> rows{
        {"1.9.9", storeAnswer("2.0.0"), U::desirable, true},
        {"2.0.5", storeAnswer("2.0.10"), U::desirable, true},
        {"2.1.0", storeAnswer("2.0.5"), U::notNeeded, false},
        {"2.0.5", storeAnswer("2.0.5"), U::notNeeded, false},
        {"2.0.5", storeAnswer("2.0"), std::nullopt, false},
        {"24.0.0.1", storeAnswer("24.0.1"), std::nullopt, false},
        {"2.0.5", QJsonDocument(QJsonObject{{"results", QJsonArray()}}).toJson(), std::nullopt, true},
        {"2.0.5", QByteArray("{\"results\":[{\"name\":\"x\"}]}"), std::nullopt, true},
        {"2.0.5", QByteArray("not json"), std::nullopt, true},
        {"2.0.5", std::nullopt, std::nullopt, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.running.toStdString() + " / " + row.body.value_or("(no answer)").toStdString());
        versioning.setUpdateNeglectedDate(std::nullopt);
        versioning.setVersion(row.running);
        lookup->body = row.body;
        EXPECT_EQ(check(), row.outcome);
        EXPECT_EQ(versioning.updateNeglectedDate().has_value(), row.keepsNeglectedDate);
    }
}

TEST_F(VersionCheck, BelowTheMinimumIsCriticalWithoutALookup) {
    versioning.setVersion("1.9.0");
    // Again a comparison by number: 9 is below 10, while as text "1.9.0" would come after
    // "1.10.0".
    minimum = "1.10.0";
    EXPECT_EQ(check(), AppVersioning::UpdateType::critical);
    EXPECT_EQ(lookup->lookups, 0);
    versioning.handle(AppVersioning::UpdateType::critical);
    // Handled twice to show that a critical update prompts each time and leaves the counter at 0,
    // unlike the spaced prompts of a desirable one.
    versioning.handle(AppVersioning::UpdateType::critical);
    settle();
    ASSERT_EQ(alerts.alerts.size(), 2);
    EXPECT_EQ(alerts.alerts[0].title, QStringLiteral("Update available"));
    EXPECT_EQ(alerts.alerts[0].buttonTitles, QStringList{"Update"});
    EXPECT_EQ(versioning.appUpdateCounter(), 0);

    minimum = "";
    lookup->body = storeAnswer("1.9.0");
    EXPECT_EQ(check(), AppVersioning::UpdateType::notNeeded);
}

// Prompts at the 10th, 30th, 50th, 70th and 100th desirable outcome, never after, until one that needs none.
TEST_F(VersionCheck, ADesirableUpdatePromptsSpacedOut) {
    int updates = 0;
    // With an updater set, pressing Update calls it, so the presses can be counted.
    versioning.setUpdater([&updates] { ++updates; });
    QList<int> promptedAt;
    for (int check = 1; check <= 120; ++check) {
        versioning.handle(AppVersioning::UpdateType::desirable);
        // Lets a prompt from this round appear and be answered before the next, so that a growing
        // alert count belongs to the current check.
        settle(0);
        if (alerts.alerts.size() > promptedAt.size()) {
            promptedAt.append(check);
        }
    }
    EXPECT_EQ(promptedAt, (QList<int>{10, 30, 50, 70, 100}));
    EXPECT_EQ(alerts.alerts[0].buttonTitles, (QStringList{"Update", "Cancel"}));
    EXPECT_EQ(updates, 5); // the first button was pressed each time
    versioning.handle(AppVersioning::UpdateType::notNeeded);
    EXPECT_EQ(versioning.appUpdateCounter(), 0);
    versioning.handle(std::nullopt);
    EXPECT_EQ(versioning.appUpdateCounter(), 0);
}

TEST_F(VersionCheck, TheNeglectedDaysAreWholeDaysAlsoAcrossAYear) {
    EXPECT_FALSE(versioning.updateNeglectedDays());
    const QDateTime now = Clock::now();
    versioning.setUpdateNeglectedDate(now.addYears(-1).addDays(-3));
    // A year and three days is 368 or 369 days depending on a leap day, so the expected number is
    // worked out from the dates.
    EXPECT_EQ(versioning.updateNeglectedDays(), int(now.addYears(-1).addDays(-3).daysTo(now)));
    // One hour short of 18 days ago, that is 17 days and 23 hours: the unfinished day does not
    // count, although 18 calendar dates may have passed.
    versioning.setUpdateNeglectedDate(now.addDays(-18).addSecs(3600));
    EXPECT_EQ(versioning.updateNeglectedDays(), 17);
}

// Below the minimum the update is critical, and the prompt's "Update", like the banner's "Update now", opens the
// product's download page.
TEST_F(VersionCheck, TheUpdateOpensTheDownloadPage) {
    // Has to exist before the prompt is answered, or the address would go to the desktop's real
    // browser.
    Browser browser;
    versioning.setVersion("1.9.0");
    minimum = "1.10.0";
    versioning.handle(AppVersioning::UpdateType::critical);
    settle();
    ASSERT_EQ(alerts.alerts.size(), 1);
    ASSERT_EQ(browser.opened.size(), 1) << "answered with its one button, Update";
    EXPECT_EQ(browser.opened.first(), QUrl(QString::fromLatin1(AppVersioning::downloadPageAddress)));
    // This edition opens the page as well, here by a direct call to updateApp() with no prompt
    // before it.
    AppVersioning standalone([] { return QString(); }, GlobalSettings::AppType::Standalone, defaults);
    standalone.updateApp();
    EXPECT_EQ(browser.opened.size(), 2);
}

TEST_F(VersionCheck, TheStandaloneEditionChecksNothing) {
    // The high minimum and the counting lookup would make a check that did run show up as an
    // alert, a lookup or a date.
    AppVersioning standalone([] { return QStringLiteral("99.0.0"); }, GlobalSettings::AppType::Standalone, defaults);
    standalone.setLookup(lookup);
    QObject context;
    standalone.checkForAppUpdate(&context);
    settle();
    EXPECT_EQ(lookup->lookups, 0);
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_FALSE(standalone.updateNeglectedDate());
}

} // namespace
} // namespace hv::test

#include "VersionCheckTests.moc"
