/*
 * Saves pictures of the Account tab and its pending approvals sheet in chosen states, once for
 * each theme. A test arranges the service's user first, because the tab reads it while
 * makeShownTab() runs, then brings the widgets into the wanted state and saves. Where a state
 * arrives late or could fail to come, the test waits for it or asserts it beforehand, so that a
 * picture does not silently show something else.
 */
#include "PreferencesAccountTestSupport.h"
#include "Scenes/ScreenshotSupport.h"

#include "Scenes/_Components/CachedAsyncImage.h"

#include <QBuffer>
#include <QEnterEvent>
#include <QLinearGradient>

namespace hv::test {
namespace {

// Pictures of the Account tab and its sheet for a person to look at, in the light and the dark theme.
class AccountTabScreenshot : public ThemedScreenshotTest<AccountTabTest> {
protected:
    void TearDown() override {
        // Null in the tests that open no sheet, where the deletion does nothing. Otherwise the
        // sheet goes before the window that is its parent.
        delete sheetView;
        ThemedScreenshotTest<AccountTabTest>::TearDown();
    }

    PreferencesAccountView *makeShownTab() {
        makeTab();
        // The tab has its content by now, so the window can take the size that content needs.
        // Processing the events lets the new layout take effect before a picture is taken.
        window->adjustSize();
        QCoreApplication::processEvents();
        return tab;
    }

    // A portrait the service serves as the user's picture.
    void servePicture() {
        // Drawn in code, so the test needs no image file. The head spans 28 to 96 from the top;
        // the shoulders are an ellipse around 168 with a radius of 58, so they begin at 110 and
        // are cut off by the lower edge at 160.
        QImage portrait(160, 160, QImage::Format_ARGB32);
        QPainter painter(&portrait);
        QLinearGradient sky(0, 0, 0, 160);
        sky.setColorAt(0, QColor(0x6f, 0xa8, 0xdc));
        sky.setColorAt(1, QColor(0x2d, 0x5f, 0x8b));
        painter.fillRect(portrait.rect(), sky);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xf1, 0xc2, 0x9b));
        painter.drawEllipse(QPointF(80, 62), 30, 34);
        painter.setBrush(QColor(0x3b, 0x3b, 0x4f));
        painter.drawEllipse(QPointF(80, 168), 62, 58);
        // The painter has to let go of the image before it is encoded.
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        portrait.save(&buffer, "PNG");
        service.on("GET", QStringLiteral("/pictures/user.png"), Answer{200, png, {{"Content-Type", "image/png"}}},
                   false);
        // The tab learns the picture's address from the user record, so this has to be set before
        // the tab is made.
        serviceUser().profilePicture = service.frontendURL() + QStringLiteral("/pictures/user.png");
    }

    void save(const QString &name) { savePicture(QStringLiteral("preferences-account-") + name); }
    void saveSheet(const QString &name) {
        QCoreApplication::processEvents();
        saveScreenshot(sheetView, QStringLiteral("preferences-account-sheet-") + name, GetParam());
    }

    PendingApprovalRequestsView *sheetView = nullptr;
};

TEST_P(AccountTabScreenshot, WithPicture) {
    servePicture();
    makeShownTab();
    // The picture is fetched separately from the work settle() waits for. Without this wait the
    // saved tab could still be without it.
    ASSERT_TRUE(spinUntil([this] { return tab->profilePicture()->image()->loader().image().has_value(); }, 15000));
    save(QStringLiteral("picture"));
}

TEST_P(AccountTabScreenshot, InitialsAndEditOnHover) {
    serviceUser().name = QStringLiteral("Ada Lovelace");
    makeShownTab();
    save(QStringLiteral("initials"));
    // The pointer is not really moved; the event alone puts the picture into its hover state.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(tab->profilePicture(), &enter);
    ASSERT_TRUE(tab->profilePicture()->isShowingEdit());
    save(QStringLiteral("edit-hover"));
    // The keyboard on it shows "Edit" as well, inside the ring.
    QEvent leave(QEvent::Leave);
    // Ends the hover first, so that the "Edit" shown next can only come from the keyboard focus.
    QApplication::sendEvent(tab->profilePicture(), &leave);
    tab->profilePicture()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tab->profilePicture()->isShowingEdit());
    save(QStringLiteral("edit-keyboard"));
}

TEST_P(AccountTabScreenshot, TwelveHourDayStartAndTheZoneMenu) {
    setServiceSetting("timeFormat", QStringLiteral("HOUR12"));
    setServiceSetting("myStartOfDay", QStringLiteral("08:30"));
    // The zone menu's row is hidden while the zone follows the system.
    AppSharedData::setIsAutomaticTimeZoneEnabled(false);
    makeShownTab();
    ASSERT_EQ(tab->dayStartField()->text(), "08:30 AM");
    save(QStringLiteral("12-hour-zone-menu"));
}

TEST_P(AccountTabScreenshot, AggregatedViewHasNoZoneRows) {
    setAggregated(true);
    makeShownTab();
    save(QStringLiteral("aggregated"));
}

TEST_P(AccountTabScreenshot, LoadingCover) {
    makeShownTab();
    // Set only after the tab has loaded. The answer takes 1500 ms, so the cover is still up when
    // the picture is taken after about 100 ms.
    service.on("PUT", QString::fromLatin1(settingsPath), Answer::empty().delayed(1500));
    choose(tab->dateFormatPicker(), QStringLiteral("YYYY-MM-DD"));
    ASSERT_TRUE(tab->store().isLoading());
    QTest::qWait(100);
    save(QStringLiteral("loading"));
    // Lets the delayed save end before the tab is deleted.
    settle();
}

TEST_P(AccountTabScreenshot, PendingApprovalsSheet) {
    pending("a1", "Acme Studio", "2026-03-02T00:00:00Z", "2026-03-08T00:00:00Z");
    pending("a2", "Field Team", "2026-03-09T00:00:00Z", "2026-03-15T00:00:00Z");
    // The same workspace as the first request, so the picture shows one group with two periods
    // next to a group with one.
    pending("a3", "Acme Studio", "2026-03-16T00:00:00Z", "2026-03-22T00:00:00Z");
    makeShownTab();
    sheetView = new PendingApprovalRequestsView(*provider, {}, {}, window.get());
    sheetView->open();
    ASSERT_TRUE(spinUntil([this] { return !sheetView->isLoading(); }, 15000));
    saveSheet(QStringLiteral("listed"));
    sheetView->confirmationField()->setText(QStringLiteral("UNSUBMIT"));
    saveSheet(QStringLiteral("typed"));
    service.on("PATCH", QString::fromLatin1(withdrawPath),
               Answer::error(500, std::nullopt, QStringLiteral("Withdrawal failed")));
    sheetView->unsubmitButton()->click();
    ASSERT_TRUE(spinUntil([this] { return !sheetView->isLoading(); }, 15000));
    waitForAlerts(1);
    saveSheet(QStringLiteral("failed"));
}

// Bool() runs each test with false and true; the lambda turns that value into the end of the
// test's name, light or dark.
INSTANTIATE_TEST_SUITE_P(Themes, AccountTabScreenshot, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "dark" : "light"; });

} // namespace
} // namespace hv::test
