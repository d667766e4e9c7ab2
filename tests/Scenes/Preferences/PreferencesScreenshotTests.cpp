#include "PreferencesTestSupport.h"
#include "Scenes/ScreenshotSupport.h"

#include "Scenes/Preferences/Timer/PreferencesTimerView.h"

#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>

#include <map>

namespace hv::test {
namespace {

// The preferences window as a person sees it, in the light theme for the parameter false and the dark for true.
class PreferencesScreenshots : public PreferencesTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        // The light pictures keep the fresh "System default" of a desktop in its light style.
        if (GetParam()) {
            setDarkTheme(true);
        }
    }
    void TearDown() override {
        setDarkTheme(false);
        PreferencesTest::TearDown();
    }

    void save(const QString &name) {
        QWidget *window = preferencesWindow();
        window->activateWindow();
        QCoreApplication::processEvents();
        QTest::qWait(30);
        saveScreenshot(window, name, GetParam());
    }
};

TEST_P(PreferencesScreenshots, FreshDefaults) {
    open();
    save(QStringLiteral("preferences-general-defaults"));
}

TEST_P(PreferencesScreenshots, TrayTimerInCompactFormat) {
    open();
    toggle("Show timer in status bar")->click();
    general().timerFormatChoice(DurationStatusFormat::compact)->click();
    toggle("Show project in status bar")->click();
    save(QStringLiteral("preferences-general-tray-timer"));
}

// Chosen in the window itself: the window and its tabs follow at once.
TEST_P(PreferencesScreenshots, DarkChosen) {
    open();
    general().themeChoice(PreferencesGeneralView::Theme::dark)->click();
    save(QStringLiteral("preferences-general-dark-chosen"));
}

TEST_P(PreferencesScreenshots, ShortcutRowsIdleListeningAndRecorded) {
    open();
    for (const Shortcut shortcut : {Shortcut::startStopTimer, Shortcut::showHideApp}) {
        shortcuts().toggle(shortcut)->click();
    }
    save(QStringLiteral("preferences-shortcuts-idle"));
    shortcuts().recorderButton(Shortcut::startStopTimer)->click();
    save(QStringLiteral("preferences-shortcuts-listening"));
    pressKey(preferencesWindow(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier, 28);
    shortcuts().recorderButton(Shortcut::showHideApp)->click();
    pressKey(preferencesWindow(), Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier, 43);
    save(QStringLiteral("preferences-shortcuts-recorded"));
}

// Each tab as the window shows it, at that tab's own height: the Timer tab whole, without a scroll bar, the Auto
// Tracker tab well below the tallest; and no tab but the selected one marked by a focus ring.
TEST_P(PreferencesScreenshots, EveryTabAtItsOwnHeight) {
    open();
    QWidget *window = preferencesWindow();
    PreferencesViewController *tabs = preferences->viewController();
    const QList<std::pair<Preferences, QString>> names{{Preferences::general, "general"},
                                                       {Preferences::timer, "timer"},
                                                       {Preferences::autotracker, "autotracker"},
                                                       {Preferences::account, "account"}};
    std::map<Preferences, int> heights;
    std::map<Preferences, QColor> margins;
    for (const auto &[tab, name] : names) {
        tabs->selectTab(tab);
        ASSERT_TRUE(spinUntil(
            [&] {
                QCoreApplication::processEvents();
                return window->height() == tabs->sizeHint().height();
            },
            5000))
            << name.toStdString();
        heights[tab] = window->height();
        EXPECT_LE(tabs->view(tab)->height(), PreferencesViewController::maximumTabHeight) << name.toStdString();
        save(QStringLiteral("preferences-tab-") + name);
        // The page's margin, beside its first section.
        margins[tab] = window->grab().toImage().pixelColor(tabs->view(tab)->mapTo(window, QPoint(6, 6)));
    }
    EXPECT_EQ(margins[Preferences::timer].name(), margins[Preferences::general].name()) << "the window's own ground";
    EXPECT_EQ(margins[Preferences::autotracker].name(), margins[Preferences::general].name());
    auto *timer = static_cast<PreferencesTimerView *>(tabs->view(Preferences::timer));
    EXPECT_EQ(timer->scrollArea()->verticalScrollBar()->maximum(), 0) << "the fresh Timer tab fits whole";
    EXPECT_LT(heights[Preferences::autotracker], 400);
    EXPECT_LT(heights[Preferences::autotracker], heights[Preferences::account]);
    EXPECT_NE(heights[Preferences::account], heights[Preferences::general]);
}

// The theme's radio buttons read the same way in both themes: the chosen one an accent disc with a white dot, the
// others an empty ring on the field colour.
TEST_P(PreferencesScreenshots, RadioButtons) {
    open();
    general()
        .themeChoice(GetParam() ? PreferencesGeneralView::Theme::dark : PreferencesGeneralView::Theme::light)
        ->click();
    save(QStringLiteral("preferences-radio-buttons"));
    const auto centre = [](QAbstractButton *button) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect indicator = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
        const QImage image = button->grab().toImage();
        const QPoint middle = QRectF(indicator).center().toPoint();
        return std::pair{QColor(image.pixel(middle)), QColor(image.pixel(middle + QPoint(4, 0)))};
    };
    for (const auto theme : {PreferencesGeneralView::Theme::system, PreferencesGeneralView::Theme::light,
                             PreferencesGeneralView::Theme::dark}) {
        QAbstractButton *button = general().themeChoice(theme);
        const auto [middle, ring] = centre(button);
        if (button->isChecked()) {
            EXPECT_EQ(middle, QColor(Qt::white));
            EXPECT_EQ(ring, controlTheme::controlAccent());
        } else {
            // One colour inside the ring, the field's over the ground (the dark field is translucent), no dot.
            EXPECT_EQ(middle, ring);
            EXPECT_NE(middle, controlTheme::controlAccent());
        }
    }
}

TEST_P(PreferencesScreenshots, ApplicationStoreEditionWithThreeTabs) {
    open(GlobalSettings::AppType::AppStore);
    save(QStringLiteral("preferences-app-store"));
}

INSTANTIATE_TEST_SUITE_P(Themes, PreferencesScreenshots, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "dark" : "light"; });

} // namespace
} // namespace hv::test
