#pragma once

#include "Data/TimeEntryFixture.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/Shell/MainScreen.h"
#include "Scenes/Shell/ShellTestSupport.h"
#include "Scenes/TimeTracker/TimeTrackerStore.h"
#include "Scenes/TimeTracker/TimeTrackerView.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/SnackbarManager.h"
#include "Services/RunningTimeEntryManager.h"

#include <QDate>
#include <QStringList>
#include <QTest>
#include <QTime>
#include <QVBoxLayout>

#include <memory>

namespace hv::test {

// The main screen's store over a provider of the stand-in service, with the real running-entry manager and
// alerts answered without a person; the entries are stored and served as the test needs.
class MainScreenTest : public TimeEntryTest {
protected:
    void SetUp() override {
        TimeEntryTest::SetUp();
        AlertService::shared().setPresenter(&alerts);
        shared = std::shared_ptr<DataProvider>(std::move(provider));
        User user = shared->user();
        user.settings.groupSimilarEntriesDisabled = false;
        shared->setUser(user);
        (void)runningTimeEntryManager(*shared);
        screen = std::make_unique<TimeTrackerStore>(shared, mainScreenParts().makeTimerBarStore(*shared));
    }

    void TearDown() override {
        spinFor(30);
        screen.reset();
        // Work still on its way may hold the session past the screen (an answer of a loaded machine's service comes
        // late). Ended, the session stops that work at its next step, before the defaults and the service of this
        // fixture go, as a sign-out stops it in the program.
        if (shared) {
            shared->endSession();
        }
        const std::weak_ptr<DataProvider> left = shared;
        shared.reset();
        EXPECT_TRUE(spinUntil([&] { return left.expired(); })) << "the session outlived its screen";
        AlertService::shared().setPresenter(nullptr);
        TimeEntryTest::TearDown();
    }

    // What every screen needs, the timer bar's store and the rows' delegate, as the program makes them; a test
    // adds the parts it looks at.
    static TimeTrackerViewParts requiredParts() {
        TimeTrackerViewParts standard = mainScreenParts();
        TimeTrackerViewParts parts;
        parts.makeTimerBarStore = std::move(standard.makeTimerBarStore);
        parts.makeRowDelegate = std::move(standard.makeRowDelegate);
        return parts;
    }

    CoreDataDBAdapter &localStore() { return shared->dbAdapter(); }
    RunningTimeEntryManager &manager() { return runningTimeEntryManager(*shared); }

    // A finished half-hour entry, `hoursAgo` before now.
    static TimeEntry finished(const QString &id, int hoursAgo, const QString &description = QStringLiteral("Work")) {
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-qint64(hoursAgo) * 3600);
        return entry(id, start, start.addSecs(1800), description);
    }

    // `count` finished entries an hour apart, the newest an hour ago, each described apart from the others; in
    // the store and, with `served`, on the service too.
    QList<TimeEntry> storeEntries(int count, bool served = false, const QString &prefix = QStringLiteral("e")) {
        QList<TimeEntry> made;
        for (int i = 0; i < count; ++i) {
            made.append(finished(prefix + QString::number(i), i + 1, QStringLiteral("Task %1").arg(i)));
            if (served) {
                addServiceEntry(made.last());
            }
        }
        localStore().add(made);
        return made;
    }

    // Waits until the screen's work has ended.
    void settle() {
        spinFor(20);
        ASSERT_TRUE(spinUntil([&] { return !screen->isLoading() && !screen->timerBarStore().isDisabled(); }));
        spinFor(20);
    }

    // The screen in a window of its own in the application's theme, 440 by 720 points, shown.
    TimeTrackerView *showInWindow(QWidget &window) {
        controlTheme::follow(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *view = new TimeTrackerView(shared, mainScreenParts(), &window);
        layout->addWidget(view);
        window.resize(440, 720);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return view;
    }

    // The provider's short messages go to the window's snackbar, as the application shows them.
    void showSnackbars() {
        shared->services().showSnackbar = [](const QString &message, double,
                                             std::optional<DataProvider::SnackbarButton> button) {
            if (button) {
                Snackbar::show(message, Snackbar::Duration::long_, Snackbar::Button{button->title, button->action});
            } else {
                Snackbar::show(message);
            }
        };
    }

    // Twenty days of entries in two projects, four a day, two of them alike.
    void seedWeeks() {
        const auto project = [](const char *id, const char *name, const char *color) {
            Project made;
            made.id = QString::fromLatin1(id);
            made.name = QString::fromLatin1(name);
            made.color = QString::fromLatin1(color);
            made.badgeColor = colorFromHex(*made.color);
            made.workspaceId = QStringLiteral("w1");
            return made;
        };
        const Project design = project("p-design", "Website redesign", "#03A9F4");
        const Project support = project("p-support", "Customer support", "#8BC34A");
        const QStringList tasks{QStringLiteral("Landing page layout"), QStringLiteral("Answer tickets"),
                                QStringLiteral("Weekly planning"), QStringLiteral("Code review")};
        QList<TimeEntry> entries;
        const QDate today = QDate::currentDate();
        for (int day = 0; day < 20; ++day) {
            for (int slot = 0; slot < 3; ++slot) {
                const QDateTime start = QDateTime(today.addDays(-day), QTime(9 + slot * 2, 0)).toUTC();
                TimeEntry made = entry(QStringLiteral("d%1s%2").arg(day).arg(slot), start,
                                       start.addSecs(3600 + slot * 900), tasks[(day + slot) % 4]);
                const Project &project = (day + slot) % 2 ? support : design;
                made.project = project;
                made.projectId = project.id;
                entries.append(made);
            }
            // A similar one, to make a group of two.
            const QDateTime start = QDateTime(today.addDays(-day), QTime(16, 0)).toUTC();
            TimeEntry again = entries[entries.size() - 3];
            again.id = QStringLiteral("d%1again").arg(day);
            again.start = start;
            again.end = start.addSecs(1800);
            entries.append(again);
        }
        localStore().add(entries);
    }

    int listedCount() const { return listedCount(*screen); }
    static int listedCount(const TimeTrackerStore &store) {
        int count = 0;
        for (const auto &period : store.periods()) {
            count += int(period.entries().size());
        }
        return count;
    }

    QStringList alertTitles() const {
        QStringList titles;
        for (const Alert &alert : alerts.alerts) {
            titles.append(alert.title);
        }
        return titles;
    }

    QString pagePath() const {
        return QStringLiteral("/api/v1/workspaces/w1/timeEntries/user/%1/full").arg(StandInService::userId);
    }

    AnsweringAlerts alerts;
    std::shared_ptr<DataProvider> shared;
    std::unique_ptr<TimeTrackerStore> screen;
};

} // namespace hv::test
