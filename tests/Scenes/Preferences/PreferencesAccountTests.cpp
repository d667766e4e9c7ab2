/*
 * Checks the Account tab from the user's side: what it loads when first shown, what each control
 * sends, and what it shows when the service refuses or cannot be reached. The tests act on the
 * widgets, let the store finish with settle(), and then compare the recorded requests, the
 * provider's stored user and the controls. Several run a table of cases with a new tab for each
 * row, and so delete the old tab and reset its pointer. The tests at the end need no tab and check
 * the picture, the web addresses and the list of zones.
 */
#include "PreferencesAccountTestSupport.h"

#include "Scenes/AccessibleTreeSupport.h"

#include "Scenes/Preferences/Account/AccountProfilePicture.h"
#include "Scenes/Preferences/Account/AccountWebPages.h"
#include "Scenes/Preferences/Account/TimeFieldWidth.h"
#include "Scenes/_Components/AccessibleControls.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QUrlQuery>
#include <QWheelEvent>

namespace hv::test {
namespace {

using AccountTab = AccountTabTest;

QJsonObject settingsOf(const RecordedRequest &request) {
    // A body without settings gives an empty object, so a wrong request shows up as a failed
    // comparison and not as a crash.
    return request.jsonBody().value(QStringLiteral("settings")).toObject();
}

TEST_F(AccountTab, FirstAppearanceOnlineLoadsBothRecordsAndOfflineOnlyTheStoredUser) {
    setServiceSetting("timeFormat", QStringLiteral("HOUR12"));
    setServiceSetting("myStartOfDay", QStringLiteral("08:30"));
    makeTab();
    EXPECT_EQ(userReads().size(), 2) << "the user and the full record";
    ASSERT_TRUE(tab->store().fullUser());
    EXPECT_EQ(tab->nameLabel()->text(), QString::fromLatin1(StandInService::userName));
    EXPECT_EQ(tab->emailLabel()->text(), QString::fromLatin1(StandInService::userEmail));
    EXPECT_FALSE(tab->store().use24HourClock());
    EXPECT_EQ(tab->dayStartField()->text(), "08:30 AM");
    EXPECT_EQ(tab->store().selectedTimeZoneItem().id, "Europe/Berlin");
    EXPECT_TRUE(to(timeZonePath).isEmpty()) << "the stored zone is the system's";
    EXPECT_TRUE(alerts.alerts.isEmpty());
    // The pointer is reset along with the deletion, because TearDown() deletes whatever it still
    // points to.
    delete tab;
    tab = nullptr;

    // Offline the stored user decides, and the full record is not asked for.
    setServiceSetting("timeFormat", QStringLiteral("HOUR24"));
    // The service now holds other values than the stored user. Seeing 08:30 AM and the 12-hour
    // clock further down therefore proves that they came from the store and not from the service.
    setServiceSetting("myStartOfDay", QStringLiteral("07:15"));
    service.clearRequests();
    setReachable(false);
    makeTab();
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_FALSE(tab->store().fullUser());
    EXPECT_FALSE(tab->store().use24HourClock());
    EXPECT_EQ(tab->dayStartField()->text(), "08:30 AM");
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(AccountTab, EachSettingSendsTheWholeRecordWithOnlyItsFieldChanged) {
    setServiceSetting("weekStart", QStringLiteral("SUNDAY"));
    makeTab();
    const QJsonObject loaded = tab->store().fullUser()->toJson();
    // The order of the rows matters. Each change builds on the one before, and the clock is back
    // in its 24-hour form before "10:45" is typed.
    const struct {
        const char *name;
        std::function<void()> change;
        const char *key;
        const char *sent;
    } changes[] = {
        {"date format", [this] { choose(tab->dateFormatPicker(), QStringLiteral("DD.MM.YYYY")); }, "dateFormat",
         "DD.MM.YYYY"},
        {"24-hour clock off", [this] { tab->use24HourClockRow()->toggle()->click(); }, "timeFormat", "HOUR12"},
        {"24-hour clock on", [this] { tab->use24HourClockRow()->toggle()->click(); }, "timeFormat", "HOUR24"},
        {"day start", [this] { typeDayStart(QStringLiteral("10:45")); }, "myStartOfDay", "10:45"},
    };
    // Grows with each row: the save for the clock has to carry the date format saved just before
    // it, so a save built from the record as first loaded would fail here.
    QJsonObject expected = loaded;
    for (const auto &change : changes) {
        SCOPED_TRACE(change.name);
        const qsizetype before = to(settingsPath).size();
        const int reloadsBefore = reloads;
        change.change();
        settle();
        ASSERT_EQ(to(settingsPath).size(), before + 1);
        // A nested JSON object is handed out as a copy, so it is taken out, changed and put back.
        QJsonObject settings = expected.value(QStringLiteral("settings")).toObject();
        settings.insert(QString::fromLatin1(change.key), QString::fromLatin1(change.sent));
        expected.insert(QStringLiteral("settings"), settings);
        const RecordedRequest put = to(settingsPath).last();
        EXPECT_EQ(put.method, "PUT");
        EXPECT_EQ(put.jsonBody(), expected);
        EXPECT_EQ(reloads, reloadsBefore + 1);
    }
    EXPECT_EQ(provider->user().settings.myStartOfDay, "10:45");
    EXPECT_EQ(provider->dateFormat(), DateFormat::dd_mm_yyyy_period);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(AccountTab, DayStartIsShownInTheUsersClockAndSentInTwentyFourHourFormOnlyWhenChanged) {
    // A row without a sent value expects no request. "09:00 PM" goes out as 21:00, whereas "09:00
    // AM" equals the stored 09:00 and is not sent. Text that is not a time is dropped, and so is a
    // time left without Return.
    const struct {
        const char *name;
        const char *clock;
        const char *typed;
        bool submit;
        std::optional<const char *> sent;
    } cases[] = {
        {"12-hour evening", "HOUR12", "09:00 PM", true, "21:00"},
        {"12-hour unchanged", "HOUR12", "09:00 AM", true, std::nullopt},
        {"unreadable", "HOUR12", "half past", true, std::nullopt},
        {"left without Return", "HOUR24", "11:00", false, std::nullopt},
        {"24-hour", "HOUR24", "09:30", true, "09:30"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        setServiceSetting("timeFormat", QString::fromLatin1(row.clock));
        // Put back for each row, because the first one has saved 21:00 on the service.
        setServiceSetting("myStartOfDay", QStringLiteral("09:00"));
        service.clearRequests();
        makeTab();
        const bool twelve = QLatin1String(row.clock) == QLatin1String("HOUR12");
        // The field's width follows the clock, as the 12-hour form needs room for AM or PM.
        EXPECT_EQ(tab->dayStartField()->width(), timeFieldWidth(twelve ? TimeFormat::hour12 : TimeFormat::hour24));
        EXPECT_EQ(tab->dayStartField()->text(), twelve ? "09:00 AM" : "09:00");
        typeDayStart(QString::fromLatin1(row.typed), row.submit);
        settle();
        if (row.sent) {
            ASSERT_EQ(to(settingsPath).size(), 1);
            EXPECT_EQ(settingsOf(to(settingsPath).first()).value("myStartOfDay").toString(),
                      QString::fromLatin1(*row.sent));
        } else {
            EXPECT_TRUE(to(settingsPath).isEmpty());
        }
        delete tab;
        tab = nullptr;
    }
}

TEST_F(AccountTab, AChangeOfflineIsRefusedWithAnAlertAndTheControlShowsTheStoredValue) {
    makeTab();
    setReachable(false);
    choose(tab->dateFormatPicker(), QStringLiteral("YYYY-MM-DD"));
    tab->use24HourClockRow()->toggle()->click();
    settle();
    // Each of the two changes is refused with an alert of its own.
    waitForAlerts(2);
    EXPECT_EQ(tab->dateFormatPicker()->currentText(), "MM/DD/YYYY");
    EXPECT_EQ(tab->store().dateFormat(), DateFormat::mm_dd_yyyy_slash);
    EXPECT_TRUE(tab->use24HourClockRow()->toggle()->isChecked());
    EXPECT_TRUE(to(settingsPath).isEmpty());
}

TEST_F(AccountTab, ARefusedSaveShowsOneAlertAndPutsAllThreeControlsBack) {
    makeTab();
    service.on("PUT", QString::fromLatin1(settingsPath),
               Answer::error(400, std::nullopt, QStringLiteral("Not allowed")));
    // A day start typed but not submitted is part of what comes back.
    typeDayStart(QStringLiteral("11:30"), false);
    // Only this choice is sent. The day start typed before it is not part of the request, yet it
    // returns to 09:00 with the others.
    choose(tab->dateFormatPicker(), QStringLiteral("DD/MM/YYYY"));
    settle();
    waitForAlerts(1);
    EXPECT_EQ(tab->dateFormatPicker()->currentText(), "MM/DD/YYYY");
    EXPECT_TRUE(tab->use24HourClockRow()->toggle()->isChecked());
    EXPECT_EQ(tab->dayStartField()->text(), "09:00");
    // The reload is announced only after a save that succeeded.
    EXPECT_EQ(reloads, 0);
    EXPECT_FALSE(tab->store().isLoading());
}

// The record that failed to come at the first showing is loaded with the change, which then goes out.
TEST_F(AccountTab, AChangeBeforeTheFullRecordCameLoadsItAndSendsTheChange) {
    await(provider->fetchUser()); // the stored user of an earlier session
    service.clearRequests();
    setReachable(false);
    // Shown while offline, the tab has the stored user but no full record, and a save needs the
    // full record to build its request.
    makeTab();
    setReachable(true);
    tab->use24HourClockRow()->toggle()->click();
    settle();
    // The one read is the full record, fetched because the change needed it. The change made by
    // the user must survive that load and not be overwritten by what arrives.
    EXPECT_EQ(userReads().size(), 1);
    ASSERT_EQ(to(settingsPath).size(), 1);
    EXPECT_EQ(settingsOf(to(settingsPath).first()).value("timeFormat").toString(), "HOUR12");
    EXPECT_EQ(settingsOf(to(settingsPath).first()).value("weekStart").toString(), "MONDAY") << "the rest as loaded";
    EXPECT_EQ(provider->timeFormat(), TimeFormat::hour12);
    EXPECT_TRUE(alerts.alerts.isEmpty());

    // When the record cannot be had either, the user hears it and the control shows the stored value.
    delete tab;
    tab = nullptr;
    setReachable(false);
    makeTab();
    // The connection is back, but reading the record fails, so there is nothing complete to send.
    // The choice ends in one alert and no save.
    setReachable(true);
    service.clearRequests();
    service.on("GET", QString::fromLatin1(userPath), Answer::error(500, std::nullopt, QStringLiteral("Down")));
    choose(tab->dateFormatPicker(), QStringLiteral("DD-MM-YYYY"));
    settle();
    waitForAlerts(1);
    EXPECT_TRUE(to(settingsPath).isEmpty());
    EXPECT_EQ(tab->dateFormatPicker()->currentText(), "MM/DD/YYYY");
}

// A second save built while the first runs would send the record as it was before the first, reverting it.
TEST_F(AccountTab, WhileASaveRunsTheTabTakesNoInputKeyboardIncluded) {
    makeTab();
    // Refused late: the keys pressed meanwhile would each have built a save of their own.
    service.on("PUT", QString::fromLatin1(settingsPath),
               Answer::error(400, std::nullopt, QStringLiteral("Not allowed")).delayed(800));
    tab->dateFormatPicker()->setFocus();
    choose(tab->dateFormatPicker(), QStringLiteral("DD.MM.YYYY"));
    ASSERT_TRUE(tab->store().isLoading());
    EXPECT_TRUE(tab->loadingCover()->isLoading());
    // QTest hands these keys straight to the widgets, wherever the focus is, so each control has
    // to turn them down by itself.
    QTest::keyClick(tab->dateFormatPicker(), Qt::Key_Down);
    QTest::keyClick(tab->use24HourClockRow()->toggle(), Qt::Key_Space);
    QTest::keyClick(tab->dayStartField(), Qt::Key_1);
    QTest::keyClick(tab->dayStartField(), Qt::Key_Return);
    // The focus may have moved when the cover came up, so whichever widget holds it now gets a key
    // too.
    if (QWidget *focused = QApplication::focusWidget()) {
        QTest::keyClick(focused, Qt::Key_Down);
    }
    settle();
    // Only the first choice went out; none of the keys produced a request of its own.
    EXPECT_EQ(to(settingsPath).size(), 1);
    waitForAlerts(1);
    EXPECT_EQ(tab->dateFormatPicker()->currentText(), "MM/DD/YYYY");
    EXPECT_TRUE(tab->use24HourClockRow()->toggle()->isChecked());
    EXPECT_EQ(tab->dayStartField()->text(), "09:00");
    EXPECT_FALSE(tab->loadingCover()->isLoading());
    EXPECT_TRUE(tab->dateFormatPicker()->isEnabled());
}

// The loading cover lifts after a save: the control that was used keeps the keyboard, for the next change.
TEST_F(AccountTab, AfterASaveTheKeyboardIsBackOnTheControlThatWasUsed) {
    makeTab();
    // Qt reports a focus widget only for an active window, so the comparison at the end would mean
    // nothing without this.
    tab->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tab->window()));
    QAbstractButton *toggle = tab->use24HourClockRow()->toggle();
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    // The cover is already up when the key returns. This makes sure that the wait below really
    // sees it lift and does not pass because it never came.
    ASSERT_TRUE(tab->loadingCover()->isLoading());
    ASSERT_TRUE(spinUntil([&] { return !tab->loadingCover()->isLoading(); }));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), toggle)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
}

TEST_F(AccountTab, TheFirstAppearanceFollowsTheSystemZoneOnlyWhenAskedTo) {
    // The system is in New York while the service's user is in Berlin or in a zone that does not
    // exist, so following the system is visible as a request.
    const ScopedTimeZone newYork("America/New_York");
    // An unset switch counts as on, so New York is sent. Switched off, the stored Berlin stays. A
    // stored zone nobody knows shows the system's zone without sending it. The aggregated view
    // follows the system even with the switch off, and hides both rows.
    const struct {
        const char *name;
        std::optional<bool> automatic;
        bool aggregated;
        const char *stored;
        std::optional<const char *> sent;
        const char *selected;
        bool rowsShown, menuShown;
    } cases[] = {
        {"automatic by default", std::nullopt, false, "Europe/Berlin", "America/New_York", "America/New_York", true,
         false},
        {"chosen by hand", false, false, "Europe/Berlin", std::nullopt, "Europe/Berlin", true, true},
        {"unknown stored zone", false, false, "Mars/Olympus", std::nullopt, "America/New_York", true, true},
        {"aggregated view", false, true, "Europe/Berlin", "America/New_York", "America/New_York", false, false},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        // Clears the switch left by the row before; the first row depends on there being no stored
        // choice at all.
        forgetPreferences();
        if (row.automatic) {
            AppSharedData::setIsAutomaticTimeZoneEnabled(*row.automatic);
        }
        // Each row gets a provider of its own, named after the row without its spaces.
        provider = makeProvider(QString::fromLatin1(row.name).remove(u' '));
        setAggregated(row.aggregated);
        setServiceSetting("timeZone", QString::fromLatin1(row.stored));
        service.clearRequests();
        reloads = 0;
        makeTab();
        if (row.sent) {
            ASSERT_EQ(to(timeZonePath).size(), 1);
            EXPECT_EQ(to(timeZonePath).first().jsonBody().value("timezone").toString(), QString::fromLatin1(*row.sent));
            EXPECT_EQ(reloads, 1);
        } else {
            EXPECT_TRUE(to(timeZonePath).isEmpty());
        }
        EXPECT_EQ(tab->store().selectedTimeZoneItem().id, QString::fromLatin1(row.selected));
        // isHidden() tells whether the row itself was hidden, whatever the state of the widgets
        // around it.
        EXPECT_EQ(!tab->automaticTimeZoneRow()->isHidden(), row.rowsShown);
        EXPECT_EQ(!tab->timeZoneRow()->isHidden(), row.menuShown);
        EXPECT_TRUE(alerts.alerts.isEmpty());
        delete tab;
        tab = nullptr;
    }
}

TEST_F(AccountTab, TheSwitchStoresItsChoiceAndSwitchedOnMovesToTheSystemZone) {
    AppSharedData::setIsAutomaticTimeZoneEnabled(false);
    makeTab();
    ASSERT_FALSE(tab->timeZoneRow()->isHidden());
    // Already the system's: no request, yet the change is announced.
    click(tab->automaticTimeZoneRow());
    settle();
    EXPECT_TRUE(tab->timeZoneRow()->isHidden());
    // The optional form tells a stored choice from none at all, which would also count as switched
    // on.
    EXPECT_EQ(UserDefaults::shared().optionalBool(QStringLiteral("IsAutomaticTimeZoneEnabled")), true);
    EXPECT_TRUE(to(timeZonePath).isEmpty());
    EXPECT_EQ(reloads, 1);
    click(tab->automaticTimeZoneRow());
    // Read without waiting: switching off stores the choice at once and has nothing to send.
    EXPECT_EQ(UserDefaults::shared().optionalBool(QStringLiteral("IsAutomaticTimeZoneEnabled")), false);
    EXPECT_FALSE(tab->timeZoneRow()->isHidden());

    // Only now does the system's zone differ from the stored one, so switching on again has to
    // send a request.
    const ScopedTimeZone tokyo("Asia/Tokyo");
    click(tab->automaticTimeZoneRow());
    settle();
    ASSERT_EQ(to(timeZonePath).size(), 1);
    EXPECT_EQ(provider->user().settings.timeZone, "Asia/Tokyo");
    EXPECT_EQ(tab->store().selectedTimeZoneItem().id, "Asia/Tokyo");
}

// The full record is loaded once; a zone changed after it, by the tab or by the synchronisation, must not be put
// back by the next save.
TEST_F(AccountTab, ASaveAfterAZoneChangeKeepsTheNewZoneOnTheService) {
    const ScopedTimeZone utc("Etc/UTC");
    const struct {
        const char *name;
        std::function<void()> change;
        const char *zone;
    } changes[] = {
        {"the switch", [this] { click(tab->automaticTimeZoneRow()); }, "Etc/UTC"},
        {"the menu", [this] { chooseZone(QStringLiteral("Asia/Tokyo")); }, "Asia/Tokyo"},
        {"the synchronisation", [this] { await(provider->updateTimeZone(QStringLiteral("America/Lima"))); },
         "America/Lima"},
    };
    for (const auto &row : changes) {
        SCOPED_TRACE(row.name);
        AppSharedData::setIsAutomaticTimeZoneEnabled(false);
        // The row before left its own zone on the service. Both the service and the provider are
        // brought back to Berlin, so that the record the new tab loads holds the old zone.
        setServiceSetting("timeZone", QStringLiteral("Europe/Berlin"));
        await(provider->fetchUser());
        makeTab();
        ASSERT_TRUE(tab->store().fullUser());
        row.change();
        settle();
        ASSERT_EQ(serviceUser().settings.value("timeZone").toString(), QString::fromLatin1(row.zone));
        // Drops the requests of the zone change, so that the save below is the only one counted.
        service.clearRequests();
        // An unrelated setting is saved on purpose. Its request carries the whole record, which
        // was loaded with Berlin, and has to name the new zone instead. The service and the
        // provider are checked afterwards as well, since either could have been put back.
        tab->use24HourClockRow()->toggle()->click();
        settle();
        ASSERT_EQ(to(settingsPath).size(), 1);
        EXPECT_EQ(settingsOf(to(settingsPath).first()).value("timeZone").toString(), QString::fromLatin1(row.zone));
        EXPECT_EQ(serviceUser().settings.value("timeZone").toString(), QString::fromLatin1(row.zone));
        EXPECT_EQ(provider->user().settings.timeZone, QString::fromLatin1(row.zone));
        delete tab;
        tab = nullptr;
    }
}

// A wheel turned over a closed menu on its way down the tab chooses nothing and sends nothing, nor gives the menu
// the keyboard; with the keyboard in the menu the wheel chooses, as the arrow keys do.
TEST_F(AccountTab, MenusTakeTheWheelOnlyWithTheKeyboard) {
    AppSharedData::setIsAutomaticTimeZoneEnabled(false);
    makeTab();
    const auto turnWheel = [](QComboBox *menu) {
        const QPointF at = QRectF(menu->rect()).center();
        // An angle of -120 is one notch of a common mouse wheel, turned towards the user.
        QWheelEvent wheel(at, menu->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(menu, &wheel);
    };
    const struct {
        const char *name;
        QComboBox *menu;
        const char *path;
    } menus[] = {{"date format", tab->dateFormatPicker(), settingsPath},
                 {"time zone", tab->timeZonePicker(), timeZonePath}};
    for (const auto &[name, menu, path] : menus) {
        SCOPED_TRACE(name);
        // Moves the keyboard away from the menu, so the first turn meets it without focus.
        tab->setFocus();
        const int chosen = menu->currentIndex();
        const qsizetype sent = to(path).size();
        turnWheel(menu);
        settle();
        EXPECT_EQ(menu->currentIndex(), chosen);
        EXPECT_EQ(to(path).size(), sent);
        EXPECT_FALSE(menu->hasFocus());

        menu->setFocus();
        turnWheel(menu);
        settle();
        EXPECT_NE(menu->currentIndex(), chosen);
        // One notch gives one new choice and therefore exactly one request.
        EXPECT_EQ(to(path).size(), sent + 1);
    }
}

// A reader hears each menu by its row's title, then the choice it shows.
TEST_F(AccountTab, MenusReadAsTheirRowsTitleWithTheChoiceAsTheirValue) {
    AppSharedData::setIsAutomaticTimeZoneEnabled(false);
    installAccessibleInterfaces();
    makeTab();
    // Changes the choice first, so the value read out has to follow the menu and cannot be the one
    // it started with.
    choose(tab->dateFormatPicker(), QStringLiteral("DD.MM.YYYY"));
    const struct {
        QComboBox *menu;
        const char *name;
    } menus[] = {{tab->dateFormatPicker(), "Date format"}, {tab->timeZonePicker(), "Choose time zone"}};
    for (const auto &[menu, name] : menus) {
        SCOPED_TRACE(name);
        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(menu);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->role(), QAccessible::ComboBox);
        EXPECT_EQ(read->text(QAccessible::Name), QString::fromUtf8(name));
        EXPECT_FALSE(menu->currentText().isEmpty());
        EXPECT_EQ(read->text(QAccessible::Value), menu->currentText());
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(tab->dateFormatPicker())->text(QAccessible::Value),
              QStringLiteral("DD.MM.YYYY"));
}

TEST_F(AccountTab, ARefusalForPendingApprovalsOpensTheSheetAndTheChoiceIsSentAgainAfterTheWithdrawal) {
    AppSharedData::setIsAutomaticTimeZoneEnabled(false);
    pending("a1", "Acme Studio", "2026-03-02T00:00:00Z", "2026-03-08T00:00:00Z");
    makeTab();
    chooseZone(QStringLiteral("Asia/Tokyo"));
    waitForSheet();
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_TRUE(provider->unsubmitedPendingApprovalsExist());
    // The menu keeps showing Tokyo while the provider stays on Berlin, because the choice is still
    // open until the sheet is answered.
    EXPECT_EQ(tab->store().selectedTimeZoneItem().id, "Asia/Tokyo") << "the refused choice stays";
    EXPECT_EQ(provider->user().settings.timeZone, "Europe/Berlin");
    EXPECT_EQ(sheet()->windowModality(), Qt::WindowModal);

    sheet()->confirmationField()->setText(QStringLiteral("unsubmit"));
    sheet()->unsubmitButton()->click();
    // The sheet closing is not the end: the zone is sent again as part of the same work, so the
    // store has to be idle as well before the requests are counted.
    ASSERT_TRUE(spinUntil([this] { return !sheet() && !tab->store().isBusy(); }, 15000));
    EXPECT_EQ(to(withdrawPath).size(), 1);
    // The first request was refused for the pending approvals, and the second is the same choice
    // sent after the withdrawal.
    ASSERT_EQ(to(timeZonePath).size(), 2);
    EXPECT_EQ(to(timeZonePath).last().jsonBody().value("timezone").toString(), "Asia/Tokyo");
    EXPECT_EQ(provider->user().settings.timeZone, "Asia/Tokyo");
    EXPECT_FALSE(provider->unsubmitedPendingApprovalsExist());
    // The refused attempt announces nothing; only the accepted one asks for a reload.
    EXPECT_EQ(reloads, 1);
}

TEST_F(AccountTab, CancellingTheSheetSendsNothingAndAWithdrawalForTheSwitchMovesToTheSystemZone) {
    AppSharedData::setIsAutomaticTimeZoneEnabled(false);
    pending("a1", "Acme Studio", "2026-03-02T00:00:00Z", "2026-03-08T00:00:00Z");
    makeTab();
    chooseZone(QStringLiteral("Asia/Tokyo"));
    waitForSheet();
    sheet()->cancelButton()->click();
    settle();
    EXPECT_FALSE(sheet());
    // Still only the refused request: cancelling neither withdraws nor sends the choice again.
    EXPECT_EQ(to(timeZonePath).size(), 1);
    EXPECT_TRUE(to(withdrawPath).isEmpty());
    EXPECT_EQ(tab->timeZonePicker()->currentData().toString(), "Asia/Tokyo");

    // Back to the stored zone, then the switch asks for the system's, which is refused as well.
    chooseZone(QStringLiteral("Europe/Berlin"));
    settle();
    const ScopedTimeZone newYork("America/New_York");
    click(tab->automaticTimeZoneRow());
    waitForSheet();
    // Tokyo and New York. Going back to Berlin sent nothing, as that is the zone still stored.
    EXPECT_EQ(to(timeZonePath).size(), 2);
    sheet()->confirmationField()->setText(QStringLiteral("UNSUBMIT"));
    QTest::keyClick(sheet()->confirmationField()->field(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([this] { return !sheet() && !tab->store().isBusy(); }, 15000));
    EXPECT_EQ(to(withdrawPath).size(), 1);
    ASSERT_EQ(to(timeZonePath).size(), 3) << "the change the withdrawal was for";
    // The repeated change has to be the switch's zone and not Tokyo, whose sheet was cancelled
    // earlier.
    EXPECT_EQ(to(timeZonePath).last().jsonBody().value("timezone").toString(), "America/New_York");
    EXPECT_EQ(provider->user().settings.timeZone, "America/New_York");
    EXPECT_EQ(tab->store().selectedTimeZoneItem().id, "America/New_York");
}

// Opening the tab follows the system's zone on its own; withdrawing submitted time for that is never asked.
TEST_F(AccountTab, ARefusedMoveOnOpeningAsksNothingUntilTheUserAsksForTheZone) {
    const ScopedTimeZone newYork("America/New_York");
    pending("a1", "Acme Studio", "2026-03-02T00:00:00Z", "2026-03-08T00:00:00Z");
    makeTab();
    // The switch is on by default, so showing the tab has already tried to move to New York and
    // was refused.
    ASSERT_EQ(to(timeZonePath).size(), 1);
    EXPECT_FALSE(sheet());
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_TRUE(provider->unsubmitedPendingApprovalsExist()) << "the list's banner tells";
    EXPECT_EQ(provider->user().settings.timeZone, "Europe/Berlin");

    // The first click switches off and sends nothing. The second switches on again, and being the
    // user's own request it may open the sheet.
    click(tab->automaticTimeZoneRow());
    click(tab->automaticTimeZoneRow());
    waitForSheet();
    sheet()->confirmationField()->setText(QStringLiteral("UNSUBMIT"));
    sheet()->unsubmitButton()->click();
    ASSERT_TRUE(spinUntil([this] { return !sheet() && !tab->store().isBusy(); }, 15000));
    EXPECT_EQ(to(withdrawPath).size(), 1);
    // One attempt on opening, one from the switch, and one after the withdrawal.
    ASSERT_EQ(to(timeZonePath).size(), 3);
    EXPECT_EQ(to(timeZonePath).last().jsonBody().value("timezone").toString(), "America/New_York");
    EXPECT_EQ(provider->user().settings.timeZone, "America/New_York");
    EXPECT_FALSE(provider->unsubmitedPendingApprovalsExist());
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(AccountTab, AZoneChosenOfflineIsKeptForTheNextSynchronisation) {
    AppSharedData::setIsAutomaticTimeZoneEnabled(false);
    makeTab();
    setReachable(false);
    chooseZone(QStringLiteral("Asia/Tokyo"));
    settle();
    // Unlike the date format or the clock, a zone chosen offline is not refused: it is kept
    // locally without an alert.
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_TRUE(to(timeZonePath).isEmpty());
    EXPECT_EQ(provider->user().settings.timeZone, "Asia/Tokyo");
    EXPECT_EQ(tab->timeZonePicker()->currentData().toString(), "Asia/Tokyo");
    // Read from the database as well, because a zone held only in memory would not outlast the
    // session.
    const std::optional<User> stored = provider->dbAdapter().getUser(provider->user().id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->settings.timeZone, "Asia/Tokyo");
}

TEST_F(AccountTab, TheAccountPagesOpenSignedInAndNothingOpensOffline) {
    NetworkSettings settings = provider->networkManager()->settings();
    settings.vuroAccountApiEndpoint = service.frontendURL() + QStringLiteral("/api");
    provider->networkManager()->setSettings(settings);
    AccountBrowser browser;
    makeTab();
    QTest::mouseClick(tab->profilePicture(), Qt::LeftButton);
    // Each page is waited for before the next click, so the order of the opened addresses is the
    // order of the clicks.
    settle();
    QTest::mouseClick(tab->manageAccountRow(), Qt::LeftButton);
    settle();
    QTest::mouseClick(tab->deleteAccountRow(), Qt::LeftButton);
    settle();
    // The keyboard opens the picture's page as the click does.
    tab->profilePicture()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tab->profilePicture(), Qt::Key_Return);
    settle();
    // Three clicks and one key press, each opening one page.
    ASSERT_EQ(browser.opened.size(), 4);
    for (const QUrl &page : browser.opened) {
        const QUrlQuery query(page);
        EXPECT_EQ(page.path(), "/product-redirect");
        EXPECT_EQ(query.queryItemValue("orgId"), "org-1");
        EXPECT_FALSE(query.queryItemValue("token").isEmpty());
    }
    EXPECT_EQ(QUrlQuery(browser.opened[0]).queryItemValue("feature"), "MANAGE_VURO_ACCOUNT");
    EXPECT_EQ(QUrlQuery(browser.opened[1]).queryItemValue("feature"), "MANAGE_VURO_ACCOUNT")
        << "picture and row lead to one page";
    EXPECT_EQ(QUrlQuery(browser.opened[2]).queryItemValue("feature"), "MANAGE_ORGANIZATION");
    EXPECT_EQ(QUrlQuery(browser.opened[3]).queryItemValue("feature"), "MANAGE_VURO_ACCOUNT");

    setReachable(false);
    QTest::mouseClick(tab->deleteAccountRow(), Qt::LeftButton);
    settle();
    // The count stays at four and no alert appears, so an offline click passes silently.
    EXPECT_EQ(browser.opened.size(), 4);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// Only a picture whose click does something is a stop of the keyboard and a button to a reader. While the keyboard
// is on it, it wears the ring and shows "Edit" as under the pointer; Space, Return and the reader's press run it.
TEST(AccountProfilePictureKeys, OnlyAPictureThatActsTakesTheKeyboard) {
    accessibility::installControls();
    int clicks = 0;
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *acting = new AccountProfilePicture(
        std::nullopt, QStringLiteral("Ann Lee"), [&] { ++clicks; }, &window);
    // An empty callback is what makes this picture a plain image instead of a control.
    auto *still = new AccountProfilePicture(std::nullopt, QStringLiteral("Ann Lee"), {}, &window);
    row->addWidget(acting);
    row->addWidget(still);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(still->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(QAccessible::queryAccessibleInterface(still)->role(), QAccessible::Button);

    acting->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(acting->hasFocus());
    EXPECT_TRUE(acting->focusRing()->isVisible());
    EXPECT_TRUE(acting->editBand()->isVisible());
    QTest::keyClick(acting, Qt::Key_Space);
    QTest::keyClick(acting, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(acting);
    EXPECT_EQ(node->role(), QAccessible::Button);
    EXPECT_EQ(node->text(QAccessible::Name), "Edit profile picture");
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press may be carried out on a later turn of the event loop, so the third click is waited
    // for and not read at once.
    EXPECT_TRUE(spinUntil([&] { return clicks == 3; }));

    acting->clearFocus();
    EXPECT_FALSE(acting->focusRing()->isVisible());
    EXPECT_FALSE(acting->isShowingEdit());
}

TEST(AccountWebPages, OnlySecureAddressesOrThisMachinesGoToTheBrowser) {
    const struct {
        const char *address;
        bool opened;
    } cases[] = {
        {"https://accounts.example/product-redirect?token=t", true},
        {"http://127.0.0.1:4711/product-redirect", true},
        {"http://localhost/product-redirect", true},
        {"http://accounts.example/product-redirect", false},
        {"file:///etc/passwd", false},
        {"/product-redirect?token=t", false},
    };
    for (const auto &row : cases) {
        EXPECT_EQ(isOpenableWebAddress(QUrl(QString::fromLatin1(row.address))), row.opened) << row.address;
    }
}

TEST(AccountTimeZoneItems, EveryKnownZoneIsListedInThePlatformsOrderWithItsAbbreviation) {
    const QList<PreferencesAccountStore::TimeZoneItem> items = PreferencesAccountStore::knownTimeZoneItems();
    ASSERT_FALSE(items.isEmpty());
    // The list is not sorted again: it starts with the same zone as Qt's own.
    EXPECT_EQ(items.first().id, QString::fromLatin1(QTimeZone::availableTimeZoneIds().first()));
    const auto berlin = PreferencesAccountStore::TimeZoneItem::withIdentifier(QStringLiteral("Europe/Berlin"));
    ASSERT_TRUE(berlin);
    // The abbreviation depends on the day the test runs, CET in winter and CEST in summer, so both
    // are accepted.
    EXPECT_TRUE(berlin->name == "(CET) Europe/Berlin" || berlin->name == "(CEST) Europe/Berlin")
        << berlin->name.toStdString();
    EXPECT_TRUE(items.contains(*berlin));
    // An unknown identifier gives no item, which lets the store notice a stored zone it cannot
    // show.
    EXPECT_FALSE(PreferencesAccountStore::TimeZoneItem::withIdentifier(QStringLiteral("Mars/Olympus")));
}

} // namespace
} // namespace hv::test
