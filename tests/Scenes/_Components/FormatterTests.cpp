/*
 * Checks which texts two input formatters accept, first by asking them directly and then through a
 * real line edit. Each row of a table pairs a formatter kind with a proposed text and the expected
 * verdict, and gets a freshly built formatter, so no state passes between rows. Separate tests
 * cover the 64-bit limit, the conversion between texts and QVariant values, and what a refused key
 * leaves in a field.
 */
#include "Scenes/_Components/ControlsTestSupport.h"

#include "Scenes/_Components/CharacterSetFormatter.h"
#include "Scenes/_Components/TextFieldMaximumCharactersFormatter.h"
#include "support/CaseNames.h"

#include <QLineEdit>

#include <memory>

namespace {

// The order matters: describe() uses the enumerator's number as an index into its names, so a new
// kind needs an entry there at the same position and a case in make().
enum class Kind { codeBox, characterSetOf6, number4 };

std::unique_ptr<hv::InputFormatter> make(Kind kind) {
    switch (kind) {
    case Kind::codeBox:
        return std::make_unique<hv::CharacterSetFormatter>(hv::CharacterSetFormatter::alphanumerics(), 1);
    case Kind::characterSetOf6:
        return std::make_unique<hv::CharacterSetFormatter>([](char32_t c) { return c >= U'0' && c <= U'9'; }, 8);
    case Kind::number4:
        return std::make_unique<hv::TextFieldMaximumCharactersFormatter>(4);
    }
    return {};
}

struct EditCase {
    Kind kind;
    const char16_t *proposed;
    bool accepted;
};

std::string describe(const EditCase &row) {
    const char *const kinds[] = {"code box", "character set of 6", "number of 4"};
    return std::string(kinds[int(row.kind)]) + " takes \"" + QString::fromUtf16(row.proposed).toStdString() + '"';
}
// GoogleTest finds this by name and argument type and prints a failing row with it instead of raw
// bytes.
void PrintTo(const EditCase &row, std::ostream *os) {
    *os << describe(row);
}

class FormatterTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(FormatterTest, JudgesTheProposedTextAsAWhole) {
    const EditCase &row = GetParam();
    const QString proposed = QString::fromUtf16(row.proposed);
    EXPECT_EQ(make(row.kind)->isPartialStringValid(proposed), row.accepted) << proposed.toStdString();
}

// GoogleTest needs unique case names, hence the index beside the description. The row "-12345"
// shows that a length of six is not enough for number4: the sign leaves only five digits.
INSTANTIATE_TEST_SUITE_P(Table, FormatterTest,
                         ::testing::Values(
                             // The code box of two-factor sign-in: one letter or digit, or a pasted six-character code.
                             EditCase{Kind::codeBox, u"", true}, EditCase{Kind::codeBox, u"a", true},
                             EditCase{Kind::codeBox, u"7", true}, EditCase{Kind::codeBox, u"é", true},
                             EditCase{Kind::codeBox, u"ab", false}, EditCase{Kind::codeBox, u"-", false},
                             EditCase{Kind::codeBox, u"a1B2c3", true}, EditCase{Kind::codeBox, u"a1 2c3", false},
                             EditCase{Kind::codeBox, u"a1-2c3", false}, EditCase{Kind::codeBox, u"a1B2c", false},
                             // A character outside the basic plane counts as two code units, more than the box takes.
                             EditCase{Kind::codeBox, u"\U0001D7D8", false},
                             // With a maximum of 6 or more, six characters are like any other length.
                             EditCase{Kind::characterSetOf6, u"123456", true},
                             EditCase{Kind::characterSetOf6, u"12345678", true},
                             EditCase{Kind::characterSetOf6, u"123456789", false},
                             EditCase{Kind::characterSetOf6, u"12a456", false},
                             // Whole numbers of up to four characters, or six digits.
                             EditCase{Kind::number4, u"", true}, EditCase{Kind::number4, u"-123", true},
                             EditCase{Kind::number4, u"+12", true}, EditCase{Kind::number4, u"-", false},
                             EditCase{Kind::number4, u"12345", false}, EditCase{Kind::number4, u"123456", true},
                             EditCase{Kind::number4, u"-12345", false}, EditCase{Kind::number4, u"12 3", false},
                             EditCase{Kind::number4, u"1.5", false}, EditCase{Kind::number4, u"\u0661\u0662", false}),
                         [](const auto &info) { return hv::test::caseName(describe(info.param), info.index); });

// The limit of 30 keeps length out of the verdict, as the longest text here has 20 characters. The
// first number is 2^63 - 1, and the refused one is just one higher.
TEST(FormatterOverflowTest, ANumberBeyondTheSigned64BitRangeIsRefused) {
    const hv::TextFieldMaximumCharactersFormatter formatter(30);
    EXPECT_TRUE(formatter.isPartialStringValid("9223372036854775807"));
    EXPECT_TRUE(formatter.isPartialStringValid("-9223372036854775808"));
    EXPECT_FALSE(formatter.isPartialStringValid("9223372036854775808"));
}

// The 42 is the telling case: QVariant itself could convert it to text, yet no string comes back.
TEST(FormatterValueTest, TheValueOfATextIsTheTextAndOnlyTextsHaveOne) {
    EXPECT_EQ(hv::InputFormatter::objectValue("a1"), QVariant(QString("a1")));
    EXPECT_EQ(hv::InputFormatter::string(QVariant(QString("a1"))), QString("a1"));
    EXPECT_EQ(hv::InputFormatter::string(QVariant(42)), std::nullopt);
    EXPECT_EQ(hv::InputFormatter::string(QVariant()), std::nullopt);
}

class FormatterFieldTest : public hv::test::ControlsTest {};

TEST_F(FormatterFieldTest, ARefusedEditLeavesTheFieldAsItWas) {
    auto *field = new QLineEdit(window.get());
    layout->addWidget(field);
    // setValidator() takes no ownership, so the field is also passed as the parent that deletes
    // the formatter.
    field->setValidator(new hv::CharacterSetFormatter(hv::CharacterSetFormatter::alphanumerics(), 1, field));
    show();
    field->setFocus();
    QTest::keyClicks(field, "k");
    // The proposed text is now "kx", two characters where one is allowed, so the field keeps "k".
    QTest::keyClicks(field, "x");
    EXPECT_EQ(field->text(), "k");
    // Deleting passes the validator too, with an empty proposed text; if that were refused, the
    // field could not be emptied.
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "");
}

} // namespace
