#include "Scenes/_Components/AccessibleControls.h"

#include <QAccessible>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace hv::test {
namespace {

QString readName(QWidget *widget) {
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(widget);
    return reader ? reader->text(QAccessible::Name) : QStringLiteral("(no interface)");
}

// A reader hears a button's own text without its mnemonic marker, but a name the program gave, often the user's own
// words (a project, a workspace, a description), with every ampersand it holds.
TEST(AccessibleNames, GivenNamesKeepTheirAmpersandsAndButtonTextsLoseTheirMarkers) {
    accessibility::installControls();
    QWidget window;
    auto *saved = new QPushButton(QStringLiteral("&Save"), &window);
    auto *project = new QPushButton(&window);
    project->setAccessibleName(QStringLiteral("R&D: Tools & Co"));
    auto *workspace = new QWidget(&window);
    accessibility::setPressable(
        workspace, QAccessible::Button, [] { return QStringLiteral("Smith & Sons"); }, [] {});

    EXPECT_EQ(readName(saved), QStringLiteral("Save"));
    EXPECT_EQ(readName(project), QStringLiteral("R&D: Tools & Co"));
    EXPECT_EQ(readName(workspace), QStringLiteral("Smith & Sons"));
}

} // namespace
} // namespace hv::test
