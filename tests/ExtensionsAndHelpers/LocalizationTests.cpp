/*
 * Checks the lookup of texts by key, the setters that put such texts on Qt widgets, and the
 * filling of % conversions. A key found in no table serves as its own text.
 */
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(Localization, KeysWithoutTextShowTheKey) {
    EXPECT_EQ(hv::localized("Start timer"), "Start timer");
    EXPECT_EQ(hv::localized("key_with_no_text"), "key_with_no_text");
    EXPECT_EQ(hv::localized(QStringLiteral("Nothing in {any} table")), "Nothing in {any} table");
    // This key has a text, so the braces give way to %@, which is left for stringWithFormat to
    // fill.
    EXPECT_EQ(hv::localized(QStringLiteral("Create new {project}")), "Create new %@");
}

TEST(Localization, InterfaceKeysSetTheControlText) {
    QPushButton button;
    // No key differs from an unknown key: the button gets a fixed marker, not an empty text.
    hv::setXibLocKey(&button, std::nullopt);
    EXPECT_EQ(button.text(), "CHANGE_VALUE_DEFAULT");
    hv::setXibLocKey(&button, QStringLiteral("Not in any table"));
    EXPECT_EQ(button.text(), "Not in any table");

    QLineEdit field;
    hv::setXibPlaceholderLocKey(&field, QStringLiteral("Search"));
    EXPECT_EQ(field.placeholderText(), "Search");
    EXPECT_EQ(field.text(), "");
}

TEST(StringWithFormat, FillsConversionsInOrder) {
    struct Case {
        const char *format;
        QStringList arguments;
        const char *expected;
    };
    // Numbered conversions pick by position: with a and b, %2$@ takes b. A %% becomes % and uses
    // up no argument, so "yes" still goes to the %@ after it. A conversion left without an
    // argument stays as written, and {project} is no conversion.
    const Case cases[] = {
        {"Total %@", {"2h"}, "Total 2h"},
        {"No {project}", {"clients"}, "No {project}"},
        {"%d of %ld", {"1", "3"}, "1 of 3"},
        {"%2$@ before %1$@", {"a", "b"}, "b before a"},
        {"100%% done, %@", {"yes"}, "100% done, yes"},
        {"%@ and %@", {"only one"}, "only one and %@"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(hv::stringWithFormat(QString::fromUtf8(c.format), c.arguments), QString::fromUtf8(c.expected))
            << c.format;
    }
}
