#include "Scenes/Pickers/PickersTestSupport.h"
#include "Scenes/ScreenshotSupport.h"

#include "Data/TimeEntryFixture.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerBannerView.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerColors.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerDayCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerGroupCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerHeaderButton.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerHeaderView.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerItemCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerLoadMoreCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerPeriodCell.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QTime>

namespace hv::test {
namespace {

using Action = TimeTrackerRowAction;

// The list's background behind whatever the window holds, the light header band above the list header.
class ListWindow final : public QWidget {
public:
    bool headerBand = false;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        const bool dark = isDarkPalette(palette());
        painter.fillRect(rect(), headerBand && !dark ? colorFromHex(QStringLiteral("#0D3B5E"))
                                                     : timeTrackerColors::background().resolved(palette()));
    }
};

class RowsScreenshot : public TimeEntryTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TimeEntryTest::SetUp();
        setDarkTheme(GetParam());
        window = std::make_unique<ListWindow>();
        controlTheme::follow(window.get());
        column = new QVBoxLayout(window.get());
        column->setContentsMargins(12, 12, 12, 16);
        column->setSpacing(4);
    }
    void TearDown() override {
        window.reset();
        setDarkTheme(false);
        TimeEntryTest::TearDown();
    }

    static TimeEntry at(const char *id, const char *start, std::optional<int> minutes, const char *description) {
        TimeEntry made = entry(QString::fromLatin1(id), QDateTime(), std::nullopt, QString::fromLatin1(description));
        made.start = QDateTime::fromString(QString::fromLatin1(start), QStringLiteral("yyyy-MM-dd HH:mm"));
        made.start.setTimeZone(QTimeZone::systemTimeZone());
        made.start = made.start.toUTC();
        if (minutes) {
            made.end = made.start.addSecs(qint64(*minutes) * 60);
        }
        return made;
    }

    static Project project(const char *name, const char *color, std::optional<const char *> client = std::nullopt) {
        Project made;
        made.name = QString::fromLatin1(name);
        made.color = QString::fromLatin1(color);
        made.badgeColor = colorFromHex(*made.color);
        if (client) {
            Client owner;
            owner.name = QString::fromLatin1(*client);
            made.client = owner;
        }
        return made;
    }

    void show(int width, int height) {
        window->resize(width, height);
        window->show();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<ListWindow> window;
    QVBoxLayout *column = nullptr;
};

TimeTrackerGroupCell *groupRow(const QList<TimeEntry> &entries, const QString &duration, bool expanded) {
    TimeTrackerGroupCell::Group group(entries.first());
    group.entries = entries;
    const auto all = Action::continueEntry | Action::duplicate | Action::split | Action::remove;
    return new TimeTrackerGroupCell(
        {.entry = entries.first(),
         .group = group,
         .duration = duration,
         .isExpanded = expanded,
         .options = {.isBillableEnabled = true, .isLockableEnabled = true, .isTimeEntrySplitEnabled = true},
         .cell =
             [group](const TimeEntry &entry) {
                 return new TimeTrackerItemCell(
                     {.entry = entry,
                      .duration = QTime::fromMSecsSinceStartOfDay(int(entry.duration() * 1000))
                                      .toString(QStringLiteral("H:mm:ss")),
                      .isLast = entry.id == group.entries.last().id,
                      .options = {.isBillableEnabled = true, .isLockableEnabled = true},
                      .actions = Action::continueEntry | Action::duplicate});
             },
         .noProjectLabel = [] { return QStringLiteral("No project"); },
         .actions = all});
}

TEST_P(RowsScreenshot, List) {
    TimeEntry design = at("d1", "2026-03-10 09:05", 85, "Landing page design");
    design.project = project("Website", "#03A9F4", "ACME");
    design.billable = true;
    Tag tag;
    tag.name = QStringLiteral("Design");
    design.tags = {tag};
    TimeEntry design2 = design;
    design2.id = "d2";
    design2.start = design.start.addSecs(3 * 3600);
    design2.end = design2.start.addSecs(45 * 60);
    design2.approvalRequestId = "request";
    TimeEntry design3 = design;
    design3.id = "d3";
    design3.start = design.start.addSecs(5 * 3600);
    design3.end = design3.start.addSecs(20 * 60);
    design3.isLocked = true;

    TimeEntry review = at("r1", "2026-03-10 14:00", 90, "Code review");
    review.project = project("Backend", "#9C27B0");
    Project::Task task;
    task.name = QStringLiteral("Review");
    review.task = task;
    TimeEntry lunch = at("b1", "2026-03-10 12:00", 30, "");
    lunch.type = TimeEntryType::breakEntry;

    // The period headings span the list's side insets with their background, as the list places them.
    column->setContentsMargins(0, 0, 0, 16);
    const auto inset = [this](QWidget *row, Qt::Alignment alignment = {}) {
        auto *holder = new QWidget();
        auto *line = new QHBoxLayout(holder);
        line->setContentsMargins(12, 0, 12, 0);
        line->addWidget(row, 0, alignment);
        column->addWidget(holder);
    };
    column->addWidget(new TimeTrackerPeriodCell("NOT SYNCHRONIZED", "0:30:00", true));
    column->addWidget(new TimeTrackerPeriodCell("THIS WEEK TOTAL", "12:45:00"));
    inset(new TimeTrackerDayCell("TODAY", "5:20:00", true));
    inset(groupRow({design, design2, design3}, "2:30:00", false));
    inset(groupRow({design, design2, design3}, "2:30:00", true));
    auto *single = groupRow({review}, "1:30:00", false);
    inset(single);
    inset(new TimeTrackerDayCell("MON, 09 MAR", "7:25:00", false));
    inset(groupRow({lunch}, "0:30:00", false));
    inset(new TimeTrackerLoadMoreCell(false), Qt::AlignHCenter);
    column->addStretch(1);
    show(420, 720);
    // The single entry's header as under the pointer: the hover colour and the continue button.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(single->header(), &enter);
    saveScreenshot(window.get(), QStringLiteral("list-rows"), GetParam());
}

TEST_P(RowsScreenshot, Header) {
    Workspace workspace = provider->workspace();
    workspace.settings.screenshotsEnabled = true;
    provider->setWorkspace(workspace);
    std::optional<TimeEntry> running = at("e1", "2026-03-10 09:05", std::nullopt, "Work");
    provider->services().runningEntry = [&running] { return running; };
    bool compact = false;
    bool loading = false;
    window->headerBand = true;
    column->setContentsMargins(16, 0, 16, 0);
    auto *header =
        new TimeTrackerHeaderView(*provider, Binding<bool>::to(compact), Binding<bool>::to(loading), {},
                                  {ServerConfigurationManager::Environment::dev, GlobalSettings::AppType::Standalone});
    column->addWidget(header);
    show(420, TimeTrackerHeaderView::headerHeight);
    // The tracker's badge as while it records: this session has no tracker to switch on.
    header->tool(QStringLiteral("Auto Tracker"))->setBadge(true);
    saveScreenshot(window.get(), QStringLiteral("list-header"), GetParam());
    window.reset();
    provider->services().runningEntry = {};
}

class NoUpdateShell final : public TimeTrackerBannerView::Shell {
public:
    QCoro::Task<std::optional<AppUpdateType>> checkForAppUpdate() override { co_return AppUpdateType::desirable; }
    std::optional<int> daysSinceUpdateNeglected() override { return 20; }
    void updateNow() override {}
    void openAccountPreferences() override {}
};

TEST_P(RowsScreenshot, Banner) {
    User user = provider->user();
    user.settings.timeZone = QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::currentDateTimeUtc()) == -5 * 3600
                                 ? QStringLiteral("Asia/Tokyo")
                                 : QStringLiteral("America/New_York");
    provider->setUser(user);
    NoUpdateShell shell;
    auto *banner = new TimeTrackerBannerView(*provider, &shell);
    column->addWidget(banner);
    column->addStretch(1);
    show(420, 260);
    NotificationCenter::defaultCenter().post(
        NotificationName::showScreenRecordingConsentInformation, {},
        {{NotificationUserInfoKey::message,
          QStringLiteral("Screenshots of your screen are taken while a timer runs.")}});
    ASSERT_TRUE(spinUntil([&] { return banner->banners().size() == 3; }, 5000));
    QCoreApplication::processEvents();
    saveScreenshot(window.get(), QStringLiteral("list-banner"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Themes, RowsScreenshot, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Dark" : "Light"; });

} // namespace
} // namespace hv::test
