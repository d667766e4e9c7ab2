/*
 * Checks that the provider answers questions about the session from the user, workspace and local
 * preferences in force at the moment of the call. The tests publish a changed user or workspace
 * through the setters and read the answer back, so a value kept from before would show as a
 * mismatch. The last test ties a locally kept choice to the id of the current workspace.
 */
#include "support/DataProviderFixture.h"

#include "ExtensionsAndHelpers/ModuleSwitches.h"

namespace hv::test {
namespace {

class SessionSettings : public DataProviderTest {
protected:
    void setUserTimeZone(const QString &identifier) {
        // The whole user is copied, changed and published again, so the other settings stay as
        // they were.
        User user = provider->user();
        user.settings.timeZone = identifier;
        provider->setUser(user);
    }
};

TEST_F(SessionSettings, TheTimeZoneFallsBackToTheSystemsForUnknownIdentifiers) {
    setUserTimeZone(QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(provider->timeZone().id(), QByteArray("Asia/Tokyo"));
    // A null identifier and a name no zone has both end at the system's zone. Tokyo was set just
    // before, so a lookup that kept the last good zone would be noticed.
    for (const QString &identifier : {QString(), QStringLiteral("Mars/Olympus_Mons")}) {
        setUserTimeZone(identifier);
        EXPECT_EQ(provider->timeZone(), QTimeZone::systemTimeZone()) << identifier.toStdString();
    }
}

TEST_F(SessionSettings, UserAndWorkspaceValuesAreReadAtEachCall) {
    User user = provider->user();
    user.settings.groupSimilarEntriesDisabled = false;
    user.settings.weekStart = DayOfTheWeek::monday;
    user.settings.timeFormat = TimeFormat::hour12;
    provider->setUser(user);
    EXPECT_TRUE(provider->groupSimilarEntries());
    EXPECT_EQ(provider->weekStart(), DayOfTheWeek::monday);
    EXPECT_EQ(provider->timeFormat(), TimeFormat::hour12);

    Workspace other = provider->workspace();
    other.id = QStringLiteral("w2");
    other.settings.durationFormat = DurationFormat::decimal;
    other.settings.numberFormat = NumberFormat::spaceComma;
    other.settings.timeViewMode = TimeViewMode::aggregatedTimeView;
    provider->setWorkspace(other);
    EXPECT_EQ(provider->durationFormat(), DurationFormat::decimal);
    EXPECT_EQ(provider->numberFormat(), NumberFormat::spaceComma);
    EXPECT_EQ(provider->timeViewMode(), TimeViewMode::aggregatedTimeView);
    EXPECT_TRUE(provider->isAggregatedTimeView());

    // The workspace still asks for the aggregated view here; the switch alone turns the answer to
    // false. It is set back because it outlives this test.
    timeViewModeEnabled = false;
    EXPECT_FALSE(provider->isAggregatedTimeView());
    timeViewModeEnabled = true;
}

TEST_F(SessionSettings, TheDefaultProjectChoiceBelongsToOneWorkspace) {
    using DefaultProject = WorkspaceLocalPreferences::DefaultProject;
    EXPECT_EQ(provider->defaultProjectPreference(), DefaultProject::none());
    provider->setDefaultProjectPreference(DefaultProject::specific(QStringLiteral("p1")));
    EXPECT_EQ(provider->defaultProjectPreference(), DefaultProject::specific(QStringLiteral("p1")));

    Workspace other = provider->workspace();
    other.id = QStringLiteral("w2");
    provider->setWorkspace(other);
    EXPECT_EQ(provider->defaultProjectPreference(), DefaultProject::none());
    EXPECT_EQ(defaults->stringForKey(QString::fromLatin1(DataProvider::workspaceIdKey)), QStringLiteral("w2"));
}

} // namespace
} // namespace hv::test
