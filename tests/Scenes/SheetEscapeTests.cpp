#include "Data/TimeEntryFixture.h"
#include "Scenes/TabOrderSupport.h"

#include "Scenes/Preferences/Account/PendingApprovalRequestsView.h"
#include "Scenes/Settings/MainWindowSheets.h"
#include "Scenes/TimerBar/SplitSheet.h"
#include "Scenes/_Components/InfoPopover.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace hv::test {
namespace {

// One sheet or popover of the table: how it opens, whether a user may close it, and whether it has ended.
struct EscapeCase {
    std::string name;
    std::function<QWidget *()> open;
    bool closable = true;
    std::function<bool()> ended;
};

class SheetEscapeTest : public TimeEntryTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        TimeEntryTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(420, 300);
        anchor = new QPushButton(QStringLiteral("Info"), window.get());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        popover.reset();
        split.reset();
        window.reset();
        TimeEntryTest::TearDown();
    }

    std::unique_ptr<QWidget> window;
    QPushButton *anchor = nullptr;
    std::unique_ptr<TimeEntrySplitView> split;
    std::unique_ptr<InfoPopover> popover;
    QStringList ends;
};

// Escape ends what a user may close, as its Cancel does; a sheet that only its own answer may end stays, its
// buttons a Tab away.
TEST_F(SheetEscapeTest, EscapeClosesWhatMayBeClosedAndLeavesTheRestWithItsButtonsReachable) {
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-7200);
    QPointer<QDialog> locked;
    const QList<EscapeCase> table{
        {"split sheet",
         [&]() -> QWidget * {
             split = std::make_unique<TimeEntrySplitView>(
                 *provider, entry(QStringLiteral("e1"), start, start.addSecs(3600)), [](const QList<TimeEntry> &) {},
                 [this] { ends << QStringLiteral("split"); }, window.get());
             split->open();
             return split.get();
         },
         true, [this] { return ends.contains(QStringLiteral("split")); }},
        {"pending approvals sheet",
         [&]() -> QWidget * {
             auto *sheet = new PendingApprovalRequestsView(
                 *provider, [] {}, [this] { ends << QStringLiteral("approvals"); }, window.get());
             sheet->open();
             return sheet;
         },
         true, [this] { return ends.contains(QStringLiteral("approvals")); }},
        {"info popover",
         [&]() -> QWidget * {
             popover = std::make_unique<InfoPopover>(QStringLiteral("Why this is so"));
             popover->show(anchor, Qt::BottomEdge);
             return popover->frame();
         },
         true, [this] { return popover && !popover->frame()->isVisible(); }},
        {"locked sheet",
         [&]() -> QWidget * {
             locked = new QDialog(window.get());
             auto *buttons = new QHBoxLayout(locked);
             buttons->addWidget(new QPushButton(QStringLiteral("Skip"), locked));
             buttons->addWidget(new QPushButton(QStringLiteral("Send"), locked));
             SheetDismissalLock::install(locked);
             locked->open();
             return locked;
         },
         false, [&] { return !locked || !locked->isVisible(); }},
    };

    for (const EscapeCase &sheet : table) {
        SCOPED_TRACE(sheet.name);
        QWidget *shown = sheet.open();
        ASSERT_NE(shown, nullptr);
        QWidget *frame = shown->window();
        ASSERT_TRUE(spinUntil([frame] { return frame->isVisible() && frame->isActiveWindow(); }));
        spinFor(20);
        // A popup has the keyboard while it is open, as the window system hands it every key.
        QWidget *keys = QApplication::activePopupWidget();
        if (keys && keys->focusWidget()) {
            keys = keys->focusWidget();
        }
        if (!keys) {
            keys = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
        }
        QTest::keyClick(keys, Qt::Key_Escape);
        if (sheet.closable) {
            EXPECT_TRUE(spinUntil(sheet.ended));
        } else {
            spinFor(100);
            EXPECT_FALSE(sheet.ended());
            const QList<QWidget *> cycle = tabCycle(frame);
            EXPECT_EQ(tabOrderFaults(frame, cycle), QStringList()) << describeCycle(cycle).join(u'\n').toStdString();
            frame->hide();
        }
        spinFor(20);
    }
}

} // namespace
} // namespace hv::test
