/*
 * Exercises the settings sheet, its workspace picker and the time tracker header that opens it,
 * checking what the user sees and what reaches the browser. A sheet is built over the session held
 * by the fixture; its store takes the session's organizations at opening and then fetches newer
 * ones from the scripted service. Web addresses go to a recorder instead of a browser, so a test
 * reads back the pages a row opened. The picker tests build the dropdown alone, with its open flag
 * and chosen ids kept in the fixture. The header tests go one level up and follow the popover
 * through clicks, window changes and Escape. Much of this work finishes in the event loop, so
 * tests wait on a condition, or settle for a while when they expect nothing to happen.
 */
#include "Scenes/Settings/SettingsTestSupport.h"

#include "Networking/NetworkSettings.h"
#include "Scenes/Preferences/Account/AccountWebPages.h"
#include "Scenes/Settings/SettingsAvatarView.h"
#include "Scenes/Settings/WorkspaceSwitch.h"
#include "Scenes/Shell/MainScreen.h"
#include "Scenes/TabOrderSupport.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerHeaderButton.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerHeaderView.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Scenes/_Components/KeyboardUse.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace hv::test {

// Records the pages the sheet hands to the browser.
class SettingsLinkRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by its name, given as text in SetUp. Renaming it, or taking
    // it out of the slots, still compiles but leaves the recorder empty at run time.
    void open(const QUrl &url) { urls.append(url); }
};

namespace {

using Status = Organization::Workspace::Status;

// The name is the id in capitals, so "wa" gives "WA". An expected line therefore shows that the
// list prints the name and not the id.
Organization::Workspace workspace(const QString &id, Status status) {
    Organization::Workspace made;
    made.id = id;
    made.name = id.toUpper();
    made.status = status;
    return made;
}

// Each item as "group NAME" or "row NAME enabled|disabled IMAGE".
QStringList described(const QList<HourvaneDropdown::Item> &items) {
    QStringList lines;
    for (const HourvaneDropdown::Item &item : items) {
        if (item.isGroup()) {
            lines << QStringLiteral("group ") + item.groupLabel();
            continue;
        }
        // An item that is not a group is taken to hold a row, so the config is dereferenced
        // without a check.
        const auto &row = *item.rowConfig();
        // The three values go into one arg() call, which fills the places in a single pass.
        // Chained calls would treat a "%2" inside a workspace name as a place to fill.
        lines << QStringLiteral("row %1 %2 %3")
                     .arg(row.label().plainText(),
                          row.enabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                          row.leadingImage() ? row.leadingImage()->name : QStringLiteral("-"));
    }
    return lines;
}

// Shared ground for the sheet tests: for the length of a test, web links end in the recorder
// rather than in the system's browser.
class SettingsSheet : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // Plain http is caught as well as https. A test that expects no http page to open could
        // otherwise miss one, because it would go to the real browser and leave the recorder
        // empty.
        for (const char *scheme : {"http", "https"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &links, "open");
        }
    }
    void TearDown() override {
        // URL handlers belong to the whole process, not to the fixture, so they are taken back
        // here before the recorder goes away with the test.
        for (const char *scheme : {"http", "https"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
        SettingsTest::TearDown();
    }

    void setScreenshots(bool enabled) {
        // Works on a copy of the held workspace and sets it back, so the other settings keep their
        // values and the session learns of the change through its setter.
        Workspace current = session->workspace();
        current.settings.screenshotsEnabled = enabled;
        session->setWorkspace(current);
    }

    SettingsLinkRecorder links;
};

TEST_F(SettingsSheet, TheListHasANamedOrganisationsHeaderAndLocksEveryWorkspaceThatIsNotActive) {
    Organization acme{QStringLiteral("org-1"),
                      QStringLiteral("Acme"),
                      {workspace("w1", Status::active), workspace("wa", Status::accessDisabled)}};
    // An organization without a name gets no header. Its row W5 follows directly after Acme's
    // rows, which the expected list below shows.
    Organization unnamed{QStringLiteral("org-3"), QString(), {workspace("w5", Status::active)}};
    Organization partners{QStringLiteral("org-2"),
                          QStringLiteral("Partners"),
                          {workspace("w3", Status::locked), workspace("wu", Status::unknown)}};
    // Only the active workspaces, W1 and W5, come out enabled and without an image. Access
    // disabled, locked and unknown all give a disabled row with the lock, so a status the client
    // does not know counts as closed.
    EXPECT_EQ(described(SettingsViewDropdownView::makeItems({acme, unnamed, partners})),
              (QStringList{"group Acme", "row W1 enabled -", "row WA disabled lock.fill", "row W5 enabled -",
                           "group Partners", "row W3 disabled lock.fill", "row WU disabled lock.fill"}));
    // The row carries the workspace itself, for the switch.
    const QList<HourvaneDropdown::Item> items = SettingsViewDropdownView::makeItems({acme});
    // Index 0 is the "Acme" header, so the first workspace row is at index 1. The cast fails if
    // the row was built for another value type, which the assertion after it reports.
    const auto *row =
        dynamic_cast<const HourvaneDropdown::ValueRowConfig<Organization::Workspace> *>(items.at(1).rowConfig().get());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->value, acme.workspaces.first());
}

TEST_F(SettingsSheet, EachOpeningShowsTheHeldListAtOnceThenTheFetchedOneAndKeepsItWhenTheFetchFails) {
    // The session is cut down to its first organization. Anything beyond Acme that shows up later
    // must then have come from the service.
    session->setOrganizations({session->organizations().first()});
    makeSheet()->show();
    EXPECT_EQ(described(SettingsViewDropdownView::makeItems(sheet->store().organizations())).first(),
              QStringLiteral("group Acme"));
    EXPECT_FALSE(described(SettingsViewDropdownView::makeItems(sheet->store().organizations()))
                     .contains(QStringLiteral("group Partners")));
    // The spy starts after show(), so the list taken at the opening cannot end the wait; it takes
    // a change that arrives afterwards.
    QSignalSpy rebuilt(&sheet->store(), &SettingsStore::organizationsChanged);
    ASSERT_TRUE(rebuilt.wait(10000));
    EXPECT_TRUE(described(SettingsViewDropdownView::makeItems(sheet->store().organizations()))
                    .contains(QStringLiteral("group Partners")));
    EXPECT_TRUE(described(SettingsViewDropdownView::makeItems(sheet->store().organizations()))
                    .contains(QStringLiteral("row Solo enabled -")));

    // Second opening: the held list is cut again and the memberships request now fails, so the
    // sheet has nothing but the held list to show.
    session->setOrganizations({session->organizations().first()});
    service.on("POST", QStringLiteral("/api/v1/users/memberships"), Answer::error(500, 500, "down"), false);
    // The first opening has already asked, so the test compares with this count instead of
    // expecting a fixed number.
    const qsizetype asked = requestsTo(QStringLiteral("/api/v1/users/memberships")).size();
    makeSheet()->show();
    // A failed fetch changes no list, so there is no signal to wait for; a fixed pause gives the
    // answer time to come in.
    settle(300);
    // Proves that the second opening did ask. Without this, an unchanged list could just mean that
    // no request was sent.
    EXPECT_GT(requestsTo(QStringLiteral("/api/v1/users/memberships")).size(), asked);
    EXPECT_FALSE(described(SettingsViewDropdownView::makeItems(sheet->store().organizations()))
                     .contains(QStringLiteral("group Partners")));
    EXPECT_FALSE(SettingsViewDropdownView::makeItems(sheet->store().organizations()).isEmpty());
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(SettingsSheet, ThePickerIsDisabledOfflineOrWithNothingToChooseAndTheOtherRowsStayUsable) {
    // The sheet is made but not shown. Its store fills at the opening, so here the list is still
    // empty, which is the "nothing to choose" case.
    makeSheet();
    ASSERT_TRUE(SettingsViewDropdownView::makeItems(sheet->store().organizations()).isEmpty()) << "filled when shown";
    EXPECT_TRUE(sheet->store().isDropdownDisabled());
    EXPECT_FALSE(sheet->dropdown()->comboBox()->isEnabled());

    // Fills the store directly, without show(), so the picker's state depends on the list alone
    // and not on a fetch.
    sheet->store().updateOrganizations(session->organizations());
    EXPECT_FALSE(sheet->store().isDropdownDisabled());
    EXPECT_TRUE(sheet->dropdown()->comboBox()->isEnabled());

    // Monitoring starts before the connection changes, so that the change to none below is passed
    // on to the store.
    reachability.startMonitoring();
    monitor->change(ConnectionKind::none);
    settle(20);
    EXPECT_TRUE(sheet->store().isDropdownDisabled());
    EXPECT_FALSE(sheet->dropdown()->comboBox()->isEnabled());
    // Losing the connection disables the picker alone; the other rows must still answer clicks.
    for (const QString &row : sheet->shownRows()) {
        EXPECT_TRUE(sheet->row(row)->isEnabled()) << row.toStdString();
    }
    monitor->change(ConnectionKind::wifi);
    settle(20);
    EXPECT_TRUE(sheet->dropdown()->comboBox()->isEnabled());
}

TEST_F(SettingsSheet, AnOpenListDisablesTheRestOfTheSheetUntilItCloses) {
    makeSheet()->show();
    sheet->store().updateOrganizations(session->organizations());
    HourvaneComboBox *box = sheet->dropdown()->comboBox();
    // Opens the real list, so the open flag in the store is set by the dropdown itself and not by
    // the test.
    box->dropdown()->open();
    ASSERT_TRUE(box->dropdown()->isShown());
    EXPECT_TRUE(sheet->store().dropdownIsOpen());
    EXPECT_FALSE(sheet->row(QStringLiteral("Reports"))->isEnabled());
    // The list belongs to the sheet being disabled. If that closed it, the flag would flip back
    // and the user could not choose anything.
    EXPECT_TRUE(box->dropdown()->isShown()) << "disabling the sheet leaves the list open";

    box->dropdown()->close();
    EXPECT_FALSE(sheet->store().dropdownIsOpen());
    EXPECT_TRUE(sheet->row(QStringLiteral("Reports"))->isEnabled());
    EXPECT_TRUE(box->isEnabled());
}

TEST_F(SettingsSheet, TheRowsFollowTheWorkspaceAndTheUser) {
    // The name is set at the service as well as in the session, so a user read from either one
    // gives the same label.
    model.users[StandInService::userId].name = QStringLiteral("Ada Lovelace");
    User user = session->user();
    user.name = QStringLiteral("Ada Lovelace");
    user.email = QStringLiteral("ada@example.com");
    session->setUser(user);
    setScreenshots(false);
    makeSheet();
    EXPECT_EQ(sheet->nameLabel()->text(), QStringLiteral("Ada Lovelace"));
    EXPECT_EQ(sheet->emailLabel()->text(), QStringLiteral("ada@example.com"));
    // With screenshots off the list has seven rows; switching them on below adds "Screenshots"
    // between "Manage projects" and "Preferences" while the sheet exists.
    EXPECT_EQ(sheet->shownRows(), (QStringList{"Account settings", "Reports", "Manage projects", "Preferences", "Help",
                                               "Share feedback", "Log out"}));
    EXPECT_EQ(sheet->row(QStringLiteral("Manage projects"))->text(), QStringLiteral("Manage projects"));

    setScreenshots(true);
    Workspace current = session->workspace();
    // The project label changes the text of a row but not the name it is found by: with "job" the
    // row is still looked up as "Manage projects" and reads "Manage jobs".
    current.settings.projectLabel = QStringLiteral("job");
    session->setWorkspace(current);
    EXPECT_EQ(sheet->shownRows(), (QStringList{"Account settings", "Reports", "Manage projects", "Screenshots",
                                               "Preferences", "Help", "Share feedback", "Log out"}));
    EXPECT_EQ(sheet->row(QStringLiteral("Manage projects"))->text(), QStringLiteral("Manage jobs"));
}

TEST_F(SettingsSheet, EachRowDoesItsActionAndTheSheetStaysOpen) {
    setScreenshots(true);
    makeSheet()->show();
    sheet->row(QStringLiteral("Account settings"))->click();
    EXPECT_EQ(preferencesTab(), int(Preferences::account));
    sheet->row(QStringLiteral("Preferences"))->click();
    EXPECT_EQ(preferencesTab(), int(Preferences::general));
    sheet->row(QStringLiteral("Share feedback"))->click();
    // The assertion guards the dereference on the next line, which would be undefined on an empty
    // optional.
    ASSERT_TRUE(controller->sheet());
    EXPECT_TRUE(std::holds_alternative<FeedbackSheet>(*controller->sheet()));
    sheet->row(QStringLiteral("Help"))->click();
    // Help needs no sign-in, so its address is recorded by the time click() returns. The pages
    // below first have to exchange a token and are waited for.
    ASSERT_EQ(links.urls.size(), 1);
    EXPECT_EQ(links.urls.first().toString(),
              QStringLiteral("https://www.hourvane.com/help/apps/mac-app-appstore-version"));

    const struct {
        const char *row;
        const char *page;
    } pages[] = {
        {"Reports", "/reports/summary"}, {"Manage projects", "/projects"}, {"Screenshots", "/activity/screenshots"}};
    for (const auto &page : pages) {
        SCOPED_TRACE(page.row);
        // A fresh capture for each page, so the lines of the previous row cannot satisfy the
        // checks of this one.
        LogCapture log;
        // Emptied before the click: the wait ends on the first recorded address, which must be
        // this row's and not the one before.
        links.urls.clear();
        sheet->row(QString::fromLatin1(page.row))->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !links.urls.isEmpty(); }, 10000));
        const QUrl opened = links.urls.first();
        EXPECT_TRUE(opened.path().startsWith(QStringLiteral("/exchange/"))) << opened.toString().toStdString();
        // Splitting "/exchange/T" at the slashes gives an empty part, "exchange" and "T", so part
        // 2 is the token.
        const QString token = opened.path().section(u'/', 2, 2);
        EXPECT_TRUE(model.exchangeTokens.contains(token));
        EXPECT_EQ(QUrlQuery(opened).queryItemValue(QStringLiteral("redirectUrl")), QString::fromLatin1(page.page));
        // The log names the page, never the token that signs it in.
        const QString expected = QStringLiteral("opened url: ") +
                                 opened.toString().replace(QStringLiteral("/exchange/") + token, "/exchange");
        EXPECT_TRUE(log.messages().contains(expected)) << log.messages().join('\n').toStdString();
        // Looks through the complete log entries too, as the check above only covers message
        // texts.
        EXPECT_FALSE(log.entries().join('\n').contains(token));
    }
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(SettingsSheet, TheKeyboardMarksTheRowOrLinkItMovesToAndTheOpeningsFocusOrAClickMarksNone) {
    makeSheet()->show();
    // Focus changes reach widgets only in an active window, so the test waits for activation
    // before it moves the focus.
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    QAbstractButton *link = sheet->row(QStringLiteral("Account settings"));
    QAbstractButton *reports = sheet->row(QStringLiteral("Reports"));
    // A row wears the accent behind its text only while marked.
    const auto marked = [](QAbstractButton *row) {
        const QImage image = row->grab().toImage();
        return QColor(image.pixel(QPoint(6, image.height() / 2) * image.devicePixelRatio())) ==
               controlTheme::controlAccent();
    };
    // This reason stands for focus given by the window rather than by a key, and it must leave the
    // link without its underline.
    link->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_FALSE(link->font().underline()) << "the focus the sheet hands its first control";

    // Goes on by Tab from whatever has the focus. The limit of eight steps ends the loop when Tab
    // cannot reach the row, and the assertion after it then fails instead of the test hanging.
    for (int i = 0; i < 8 && QApplication::focusWidget() != reports; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), reports);
    EXPECT_TRUE(marked(reports));
    EXPECT_FALSE(link->font().underline());

    for (int i = 0; i < 8 && QApplication::focusWidget() != link; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    }
    ASSERT_EQ(QApplication::focusWidget(), link);
    EXPECT_TRUE(link->font().underline());
    EXPECT_FALSE(marked(reports));

    // The link holds the focus at this point, so the row really receives it anew, this time with
    // the mouse as the reason.
    reports->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(marked(reports)) << "a click's focus";
    EXPECT_FALSE(link->font().underline());
}

// The sheet hands its first control the keyboard as it opens: opened by a key, the link shows it at once.
TEST_F(SettingsSheet, OpenedByAKeyItsFirstControlShowsTheKeyboardAtOnce) {
    // The watch has to be in place before the sheet is opened, since it is the key or click of the
    // opening that decides what the link shows.
    installKeyboardUseWatch();
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "by a key" : "by a click");
        openFrom(byKey, [this] { makeSheet()->show(); });
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
        QAbstractButton *link = sheet->row(QStringLiteral("Account settings"));
        // Setting the focus on a widget that already has it sends no event. Clearing it first
        // makes the link judge the focus reason again.
        link->clearFocus();
        link->setFocus(Qt::ActiveWindowFocusReason);
        EXPECT_EQ(link->font().underline(), byKey);
    }
}

TEST_F(SettingsSheet, APageThatCannotBeHadOrOpenedShowsAndLogsNothing) {
    makeSheet()->show();
    // The token exchange fails, so there is no signed-in address to open; the click must end
    // quietly.
    service.on("POST", QStringLiteral("/write/v1/auth/token/exchange"), Answer::error(500, 500, "down"), false);
    sheet->row(QStringLiteral("Reports"))->click();
    settle(300);
    EXPECT_TRUE(links.urls.isEmpty());

    LogCapture log;
    // An address the system cannot hand to any program.
    SettingsStore::open(QUrl());
    // An absent address is accepted as well as an invalid one, and both end without a log line
    // that claims a page was opened.
    SettingsStore::open(std::nullopt);
    for (const QString &message : log.messages()) {
        EXPECT_FALSE(message.startsWith(QStringLiteral("opened url: "))) << message.toStdString();
    }
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// A signed-in page goes to the browser only over https (or to this machine): an exchange token never travels in
// the clear to a front end elsewhere.
TEST_F(SettingsSheet, APageSignedInOverPlainHttpElsewhereIsNotOpened) {
    makeSheet()->show();
    NetworkSettings settings = session->networkManager()->settings();
    // Points the front end at a plain http address on another host; the rest of the network
    // settings stay as they were.
    settings.frontendURL = QStringLiteral("http://app.hourvane.example");
    session->networkManager()->setSettings(settings);
    // Counted before the click, so that the wait below ends on a token made for this row.
    const qsizetype tokens = model.exchangeTokens.size();
    sheet->row(QStringLiteral("Reports"))->click();
    // Waiting for the new token shows that the exchange went through. The page then stays closed
    // because of its address and not because the sign-in failed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.exchangeTokens.size() > tokens; }, 10000));
    settle(300);
    // The text after the check is built only when the check fails, so first() is not called on an
    // empty list.
    EXPECT_TRUE(links.urls.isEmpty()) << links.urls.first().toString().toStdString();
}

// Tokens come in two shapes here: as the path part after "/exchange", and as a "token" item in the
// query. Either is cut out while the rest of the address, redirect included, stays readable; an
// address without one is logged as it is.
TEST_F(SettingsSheet, TheLoggedAddressLeavesOutTheTokensOfSignedInPages) {
    const struct {
        const char *url;
        const char *logged;
    } cases[] = {
        {"https://app.example.com/exchange/secret-1?redirectUrl=/projects",
         "https://app.example.com/exchange?redirectUrl=/projects"},
        {"https://accounts.example.com/product-redirect?orgId=o1&token=secret-2&feature=MANAGE",
         "https://accounts.example.com/product-redirect?orgId=o1&feature=MANAGE"},
        {"https://www.hourvane.com/help/apps", "https://www.hourvane.com/help/apps"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(loggableURL(QUrl(QString::fromLatin1(c.url))), QString::fromLatin1(c.logged));
    }
}

TEST_F(SettingsSheet, LogOutClosesThePopoverBeforeItAsksAndSignsOutClearingTheLocalData) {
    // An entry that is not yet synchronized gives the sign-out something to lose, which is what
    // makes it ask.
    session->dbAdapter().add(localEntry(QStringLiteral("e2"), -600, -60), OfflineStatus::update);
    auto *frame = new PopoverFrame(makeSheet());
    frame->show();
    alerts.answer = QStringLiteral("Ok");
    sheet->row(QStringLiteral("Log out"))->click();
    // These two checks run before the event loop turns again. The popover is already hidden and
    // the question not yet asked, so the order of the two steps is visible.
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(alerts.alerts.isEmpty()) << "the question comes after the popover closed";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->isMainState(); }, 10000));
    ASSERT_EQ(alerts.alerts.size(), 1);
    EXPECT_EQ(alerts.alerts[0].message,
              QStringLiteral("All unsynchronized data will be lost. Do you want to proceed?"));
    delete frame;
}

TEST_F(SettingsSheet, TheAvatarShowsALoadedPictureAndThePlaceholderOtherwise) {
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // The picture is encoded to PNG in memory, so the test needs no image file and the avatar
    // decodes real bytes.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    service.on("GET", QStringLiteral("/avatar.png"),
               Answer{200, png, {{QByteArray("Content-Type"), QByteArray("image/png")}}}, false);
    service.on("GET", QStringLiteral("/missing.png"), Answer::error(404, 404, "Not found"), false);

    const struct {
        QString address;
        // True when a load is started at all, even one that fails: the missing picture finishes
        // with a 404 and still shows the placeholder. An empty or unusable address starts none.
        bool loads;
        bool shown;
    } cases[] = {{service.frontendURL() + "/avatar.png", true, true},
                 {service.frontendURL() + "/missing.png", true, false},
                 {QString(), false, false},
                 {QStringLiteral("not an address"), false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        User user = session->user();
        user.profilePicture = c.address;
        session->setUser(user);
        makeSheet();
        EXPECT_FALSE(sheet->avatar()->hasPicture()) << "the placeholder stands until the picture is in";
        QSignalSpy finished(sheet->avatar(), &SettingsAvatarView::loadFinished);
        // The result of wait() is compared too. For an address that starts no load, 200 ms must
        // pass without the signal; the others get up to ten seconds.
        EXPECT_EQ(finished.wait(c.loads ? 10000 : 200), c.loads);
        EXPECT_EQ(sheet->avatar()->hasPicture(), c.shown);
    }
}

// MARK: - The picker

class SettingsPicker : public SettingsSheet {
protected:
    // Builds a picker on workspace w1. Another call replaces the view and destroys the previous
    // one, so a combo box taken from an earlier call must not be used afterwards.
    SettingsViewDropdownView *picker(std::optional<QString> currentName = QStringLiteral("Acme Studio")) {
        Workspace current;
        current.id = QStringLiteral("w1");
        current.name = std::move(currentName);
        view =
            std::make_unique<SettingsViewDropdownView>(Binding<bool>::to(isOpen), QStringLiteral("Workspace"), current,
                                                       SettingsViewDropdownView::makeItems(session->organizations()),
                                                       [this](const Organization::Workspace &chosen) {
                                                           // Checked inside the callback, because after the
                                                           // selection returns it could no longer be told
                                                           // whether the list closed before or after the
                                                           // report.
                                                           EXPECT_FALSE(view->comboBox()->dropdown()->isShown())
                                                               << "reported after the list closed";
                                                           chosenIds << chosen.id;
                                                       });
        view->show();
        return view.get();
    }

    std::unique_ptr<SettingsViewDropdownView> view;
    // The picker writes this through its binding, so a test reads here whether the list is open.
    bool isOpen = false;
    QStringList chosenIds;
};

TEST_F(SettingsPicker, ShowsTheCurrentWorkspaceAndMarksItInTheList) {
    HourvaneComboBox *box = picker()->comboBox();
    EXPECT_EQ(box->stringValue(), QStringLiteral("Acme Studio"));
    EXPECT_EQ(box->placeholder(), QStringLiteral("Workspace"));
    box->dropdown()->open();
    EXPECT_EQ(checkedLabels(box), QStringList{"Acme Studio"});
    // Without a name the box holds an empty text and not the placeholder, which is a separate
    // property.
    EXPECT_EQ(picker(std::nullopt)->comboBox()->stringValue(), QString());
}

TEST_F(SettingsPicker, ReportsItsListOpeningAndClosingAndOnlyANewChoice) {
    HourvaneComboBox *box = picker()->comboBox();
    box->dropdown()->open();
    EXPECT_TRUE(isOpen);
    // Goes through the delegate, the way the box reports a choice. Picking the workspace already
    // in use closes the list but adds no id.
    box->delegate()->comboBoxDidSelect(box, rowNamed(box, QStringLiteral("Acme Studio")));
    EXPECT_FALSE(isOpen);
    EXPECT_TRUE(chosenIds.isEmpty()) << "the current workspace changes nothing";

    box->dropdown()->open();
    box->delegate()->comboBoxDidSelect(box, rowNamed(box, QStringLiteral("Field Team")));
    EXPECT_EQ(chosenIds, QStringList{"w2"});
    EXPECT_FALSE(isOpen);
    // A selection without a row is accepted and reports nothing, so the ids stay at "w2".
    box->delegate()->comboBoxDidSelect(box, nullptr);
    EXPECT_EQ(chosenIds, QStringList{"w2"});
}

TEST_F(SettingsPicker, NewInputsReplaceTheListAndADisabledParentDisablesTheBox) {
    picker();
    Workspace other;
    other.id = QStringLiteral("w5");
    other.name = QStringLiteral("Solo");
    // Hands over a list with a single entry. The count of 1 below shows that the new items replace
    // the old ones and are not added to them.
    view->setInputs(other, SettingsViewDropdownView::makeItems({session->organizations().last()}));
    HourvaneComboBox *box = view->comboBox();
    EXPECT_EQ(box->stringValue(), QStringLiteral("Solo"));
    box->dropdown()->open();
    EXPECT_EQ(box->dropdown()->itemCount(), 1);
    box->dropdown()->close();
    // Disables the picker as a whole; the box inside must follow, and come back when the picker
    // does.
    view->setEnabled(false);
    EXPECT_FALSE(box->isEnabled());
    view->setEnabled(true);
    EXPECT_TRUE(box->isEnabled());
}

// MARK: - The list header

TEST_F(SettingsSheet, TheHeadersSettingsOpensANewSheetForTheSessionAtEveryOpening) {
    // The sign-out asks, and is cancelled: the session stays for the second opening.
    session->dbAdapter().add(localEntry(QStringLiteral("e2"), -600, -60), OfflineStatus::update);
    alerts.answer = QStringLiteral("Cancel");
    // The header keeps bindings to these two flags, so they are declared before it and outlive it.
    bool compact = false;
    bool loading = false;
    TimeTrackerHeaderView header(*session, Binding<bool>::to(compact), Binding<bool>::to(loading),
                                 mainScreenHeaderShell(controller.get()));
    header.resize(360, TimeTrackerHeaderView::headerHeight);
    header.show();
    QCoreApplication::processEvents();
    header.tool(QStringLiteral("Settings"))->click();
    ASSERT_NE(header.settingsPopover(), nullptr);
    // A guarded pointer turns null when the sheet is deleted, which the last check of the test
    // relies on.
    const QPointer<SettingsView> first = header.settingsPopover()->findChild<SettingsView *>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(header.settingsPopover()->isVisible());

    first->row(QStringLiteral("Log out"))->click();
    EXPECT_FALSE(header.settingsPopover()->isVisible());
    EXPECT_FALSE(header.openSettings());
    // Lets the question come up and be cancelled before the second opening.
    settle(50);
    header.tool(QStringLiteral("Settings"))->click();
    // Deferred deletions are not carried out by ordinary event processing at this level, so they
    // are flushed here; otherwise the first sheet could still exist when it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QPointer<SettingsView> second = header.settingsPopover()->findChild<SettingsView *>();
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first) << "the closed sheet went with its popover";
}

// The rows that open the preferences and the feedback form leave the sheet open beside the window they show,
// also when that window takes the keyboard; a press outside the sheet closes it, its Settings button's too,
// which then does not open it again.
TEST_F(SettingsSheet, TheHeadersSheetStaysOpenBesideTheWindowsItsRowsOpen) {
    bool compact = false;
    bool loading = false;
    // The header sits in a real top-level window, since the test depends on which window is
    // active.
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *header = new TimeTrackerHeaderView(*session, Binding<bool>::to(compact), Binding<bool>::to(loading),
                                             mainScreenHeaderShell(controller.get()));
    column->addWidget(header);
    column->addStretch(1);
    window.resize(360, 400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    header->tool(QStringLiteral("Settings"))->click();
    ASSERT_NE(header->settingsPopover(), nullptr);
    PopoverFrame *frame = header->settingsPopover();
    auto *opened = frame->findChild<SettingsView *>();
    ASSERT_NE(opened, nullptr);
    for (const char *row : {"Account settings", "Preferences", "Share feedback"}) {
        SCOPED_TRACE(row);
        opened->row(QString::fromLatin1(row))->click();
        // What the row opens shows and takes the keyboard, as the preferences window does.
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        settle(50);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(header->openSettings());
        // Clears what the row opened, such as the feedback form, so the next row starts from the
        // same state.
        controller->dismissSheet();
    }
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Press and release are sent apart on purpose: the press closes the sheet, and the release
    // completes the button's click, which must not open it again.
    QTest::mousePress(header->tool(QStringLiteral("Settings")), Qt::LeftButton);
    QTest::mouseRelease(header->tool(QStringLiteral("Settings")), Qt::LeftButton);
    settle(50);
    EXPECT_FALSE(frame->isVisible()) << "the Settings button's press closes the sheet";
    EXPECT_FALSE(header->openSettings());
}

TEST_F(SettingsSheet, TheHeadersSheetTakesTheKeyboardBackWithItsWindowAndEscapeClosesIt) {
    bool compact = false;
    bool loading = false;
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *header = new TimeTrackerHeaderView(*session, Binding<bool>::to(compact), Binding<bool>::to(loading),
                                             mainScreenHeaderShell(controller.get()));
    column->addWidget(header);
    column->addStretch(1);
    window.resize(360, 400);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    header->tool(QStringLiteral("Settings"))->click();
    PopoverFrame *frame = header->settingsPopover();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));

    // A row opened a window that took the keyboard; it closes, and the window manager hands the keyboard to the
    // main window under the sheet.
    {
        // Lives in its own block, so it is destroyed before the main window is activated, just as
        // a closed window would be.
        QWidget other;
        other.resize(200, 100);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    window.activateWindow();
    // The activation was asked for the main window, yet the sheet above it must end up active;
    // this passes through the event loop, so it is polled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == frame; }, 10000))
        << "the sheet shown above the window has the keyboard";
    // The focus widget can be null right after an activation change; the key then goes to the
    // popover frame itself.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : frame, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }, 10000));
    EXPECT_FALSE(header->openSettings());
}

} // namespace
} // namespace hv::test

#include "SettingsViewTests.moc"
