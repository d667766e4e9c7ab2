#include "Scenes/LongTextSupport.h"
#include "Scenes/TimerBar/TimerBarTestSupport.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/TimerBar/CardShadow.h"
#include "Scenes/TimerBar/TimeTrackerRunningDescriptionText.h"

#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <functional>

using namespace hv;
using namespace hv::test;

namespace {

class TimerBar : public TimerBarTest {
protected:
    static Project project(const QString &name, std::optional<QString> client = std::nullopt) {
        Project made;
        made.id = QStringLiteral("p-") + name;
        made.name = name;
        made.color = QStringLiteral("#E91E63");
        made.badgeColor = QColor(0xE9, 0x1E, 0x63);
        if (client) {
            made.client = Client();
            made.client->name = *client;
        }
        return made;
    }

    static Project::Task task(std::optional<QString> name) {
        Project::Task made;
        made.id = QStringLiteral("t1");
        made.name = std::move(name);
        return made;
    }

    static void hover(QWidget *widget, bool inside) {
        if (inside) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
            QApplication::sendEvent(widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(widget, &leave);
        }
    }
};

} // namespace

// The state follows the manager's entry and keeps the mode the user chose; every refresh is announced and
// refreshes the menus, also when nothing changed.
TEST_F(TimerBar, RefreshBuildsTheRunningItemAndKeepsTheMode) {
    QSignalSpy changes(&store(), &TimeTrackerRunningViewStore::stateChanged);
    store().setState(TimeTrackerRunningState::default_(Mode::break_));
    store().refreshState();
    EXPECT_FALSE(store().state().isRunning());
    EXPECT_EQ(store().mode(), Mode::break_);

    TimeEntry running = entry(QStringLiteral("e1"), Clock::now().addSecs(-3723), std::nullopt, QStringLiteral(" \n "));
    running.project = project(QStringLiteral("Website"));
    running.task = task(QStringLiteral("Design"));
    running.billable = true;
    running.tags = {Tag()};
    manager->setRunning(running);
    store().refreshState();
    ASSERT_TRUE(store().state().item());
    const TimeTrackerRunningState::RunningItem item = *store().state().item();
    EXPECT_EQ(store().mode(), Mode::break_);
    EXPECT_EQ(item.description, std::nullopt);
    EXPECT_EQ(item.project, running.project);
    EXPECT_EQ(item.task, running.task);
    EXPECT_FALSE(item.hasTags) << "resolved tags without identifiers";
    EXPECT_TRUE(item.isBillable);
    EXPECT_EQ(item.time, QStringLiteral("01:02:03"));

    running.tagIds = {QStringLiteral("tag-1")};
    manager->setRunning(running);
    store().refreshState();
    EXPECT_TRUE(store().state().item()->hasTags);

    manager->clearRunning();
    store().refreshState();
    store().refreshState();
    EXPECT_FALSE(store().state().isRunning());
    EXPECT_EQ(store().mode(), Mode::break_);
    EXPECT_EQ(changes.count(), 6);
    EXPECT_EQ(menuUpdates, 5);
}

// Hours, minutes and seconds whatever duration format the workspace shows, with the sign of a start in the
// future and the workspace's grouping from a thousand hours on.
TEST_F(TimerBar, ElapsedTimeIsAlwaysTheFullFormat) {
    Workspace workspace = provider->workspace();
    workspace.settings.durationFormat = DurationFormat::decimal;
    workspace.settings.numberFormat = NumberFormat::commaPeriod;
    provider->setWorkspace(workspace);
    const struct {
        double seconds;
        const char *text;
    } cases[] = {
        {5, "00:00:05"},
        {3723, "01:02:03"},
        {-5, "-00:00:05"},
        {-0.4, "-00:00:00"},
        {25 * 3600, "25:00:00"},
        {999 * 3600, "999:00:00"},
        {1000 * 3600, "1,000:00:00"},
    };
    for (const auto &[seconds, text] : cases) {
        EXPECT_EQ(TimeTrackerRunningViewStore::elapsedTime(seconds, *provider), QString::fromLatin1(text)) << seconds;
    }
}

TEST_F(TimerBar, RunningItemsCompareEveryField) {
    const TimeTrackerRunningState::RunningItem item{.description = QStringLiteral("Work"), .time = "00:00:01"};
    TimeTrackerRunningState::RunningItem later = item;
    later.time = QStringLiteral("00:00:02");
    EXPECT_NE(item, later);
    EXPECT_EQ(item, TimeTrackerRunningState::RunningItem(item));
    TimeTrackerRunningState::RunningItem withProject = item;
    withProject.project = project(QStringLiteral("Website"));
    EXPECT_NE(item, withProject);
    EXPECT_EQ(placeholder(Mode::break_), QStringLiteral("What did you do?"));
    EXPECT_EQ(placeholder(Mode::manual), QStringLiteral("What have you worked on?"));
}

// The start and stop image by the state and the pointer; the running state shows stop in every mode.
TEST_F(TimerBar, StartStopButtonShowsTheImageOfItsState) {
    using State = TimeTrackerRunningState;
    const State running = State::running({}, Mode::manual);
    const struct {
        State state;
        const char *image;
    } cases[] = {
        {State::default_(Mode::timer), "time-tracker-timer"},
        {State::default_(Mode::break_), "time-tracker-break"},
        {State::default_(Mode::manual), "time-tracker-manual"},
        {running, "time-tracker-stop"},
    };
    int clicks = 0;
    TimeTrackerRunningButton button(
        State::default_(Mode::timer), false, [&] { ++clicks; }, window.get());
    window->show();
    for (const auto &[state, image] : cases) {
        button.setMode(state);
        hover(&button, false);
        EXPECT_EQ(button.imageName(), QString::fromLatin1(image));
        hover(&button, true);
        EXPECT_EQ(button.imageName(), QString::fromLatin1(image) + QStringLiteral("-hover"));
    }
    EXPECT_EQ(button.size(), QSize(40, 40));
    button.setCompact(true);
    EXPECT_EQ(button.size(), QSize(28, 28));
    // The transparent corner of the round image is the button too.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks, 1);
}

// Each role's help text; hovering changes the look, never the size; a click runs the action once.
TEST_F(TimerBar, StateButtonsShowTheirRoleAndHover) {
    const struct {
        Role role;
        const char *help;
    } cases[] = {{Role::timer, "Timer mode"},
                 {Role::break_, "Break mode"},
                 {Role::manual, "Manual mode"},
                 {Role::discard, "Discard"},
                 {Role::compact, "Expand"}};
    window->show();
    for (const auto &[role, help] : cases) {
        int clicks = 0;
        TimeTrackerRunningStateButton button(
            role, [&] { ++clicks; }, window.get());
        button.show();
        EXPECT_EQ(button.toolTip(), QString::fromLatin1(help));
        EXPECT_FALSE(button.isHovering());
        const QImage before = button.grab().toImage();
        hover(&button, true);
        EXPECT_TRUE(button.isHovering());
        EXPECT_NE(button.grab().toImage(), before) << help;
        EXPECT_EQ(button.size(), QSize(28, 28));
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(clicks, 1);
    }
}

// The ring shows where the keyboard is once it is in use: the keyboard a window hands its first stop when it is
// activated (at start, after a restart with a running entry) is none, until a key is pressed there.
TEST_F(TimerBar, TheRingWaitsForTheKeyboardsUse) {
    TimeTrackerRunningDescriptionText text([] {}, window.get());
    text.setDescription(QStringLiteral("Planning"));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QImage plain = text.grab().toImage();
    text.setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_TRUE(text.hasFocus());
    EXPECT_EQ(text.grab().toImage(), plain) << "the window's own focus";
    QTest::keyClick(&text, Qt::Key_Shift);
    EXPECT_NE(text.grab().toImage(), plain) << "a key pressed there";
    text.clearFocus();
    text.setFocus(Qt::TabFocusReason);
    EXPECT_NE(text.grab().toImage(), plain) << "Tab";
}

// A text of megabytes would be measured whole at every paint of the bar: each is cut when it is set.
TEST_F(TimerBar, VeryLongTextsAreCutWhenTheyAreSet) {
    const QString huge = megabytesOf(u'd');
    TimeTrackerRunningDescriptionText text([] {}, window.get());
    text.setDescription(huge);
    EXPECT_TRUE(isShownCut(text.description(), u'd'));
    EXPECT_TRUE(isShownCut(text.toolTip(), u'd'));
    EXPECT_TRUE(isShownCut(text.accessibleName(), u'd'));
    text.setDescription(QStringLiteral("Planning"));
    EXPECT_EQ(text.description(), QStringLiteral("Planning"));

    EXPECT_TRUE(isShownCut(TimeTrackerRunningProjectButton::title(project(huge, huge), task(huge), {}), u'd'));
}

TEST_F(TimerBar, ProjectButtonNamesProjectTaskAndClient) {
    const auto location = [] { return QStringLiteral("location"); };
    Project nameless = project(QStringLiteral("x"));
    nameless.name.reset();
    const struct {
        std::optional<Project> project;
        std::optional<Project::Task> task;
        const char *title;
    } cases[] = {
        {std::nullopt, task(QStringLiteral("Design")), "No location yet"},
        {nameless, task(QStringLiteral("Design")), "No location yet"},
        {project(QStringLiteral("Website"), QStringLiteral("Acme")), task(std::nullopt), "Website - Acme"},
        {project(QStringLiteral("Website")), task(QStringLiteral("Design")), "Website: Design"},
        {project(QStringLiteral("Website"), QStringLiteral("Acme")), task(QStringLiteral("Design")),
         "Website: Design - Acme"},
    };
    for (const auto &[project, task, title] : cases) {
        EXPECT_EQ(TimeTrackerRunningProjectButton::title(project, task, location), QString::fromUtf8(title));
    }
    TimeTrackerRunningProjectButton button(
        std::nullopt, std::nullopt, [] {}, location, window.get());
    EXPECT_EQ(button.opacity(), 0.85);
    hover(&button, true);
    EXPECT_EQ(button.opacity(), 1.0);
}

// The column beside the start and stop button offers only the switches to other available modes, the discard
// while an entry runs, and the Expand alone in the compact layout.
TEST_F(TimerBar, ModeColumnOffersTheOtherAvailableModes) {
    const struct {
        bool forceTimer;
        bool breaks;
        Mode mode;
        QList<Role> roles;
    } cases[] = {
        {false, true, Mode::timer, {Role::manual, Role::break_}},
        {false, true, Mode::break_, {Role::timer, Role::manual}},
        {false, false, Mode::manual, {Role::timer}},
        {true, true, Mode::timer, {Role::break_}},
        {true, true, Mode::break_, {Role::timer}},
        {true, false, Mode::timer, {}},
    };
    for (const auto &[forceTimer, breaks, mode, roles] : cases) {
        Bar *made = makeBar(forceTimer, breaks);
        store().setState(TimeTrackerRunningState::default_(mode));
        EXPECT_EQ(made->stateButtonRoles(), roles) << forceTimer << breaks << int(mode);
        EXPECT_EQ(made->elapsedTimeText()->text(), QStringLiteral("00:00:00"));
        EXPECT_EQ(made->projectButton()->title(), QStringLiteral("No project yet"));
        delete made;
    }
    bar = nullptr;
    makeBar(true, false);
    startRunning();
    EXPECT_EQ(bar->stateButtonRoles(), QList<Role>{Role::discard});
    isCompact = true;
    bar->compactDidChange();
    EXPECT_EQ(bar->stateButtonRoles(), QList<Role>{Role::compact});
    QTest::mouseClick(bar->stateButton(Role::compact), Qt::LeftButton);
    EXPECT_FALSE(isCompact);
}

// A mode button switches the idle bar's mode and keeps the typed text; starting nothing.
TEST_F(TimerBar, ModeButtonsSwitchTheModeAndKeepTheText) {
    makeBar();
    type(QStringLiteral("Planning"));
    QTest::mouseClick(bar->stateButton(Role::manual), Qt::LeftButton);
    EXPECT_EQ(store().mode(), Mode::manual);
    EXPECT_EQ(bar->descriptionField()->field()->placeholderText(), QStringLiteral("What have you worked on?"));
    EXPECT_EQ(bar->description(), QStringLiteral("Planning"));
    EXPECT_EQ(bar->descriptionField()->field()->text(), QStringLiteral("Planning"));
    EXPECT_EQ(bar->stateButtonRoles(), (QList<Role>{Role::timer, Role::break_}));
    EXPECT_FALSE(manager->isRunning());
    EXPECT_TRUE(createdEntries().isEmpty());
    store().refreshState();
    EXPECT_EQ(bar->description(), QStringLiteral("Planning")) << "an idle refresh keeps the text";
}

// The regular and the compact layout: the card's height, the gaps between controls and the margins.
TEST_F(TimerBar, CompactLayoutIsLowerAndTighter) {
    makeBar();
    const auto metrics = [&] {
        const QMargins margins = bar->card()->layout()->contentsMargins();
        return std::tuple(bar->card()->height(), bar->card()->layout()->spacing(), margins.top(), margins.bottom(),
                          margins.left(), margins.right(), bar->startStopButton()->width());
    };
    EXPECT_EQ(metrics(), std::tuple(84, 16, 12, 12, 12, 12, 40));
    isCompact = true;
    bar->compactDidChange();
    QCoreApplication::processEvents();
    EXPECT_EQ(metrics(), std::tuple(48, 8, 10, 10, 12, 12, 28));
    EXPECT_EQ(bar->height(), 48) << "the compact strip is the card alone, without the shadow's room";
    isCompact = false;
    bar->compactDidChange();
    EXPECT_EQ(bar->height(),
              84 + TimeTrackerRunningView::shadowMargins.top() + TimeTrackerRunningView::shadowMargins.bottom());
    isCompact = true;
    bar->compactDidChange();
    QCoreApplication::processEvents();
    // Project button beside the description, not under it.
    EXPECT_NEAR(bar->projectButton()->geometry().center().y(), bar->descriptionField()->geometry().center().y(), 1);
}

// The time's frame is its text's width rounded up to the next 7 points, measured again for each text.
TEST_F(TimerBar, ElapsedTimeFrameGrowsInStepsOfSeven) {
    makeBar();
    const auto expected = [&](const QString &text) {
        return int(std::ceil(std::ceil(QFontMetricsF(bar->elapsedTimeText()->font()).horizontalAdvance(text)) / 7) * 7);
    };
    startRunning(5);
    EXPECT_EQ(bar->elapsedTimeText()->text(), QStringLiteral("00:00:05"));
    EXPECT_EQ(bar->elapsedTimeText()->width(), expected(QStringLiteral("00:00:05")));
    EXPECT_EQ(bar->elapsedTimeText()->width() % 7, 0);
    time.advance(1);
    EXPECT_EQ(bar->elapsedTimeText()->text(), QStringLiteral("00:00:06")) << "the tick refreshes the bar";
}

// The bar's shadow is drawn once around a small card and stretched: it must come out as every ring filled whole
// would, at a whole, a double and a fractional scale, and with a card too small to stretch.
TEST(CardShadow, StretchedShadowMatchesEveryRingFilledWhole) {
    struct Case {
        QRect shadow;
        qreal ratio;
    };
    const CardShadow shadow{.cornerRadius = 8, .rings = 10};
    for (const Case &c :
         {Case{QRect(8, 10, 460, 56), 1.0}, Case{QRect(8, 10, 460, 56), 2.0}, Case{QRect(7, 9, 41, 27), 1.0},
          Case{QRect(8, 10, 460, 56), 1.5}, Case{QRect(8, 10, 12, 40), 1.0}}) {
        const auto drawn = [&c](const std::function<void(QPainter &)> &paint) {
            QImage image(QSize(480, 80) * c.ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            paint(painter);
            return image;
        };
        const QImage whole = drawn([&](QPainter &painter) { shadow.paintRings(painter, QRectF(c.shadow)); });
        const QImage stretched = drawn([&](QPainter &painter) { shadow.paint(painter, c.shadow, c.ratio); });
        int differing = 0;
        int largest = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const int difference = std::abs(qAlpha(whole.pixel(x, y)) - qAlpha(stretched.pixel(x, y)));
                differing += difference > 0;
                largest = std::max(largest, difference);
            }
        }
        EXPECT_EQ(largest, 0) << c.shadow.width() << "x" << c.shadow.height() << " at " << c.ratio << ": " << differing
                              << " pixels differ";
        // The shadow reaches past the card on every side, more below.
        EXPECT_GT(qAlpha(whole.pixel(QPoint(c.shadow.center().x(), c.shadow.bottom() + 3) * c.ratio)), 0);
    }
}
