/*
 * Gives the tracker's window tests a fixture that runs the real view, store and tracker against
 * replaceable platform readers, a settable clock and recorded alerts and usage events. A test adds
 * items, calls open(), acts through the click helpers and then reads the tables, the store's
 * selection or the events. The replacements are members of the fixture but are registered through
 * static setters, so SetUp and TearDown must stay mirror images of each other. The view works on
 * the provider, and must go before it.
 */
#pragma once

#include "../RecordingAlerts.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Models/DurationFormat.h"
#include "Platform/AccessibilityTrust.h"
#include "Platform/ApplicationScripts.h"
#include "Platform/FrontWindowReader.h"
#include "Platform/InputActivityMonitor.h"
#include "Scenes/Autotracker/AutotrackerEntryActions.h"
#include "Scenes/Autotracker/AutotrackerStore.h"
#include "Scenes/Autotracker/AutotrackerTablesPane.h"
#include "Scenes/Autotracker/AutotrackerTimelineView.h"
#include "Scenes/Autotracker/AutotrackerToolbar.h"
#include "Scenes/Autotracker/AutotrackerView.h"
#include "Scenes/_Components/ControlsTestSupport.h"
#include "Services/AutotrackerManager.h"
#include "Storage/CoreDataDBAdapter.h"
#include "support/CoroutineTest.h"
#include "support/DataProviderFixture.h"
#include "support/ScopedEnvironment.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

#include <memory>

namespace hv::test {

// The tracker's window over a provider with a real store and tracker, the test's clock at 10:00 on
// 20 June 2026 in Berlin, and the provider's usage events recorded.
class AutotrackerWindowTest : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        // The zone and the replacements come before the tracker is made, so that it meets them
        // from its first call.
        computerZone.emplace("Europe/Berlin");
        FrontWindowReader::setInstance(&reader);
        ApplicationScripts::setInstance(&scripts);
        InputActivityMonitor::setInstance(&input);
        AccessibilityTrust::setInstance(&trust);
        // The clock reads the member at each call, so a test moves time simply by assigning to
        // now.
        Clock::setSource([this] { return now; });
        provider->setUsageEventSink(&sink);
        // Must be set before autotrackerManager() is asked for below, so that the tracker is built
        // on the test's own defaults.
        provider->services().makeAutotrackerManager = [this](DataProvider &owner) {
            return std::make_shared<AutotrackerManager>(&owner, *defaults);
        };
        tracker = provider->autotrackerManager();
        AlertService::shared().setPresenter(&alerts);
    }

    void TearDown() override {
        // The view goes first because it was set up on the provider, then the provider with its
        // tracker, and only then the clock and the readers they may still use while being
        // destroyed. The static pointers are cleared last, before the members they point to die.
        view.reset();
        AlertService::shared().setPresenter(nullptr);
        provider.reset();
        Clock::reset();
        AccessibilityTrust::setInstance(nullptr);
        InputActivityMonitor::setInstance(nullptr);
        ApplicationScripts::setInstance(nullptr);
        FrontWindowReader::setInstance(nullptr);
        computerZone.reset();
        DataProviderTest::TearDown();
    }

    // A finished item of the day of `now` (or of another), from hh:mm for the seconds given.
    AutotrackerItem add(const QString &name, const QString &description, int hour, int minute, double seconds,
                        double idle = 0, const QString &url = {}, bool added = false, QDate day = {}) {
        // The default day is the Berlin date of the clock, not the UTC one: at 23:30 UTC on 20
        // June it is already the 21st in Berlin.
        if (!day.isValid()) {
            day = now.toTimeZone(QTimeZone("Europe/Berlin")).date();
        }
        // Hours and minutes are Berlin time and are stored as UTC: 9:00 on 20 June becomes 07:00
        // UTC, and 600 seconds end it at 07:10.
        const QDateTime start = QDateTime(day, QTime(hour, minute), QTimeZone("Europe/Berlin")).toUTC();
        AutotrackerItem item = AutotrackerItem::make(name, name, description, url, start,
                                                     start.addMSecs(qint64(seconds * 1000)), "#3F51B5", idle, {});
        // The id is built from name, description and start, such as
        // "MailInbox2026-06-20T07:00:00.000Z", so tests can foresee it. Two items alike in all
        // three would share one id.
        item.itemId = name + description + start.toString(Qt::ISODateWithMs);
        item.timeEntryAdded = added;
        provider->dbAdapter().add(item);
        return item;
    }

    // The usual day: Mail twice (Inbox 10 min, Drafts 5 min), Xcode 5 min.
    void addDay() {
        add("Mail", "Inbox", 9, 0, 600);
        add("Mail", "Drafts", 9, 20, 300);
        add("Xcode", "main.cpp", 9, 30, 300, 60, "file:///main.cpp");
    }

    AutotrackerView &open(QSize size = {1080, 620}) {
        // The new view is built before an earlier one is destroyed, so a test that reopens the
        // window calls view.reset() first if the two must not overlap.
        view = std::make_unique<AutotrackerView>();
        view->setup(*provider);
        view->resize(size);
        view->show();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method has to
        // return the view.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return *view;
    }

    // The boxes of the timeline answer the pointer in the active window only.
    void activate() {
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    QString duration(double seconds) const {
        // Uses the provider's current formats, so expected texts follow the account's settings.
        return format(provider->durationFormat(), seconds, provider->numberFormat());
    }

    // Reads the model rather than the painted cells, top row first, so rows scrolled out of sight
    // are included. Data that has no text form comes back as an empty string.
    QStringList column(AutotrackerTableView *table, int column, int role = Qt::DisplayRole) const {
        QStringList texts;
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            texts << table->model()->index(row, column).data(role).toString();
        }
        return texts;
    }
    QStringList names() const { return column(view->tables().itemsTableView(), 1); }
    QStringList groupNames() const { return column(view->tables().groupTableView(), 1); }

    QRect cellRect(AutotrackerTableView *table, int row, int column) const {
        // The rectangle is in viewport coordinates, which is why the clicks below go to viewport()
        // and not to the table. Nothing scrolls here, so the row must be in view to be hit.
        return table->visualRect(table->model()->index(row, column));
    }
    void clickRow(AutotrackerTableView *table, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Aims at column 1, clear of the checkbox in column 0; the modifiers allow Ctrl or Shift
        // clicks.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, cellRect(table, row, 1).center());
    }
    void clickCheckbox(AutotrackerTableView *table, int row) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellRect(table, row, 0).center());
    }
    void clickHeaderCheckbox(AutotrackerTableView *table) {
        QTest::mouseClick(table->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->customHeader()->checkboxRect().center());
    }
    void clickHeader(AutotrackerTableView *table, int column) {
        QHeaderView *header = table->horizontalHeader();
        // The middle of the section, with sideways scrolling already counted in: a section that
        // starts at 40 and is 200 wide is clicked at 140.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // Rows selected in the table itself, while the next two methods read the selection kept by the
    // store.
    std::set<int> selectedRows(AutotrackerTableView *table) const { return table->selectedRowIndexes(); }
    int selectedCount() const {
        int count = 0;
        // Adds up the items of each group: two under one and one under another give 3.
        for (const auto &group : view->store().groupToSelectedItemsMap()) {
            count += int(group.size());
        }
        return count;
    }
    QStringList selectedIds() const {
        QStringList ids;
        for (const auto &group : view->store().groupToSelectedItemsMap()) {
            ids << group.keys();
        }
        // Sorted so that comparisons do not depend on the order of the groups or their keys.
        ids.sort();
        return ids;
    }
    // Descriptions in the order recorded, repeats included, so a test can count how often an event
    // was sent.
    QStringList events() const {
        QStringList descriptions;
        for (const auto &[event, session] : sink.events) {
            descriptions << event.description;
        }
        return descriptions;
    }

    QDateTime now = QDateTime(QDate(2026, 6, 20), QTime(10, 0), QTimeZone("Europe/Berlin")).toUTC();
    // Optional so that the zone can begin in SetUp and end in TearDown, not with the fixture
    // object.
    std::optional<ScopedTimeZone> computerZone;
    ManualFrontWindowReader reader;
    ManualApplicationScripts scripts;
    ManualInputActivityMonitor input;
    ManualAccessibilityTrust trust{true};
    AnsweringAlerts alerts;
    // Borrowed from the provider, and not to be used once TearDown has reset it.
    AutotrackerManager *tracker = nullptr;
    // Null until open(), which the helpers that read or click the window rely on.
    std::unique_ptr<AutotrackerView> view;
};

} // namespace hv::test
