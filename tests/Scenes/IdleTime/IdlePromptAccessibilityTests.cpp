#include "IdlePromptTestSupport.h"
#include "Scenes/AccessibleTreeSupport.h"

namespace hv::test {
namespace {

class IdlePromptAccessibility : public IdlePromptTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        IdlePromptTest::SetUp();
    }
};

// The prompt as idle detection opens it over an entry with a project, a task and tags; each tag's remove button
// says which tag it removes.
TEST_F(IdlePromptAccessibility, EveryControlOfThePromptHasANameAndItsRole) {
    runEntry();
    IdleTimeView *view = openPrompt();
    ASSERT_NE(view, nullptr);
    spinFor(50);
    EXPECT_EQ(accessibilityFaults(prompt->window()), QStringList());
    for (const QString &tag : {alpha.name, beta.name}) {
        EXPECT_NE(findAccessible(prompt->window(), QAccessible::Button, QStringLiteral("Remove ") + tag), nullptr)
            << tag.toStdString();
    }
}

} // namespace
} // namespace hv::test
