#include "EditorTestSupport.h"
#include "Scenes/AccessibleTreeSupport.h"

#include "Scenes/Editor/TimeEntryView.h"

#include <QCoreApplication>

namespace hv::test {
namespace {

class EditorAccessibility : public EditorTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        EditorTest::SetUp();
    }
    void TearDown() override {
        view.reset();
        EditorTest::TearDown();
    }
    std::unique_ptr<TimeEntryView> view;
};

// The editor's fields have painted titles: each control reads by its row's title or a name of its own, adding and
// editing alike.
TEST_F(EditorAccessibility, EveryControlOfTheEditorHasANameAndItsRole) {
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-7200);
    const std::optional<TimeEntry> entries[] = {
        entry(QStringLiteral("e1"), start, start.addSecs(1800), QStringLiteral("Review")), std::nullopt};
    for (const std::optional<TimeEntry> &edited : entries) {
        view = std::make_unique<TimeEntryView>(
            edited, provider.get(), TimeEntryView::Config{}, [](const TimeEntry &) {}, [] {}, [] {});
        view->show();
        QCoreApplication::processEvents();
        spinFor(50);
        EXPECT_EQ(accessibilityFaults(view.get()), QStringList()) << (edited ? "editing" : "adding");
        view.reset();
    }
}

} // namespace
} // namespace hv::test
