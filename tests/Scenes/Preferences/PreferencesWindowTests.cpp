#include "PreferencesTestSupport.h"

#include "Scenes/Shell/MainWindowController.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QImage>
#include <QPointer>
#include <QTest>

namespace hv::test {
namespace {

using PreferencesWindow = PreferencesTest;

// The tabs an edition shows, and the tab each opening value selects: a tab the edition lacks leaves the
// selection where it was rather than landing on whatever sits at its position.
TEST_F(PreferencesWindow, EachEditionShowsItsTabsAndSelectsThemByName) {
    using P = Preferences;
    struct Row {
        GlobalSettings::AppType appType;
        QList<P> tabs;
        QList<std::pair<P, P>> selections; // requested, then selected
    };
    const QList<Row> rows{
        {GlobalSettings::AppType::Standalone,
         {P::general, P::timer, P::autotracker, P::account},
         {{P::account, P::account}, {P::autotracker, P::autotracker}, {P::general, P::general}}},
        {GlobalSettings::AppType::AppStore,
         {P::general, P::timer, P::account},
         {{P::account, P::account}, {P::autotracker, P::account}, {P::timer, P::timer}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(int(row.appType));
        PreferencesViewController &tabs = *open(row.appType).viewController();
        EXPECT_EQ(tabs.tabs(), row.tabs);
        EXPECT_EQ(tabs.selectedTab(), P::general);
        for (const auto &[requested, selected] : row.selections) {
            tabs.selectTab(requested);
            EXPECT_EQ(tabs.selectedTab(), selected);
        }
    }
    // The build's own table has the General tab in every edition.
    EXPECT_EQ(
        PreferencesViewController(*provider, GlobalSettings::AppType::AppStore, preferencesTabs({})).tabs().first(),
        P::general);
}

TEST_F(PreferencesWindow, IsTitledFixedInWidthAndTakesTheSelectedTabsHeight) {
    open();
    QWidget *window = preferencesWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Preferences"));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->width(), PreferencesViewController::windowWidth);
    const int generalHeight = window->height();
    EXPECT_LE(general().height(), PreferencesViewController::maximumTabHeight);
    preferences->viewController()->selectTab(Preferences::autotracker);
    EXPECT_TRUE(spinUntil([&] { return window->height() < generalHeight; }, 5000));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

// A tab that is not selected draws nothing in the accent colour: neither its own look nor a focus ring, whether the
// window gave it the focus on showing or the keyboard moved it there before another tab was clicked.
TEST_F(PreferencesWindow, OnlyTheSelectedTabIsMarked) {
    open();
    QWidget *window = preferencesWindow();
    window->activateWindow();
    ASSERT_TRUE(spinUntil([&] { return window->isActiveWindow(); }, 5000));
    QAbstractButton *buttons[2] = {};
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->accessibleName() == QStringLiteral("General")) {
            buttons[0] = button;
        } else if (button->accessibleName() == QStringLiteral("Timer")) {
            buttons[1] = button;
        }
    }
    ASSERT_TRUE(buttons[0] && buttons[1]);
    const auto accentPixels = [](QWidget *button) {
        const QImage image = button->grab().toImage();
        const QColor accent = controlTheme::controlAccent();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += QColor(image.pixel(x, y)) == accent ? 1 : 0;
            }
        }
        return count;
    };
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::TabFocusReason}) {
        preferences->viewController()->selectTab(Preferences::general);
        buttons[0]->setFocus(reason);
        ASSERT_GT(accentPixels(buttons[0]), 0) << "the selected tab is drawn in the accent colour";
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        ASSERT_EQ(preferences->viewController()->selectedTab(), Preferences::timer);
        EXPECT_EQ(accentPixels(buttons[0]), 0) << reason;
    }
}

// Escape and the desktop's close keys close the window, unless a shortcut is being recorded: then they are the
// recording's (Escape ends it).
TEST_F(PreferencesWindow, EscapeAndTheCloseKeysCloseItButNotWhileAShortcutIsRecorded) {
    launch();
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
        SCOPED_TRACE(keys.toString().toStdString());
        open();
        QPointer<QWidget> window = preferencesWindow();
        if (!shortcuts().toggle(Shortcut::startStopTimer)->isChecked()) {
            shortcuts().toggle(Shortcut::startStopTimer)->click();
        }
        spinFor(20);
        shortcuts().recorderButton(Shortcut::startStopTimer)->click();
        ASSERT_TRUE(shortcuts().isListening(Shortcut::startStopTimer));
        QTest::keySequence(window, keys);
        QCoreApplication::processEvents();
        ASSERT_TRUE(window && window->isVisible());
        if (shortcuts().isListening(Shortcut::startStopTimer)) {
            QTest::keyClick(window, Qt::Key_Escape);
        }
        ASSERT_FALSE(shortcuts().isListening(Shortcut::startStopTimer));
        QTest::keySequence(shortcuts().recorderButton(Shortcut::startStopTimer), keys);
        EXPECT_TRUE(spinUntil([&] { return !window || !window->isVisible(); }, 5000));
        preferences.reset();
    }
}

// Only the General tab's recorder hears the key presses that no control of the window took.
TEST_F(PreferencesWindow, ForwardsUnhandledKeyPressesOnlyWhileGeneralIsSelected) {
    open();
    QList<std::tuple<int, Qt::KeyboardModifiers, quint32>> posted;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(
        &context, NotificationName::preferencesWindowKeydownEvent, [&](const Notification &notification) {
            const auto *event = dynamic_cast<const QKeyEvent *>(notification.object.value<QEvent *>());
            ASSERT_NE(event, nullptr);
            posted.append({event->key(), event->modifiers(), event->nativeScanCode()});
        });
    const auto ctrlAltT =
        std::tuple<int, Qt::KeyboardModifiers, quint32>{Qt::Key_T, Qt::ControlModifier | Qt::AltModifier, 28};
    // Sent to a control that has no use for it, the press travels up to the window.
    pressKey(shortcuts().recorderButton(Shortcut::startStopTimer), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier,
             28);
    EXPECT_EQ(posted, (QList{ctrlAltT}));
    for (const Preferences tab : {Preferences::timer, Preferences::autotracker, Preferences::account}) {
        preferences->viewController()->selectTab(tab);
        pressKey(preferencesWindow(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier, 28);
    }
    EXPECT_EQ(posted.size(), 1);
    preferences->viewController()->selectTab(Preferences::general);
    pressKey(preferencesWindow(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier, 28);
    EXPECT_EQ(posted.size(), 2);
}

TEST_F(PreferencesWindow, AsksForTheWorkCapacityOnOpeningAndSaysNothingWhenThatFails) {
    const QString path = QStringLiteral("/users/%1/workspaces/w1/work-capacity").arg(StandInService::userId);
    const auto capacityRequests = [&] {
        qsizetype count = 0;
        for (const RecordedRequest &request : service.requests()) {
            count += request.path.endsWith(path) ? 1 : 0;
        }
        return count;
    };
    open();
    EXPECT_TRUE(spinUntil([&] { return capacityRequests() == 1; }, 10000));
    setReachable(false);
    open();
    settle(200);
    EXPECT_EQ(capacityRequests(), 1);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

// Each choice posts one themeChanged, and the window and its tab area take the new background at once.
TEST_F(PreferencesWindow, AThemeChoiceStoresItsKeysAndRepaintsTheWindowAtOnce) {
    open();
    using T = PreferencesGeneralView::Theme;
    EXPECT_EQ(general().theme(), T::system);
    int posts = 0;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(&context, NotificationName::themeChanged,
                                                    [&](const Notification &) { ++posts; });
    const struct {
        T theme;
        bool useSystem, dark;
    } rows[] = {{T::dark, false, true}, {T::light, false, false}, {T::system, true, false}, {T::dark, false, true}};
    for (const auto &row : rows) {
        const int before = posts;
        general().themeChoice(row.theme)->click();
        EXPECT_EQ(posts, before + 1);
        EXPECT_EQ(UserDefaults::shared().optionalBool(QStringLiteral("useSystemThemeEnabled")), row.useSystem);
        EXPECT_EQ(UserDefaults::shared().optionalBool(QStringLiteral("darkModeEnabled")), row.dark);
    }
    const QImage picture = preferencesWindow()->grab().toImage();
    const QColor dark(0x44, 0x44, 0x44);
    EXPECT_EQ(picture.pixelColor(3, 3), dark);                    // the tabs' toolbar
    EXPECT_EQ(picture.pixelColor(3, picture.height() - 3), dark); // below the sections
    general().themeChoice(T::light)->click();
    EXPECT_EQ(preferencesWindow()->grab().toImage().pixelColor(3, 3), QColor(Qt::white));
}

} // namespace
} // namespace hv::test
