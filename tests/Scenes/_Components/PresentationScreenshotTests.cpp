/*
 * Renders snackbar, banners, loading cover, sign-in frame, buttons and pills into screenshots,
 * once per theme. The fixture sets the theme and the window's margins, each test fills the layout
 * and shows the window, and save() waits and writes the picture. Apart from a check that the info
 * popover opened, nothing is compared; the result is meant to be looked at.
 */
#include "Scenes/ScreenshotSupport.h"
#include "Scenes/_Components/ControlsTestSupport.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/_Components/AuthScreenWrapperView.h"
#include "Scenes/_Components/AuthTextField.h"
#include "Scenes/_Components/BannerView.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/InfoPopover.h"
#include "Scenes/_Components/LoaderModifier.h"
#include "Scenes/_Components/PillScrollView.h"
#include "Scenes/_Components/PopoverInfoButton.h"
#include "Scenes/_Components/SnackbarManager.h"
#include "Scenes/_Components/SnackbarViewModifier.h"
#include "Scenes/_Components/ThemeHandlerModifier.h"
#include "Scenes/_Components/ThirdPartyButtonStyle.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// Pictures of the presentation pieces for a person to look at, in the light and the dark theme.
class PresentationScreenshotTest : public hv::test::ControlsTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        hv::test::setDarkTheme(GetParam());
        hv::themeHandler(window.get());
        window->setAutoFillBackground(true);
        layout->setContentsMargins(20, 20, 20, 20);
        layout->setSpacing(14);
    }
    // setDarkTheme() is not tied to this window, so the light theme is put back for the tests that
    // run afterwards.
    void TearDown() override {
        hv::test::setDarkTheme(false);
        ControlsTest::TearDown();
    }

    // A popover is a window of its own and would be missing from a picture of the main window, so
    // a test that opens one passes it as popup. The theme flag goes along with the name, because
    // both runs of a test use the same name.
    void save(const QString &name, QWidget *popup = nullptr) {
        hv::test::spinFor(450); // transitions end
        hv::test::saveScreenshot(window.get(), name, GetParam(), popup ? QList<QWidget *>{popup} : QList<QWidget *>{},
                                 QMargins(10, 10, 10, 10));
    }

    // The label has no parent when it is returned; it gets one, and with it an owner, when the
    // caller adds it to a widget's layout.
    static QLabel *text(const QString &content) {
        auto *label = new QLabel(content);
        label->setWordWrap(true);
        label->setFont(hv::controlTheme::systemFont(13));
        return label;
    }
};

TEST_P(PresentationScreenshotTest, SnackbarWithUndo) {
    window->resize(420, 260);
    layout->addWidget(text("Today · 3 entries"));
    layout->addStretch(1);
    // The manager is given a scheduler that drops the callback it receives, so nothing it
    // schedules runs and the snackbar cannot time out before the picture is taken.
    hv::Snackbar::Manager manager([](double, std::function<void()>) {});
    hv::snackbar(window.get(), manager);
    show();
    manager.show("Entry deleted", std::nullopt, {"Undo", [] {}});
    save("snackbar");
}

TEST_P(PresentationScreenshotTest, Banners) {
    window->resize(460, 330);
    // The three banners cover the optional parts: the first has only a close action, the second a
    // button and a close action, the third neither.
    layout->addWidget(new hv::BannerView("You are offline. Changes are kept and sent when the connection is back.",
                                         std::nullopt, hv::BannerView::Level::info, [] {}));
    layout->addWidget(new hv::BannerView("A new version is available.", hv::BannerView::Button{"Update now", [] {}},
                                         hv::BannerView::Level::warning, [] {}));
    layout->addWidget(
        new hv::BannerView("You are not a member of any organisation.", std::nullopt, hv::BannerView::Level::error));
    layout->addStretch(1);
    show();
    save("banners");
}

TEST_P(PresentationScreenshotTest, LoadingOverlay) {
    window->resize(360, 220);
    auto *content = new QWidget();
    auto *column = new QVBoxLayout(content);
    column->addWidget(text("Today"));
    for (const char *entry : {"Design review · 1:15:00", "Desktop client · 0:45:10", "Planning · 0:30:00"}) {
        column->addWidget(text(entry));
    }
    column->addStretch(1);
    layout->addWidget(content);
    // The cover is loading from the start, so it is already up when the window first appears, and
    // the entries show how much of the content remains visible beneath it.
    hv::loader(content, true);
    show();
    save("loading-overlay");
}

TEST_P(PresentationScreenshotTest, SignInFrameWithFieldError) {
    window->resize(400, 560);
    // Replaces the margins of 20 from SetUp(), so that the frame reaches the edges of the window.
    layout->setContentsMargins(0, 0, 0, 0);
    auto *controls = new QWidget();
    auto *column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *email = new hv::AuthTextField("Email");
    email->setText("jane@example");
    // The error is set by hand; the picture does not depend on any validation of the text above.
    email->setError(QString("Enter a valid email address"));
    column->addWidget(email);
    column->addWidget(new hv::AuthTextField("Workspace", QString("https://")));
    layout->addWidget(new hv::AuthScreenWrapperView(
        "Log in to Hourvane", {.subtitle = "Track time across all your projects", .onCancel = [] {}}, controls));
    show();
    save("sign-in-frame");
}

TEST_P(PresentationScreenshotTest, ProviderButtons) {
    window->resize(360, 190);
    // The sign-in screen's own marks.
    for (const auto &[title, icon] : {std::pair{"Continue with Google", ":/icons/logo-google.svg"},
                                      std::pair{"Continue with Microsoft", ":/icons/logo-microsoft.svg"},
                                      std::pair{"Continue with Apple", ":/icons/apple.logo.svg"}}) {
        auto *button = new QPushButton(title);
        button->setIcon(QIcon(QString::fromLatin1(icon)));
        hv::ThirdPartyButtonStyle::apply(button);
        layout->addWidget(button);
    }
    layout->addStretch(1);
    show();
    save("provider-buttons");
}

TEST_P(PresentationScreenshotTest, PillRowAndInfoPopover) {
    window->resize(380, 150);
    // The flag after the items is false here and true in the row below. True disables the row,
    // which leaves its pills without remove buttons, so the picture shows both forms.
    layout->addWidget(new hv::PillScrollView(
        QStringList{"design", "client work", "review", "meetings", "billable"}, false,
        [](const QString &s) { return s; }, [](const QString &) {}));
    layout->addWidget(new hv::PillScrollView(
        QStringList{"locked", "archived"}, true, [](const QString &s) { return s; }, [](const QString &) {}));
    auto *row = new QHBoxLayout();
    row->addWidget(text("Global shortcut"));
    auto *info = new hv::PopoverInfoButton("The shortcut starts and stops the timer from any application.");
    row->addWidget(info);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    show();
    QTest::mouseClick(info, Qt::LeftButton);
    // Stops here if the click opened nothing, since save() would otherwise be asked for a popover
    // that is not on the screen.
    ASSERT_TRUE(info->isShown());
    save("pills-and-info-popover", info->popover());
}

// Bool() yields false and true, so each test runs as light and then as dark, with the theme in its
// name.
INSTANTIATE_TEST_SUITE_P(Themes, PresentationScreenshotTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "dark" : "light"; });

} // namespace
