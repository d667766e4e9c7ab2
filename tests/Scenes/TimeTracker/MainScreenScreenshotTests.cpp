#include "MainScreenTestSupport.h"

#include "../ScreenshotSupport.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Shell/MainWindow.h"
#include "Scenes/TimeTracker/TimeTrackerListModel.h"
#include "Scenes/TimeTracker/TimeTrackerListView.h"
#include "Scenes/TimeTracker/TimeTrackerView.h"
#include "Scenes/TimerBar/TimeTrackerRunningView.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/ControlsTestSupport.h"
#include "Scenes/_Components/SnackbarManager.h"
#include "Scenes/_Components/SnackbarView.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace hv::test {
namespace {

// Shows each alert as the message box would, long enough for its picture, then answers it with its last button.
class PicturedAlerts final : public AlertPresenter {
public:
    std::function<void(QWidget *box)> picture;
    std::optional<int> runModal(const Alert &alert) override {
        MessageBoxAlertPresenter boxes;
        boxes.shown = [this, &alert](QMessageBox &box) {
            (void)QTest::qWaitForWindowExposed(&box);
            if (picture) {
                picture(&box);
            }
            for (QAbstractButton *button : box.buttons()) {
                if (button->text() == alert.buttonTitles.last()) {
                    button->click();
                }
            }
        };
        return boxes.runModal(alert);
    }
};

// The main screen as the program shows it (every part installed) in a window of 440 by 720 points, drawn light
// for false and dark for true, with several weeks of entries (or none).
class MainScreenShots : public MainScreenTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        screen.reset();
        setDarkTheme(GetParam());
        controlTheme::themeAlerts();
        AlertService::shared().setPresenter(&pictured);
        showSnackbars();
    }

    void TearDown() override {
        Snackbar::dismissAll();
        window.reset();
        MessageBoxAlertPresenter::setAppearance({});
        setDarkTheme(false);
        MainScreenTest::TearDown();
    }

    TimeTrackerView &show() {
        window = std::make_unique<QWidget>();
        view = showInWindow(*window);
        spinFor(50);
        return *view;
    }

    void picture(const QString &name, const QList<QWidget *> &popups = {}) {
        saveScreenshot(window.get(), QStringLiteral("main-screen-") + name, GetParam(), popups);
    }

    int firstGroupOfSeveral() {
        const auto &rows = view->listModel().rows();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].kind == TimeTrackerListModel::Kind::group && rows[i].group->hasMultipleEntries()) {
                return int(i);
            }
        }
        return -1;
    }

    PicturedAlerts pictured;
    std::unique_ptr<QWidget> window;
    TimeTrackerView *view = nullptr;
};

TEST_P(MainScreenShots, WeeksOfEntriesAndAnExpandedGroup) {
    seedWeeks();
    show();
    picture(QStringLiteral("weeks"));
    const int group = firstGroupOfSeveral();
    ASSERT_GE(group, 0);
    view->listModel().activate(group);
    spinFor(30);
    picture(QStringLiteral("expanded-group"));
    view->listView()->verticalScrollBar()->setValue(420);
    spinFor(30);
    picture(QStringLiteral("scrolled"));
}

// The list's scroll bar is drawn in the theme: its track is not light in the dark theme, nor dark in the light one.
// Its arrows and handle contrast with the track by design, so only a few points of the bar may be off the theme.
TEST_P(MainScreenShots, TheListsScrollBarFollowsTheTheme) {
    seedWeeks();
    show();
    const QScrollBar *bar = view->listView()->verticalScrollBar();
    ASSERT_TRUE(spinUntil([&] { return bar->isVisible() && bar->maximum() > 0; }));
    const QImage shot = window->grab().toImage();
    const QRect area(bar->mapTo(window.get(), QPoint(0, 0)), bar->size());
    int offTheme = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int lightness = QColor(shot.pixel(x, y)).lightness();
            offTheme += GetParam() ? lightness > 160 : lightness < 96;
        }
    }
    picture(QStringLiteral("scroll-bar"));
    EXPECT_LT(offTheme, area.width() * area.height() / 20) << "of " << area.width() * area.height() << " points";
}

TEST_P(MainScreenShots, TheEmptyState) {
    show();
    picture(QStringLiteral("empty"));
}

TEST_P(MainScreenShots, ARowsMenuAndTheDeleteConfirmation) {
    seedWeeks();
    show();
    TimeTrackerListView *list = view->listView();
    const int row = 2;
    const QRect rect = list->visualRect(view->listModel().index(row));
    list->openRowMenu(row, rect.center());
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QWidget *menu = QApplication::activePopupWidget();
    picture(QStringLiteral("row-menu"), {menu});
    menu->close();

    bool pictured_ = false;
    pictured.picture = [&](QWidget *box) {
        box->move(window->geometry().center() - box->rect().center());
        QCoreApplication::processEvents();
        picture(QStringLiteral("delete-confirmation"), {box});
        pictured_ = true;
    };
    view->listModel().rowActions(row).onDelete();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pictured_; }));
}

TEST_P(MainScreenShots, TheSnackbarAfterADelete) {
    seedWeeks();
    show();
    const auto &row = view->listModel().row(2);
    addServiceEntry(*row.entry);
    view->store().deleteEntries({*row.entry});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->findChild<SnackbarView *>() != nullptr; }, 5000));
    spinFor(400);
    picture(QStringLiteral("snackbar"));
}

// Three times into compact mode and out: the strip holds the timer bar's whole card, and the window comes back
// as high and where it was each time.
TEST_P(MainScreenShots, CompactMode) {
    seedWeeks();
    show();
    // As the main window's controller does, the strip goes without the window's frame.
    view->setWindowControl(
        {.window = [this] { return window.get(); },
         .setAlwaysOnTop = {},
         .setWindowButtonsVisible =
             [this](bool visible) { setWindowFlags(window.get(), Qt::FramelessWindowHint, !visible); }});
    const QRect regular = window->frameGeometry();
    for (int cycle = 1; cycle <= 3; ++cycle) {
        view->store().setCompact(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry().height() == 48; })) << cycle;
        QCoreApplication::processEvents();
        EXPECT_EQ(window->frameGeometry().topLeft(), regular.topLeft()) << cycle;
        auto *bar = qobject_cast<TimeTrackerRunningView *>(view->timerBar());
        ASSERT_NE(bar, nullptr);
        const QRect card(bar->card()->mapTo(window.get(), QPoint()), bar->card()->size());
        EXPECT_EQ(card.height(), TimeTrackerRunningView::compactHeight) << cycle;
        EXPECT_TRUE(window->rect().contains(card)) << "the card fits the strip whole, cycle " << cycle;
        picture(QStringLiteral("compact-%1").arg(cycle));
        view->store().setCompact(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() == regular; })) << cycle;
    }
}

INSTANTIATE_TEST_SUITE_P(Appearances, MainScreenShots, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "dark" : "light"; });

} // namespace
} // namespace hv::test
