#include "ExtensionsAndHelpers/Extensions/String.h"

#include <QFont>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cmath>

using hv::isValidEmail;

TEST(String, TrimmedOrNilCutsOnlyTheEnds) {
    struct Case {
        std::optional<QString> text;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("   \n"), std::nullopt},
        {QStringLiteral("  word  "), QStringLiteral("word")},
        {QStringLiteral("\t two words \r\n"), QStringLiteral("two words")},
        // No-break space, line separator, next line and vertical tab count; a zero-width space does not.
        {QStringLiteral("\u00A0x\u2028\u0085\u000B"), QStringLiteral("x")},
        {QStringLiteral("\u200Bx"), QStringLiteral("\u200Bx")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hv::trimmedOrNil(c.text), c.expected) << c.text.value_or("<none>").toStdString();
    }
}

TEST(String, NilIfBlankKeepsTheTextAsItIs) {
    EXPECT_EQ(hv::nilIfBlank(QStringLiteral("  word  ")), QStringLiteral("  word  "));
    EXPECT_EQ(hv::nilIfBlank(QStringLiteral(" \t\n\u3000")), std::nullopt);
    EXPECT_EQ(hv::nilIfBlank(QString()), std::nullopt);
}

TEST(String, InitialsOfNames) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("John Smith"), QStringLiteral("JS")},
        {QStringLiteral("madonna"), QStringLiteral("MA")},
        {QStringLiteral("   anna   maria"), QStringLiteral("AM")},
        {QStringLiteral("john ronald reuel"), QStringLiteral("JR")},
        {QStringLiteral("a"), QStringLiteral("A")},
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("\u00DFen"), QStringLiteral("SSE")},              // full upper-casing: ß becomes SS
        {QStringLiteral("e\u0301mile zola"), QStringLiteral("E\u0301Z")}, // an accent stays with its letter
        {QStringLiteral("anna\tmaria"), QStringLiteral("AN")},            // only plain spaces separate words
    };
    for (const auto &[name, expected] : cases) {
        EXPECT_EQ(hv::initials(name), expected) << name.toStdString();
    }
}

TEST(String, CharactersAreWhatTheUserSees) {
    const QString text = QStringLiteral("ae\u0301\U0001F600b");
    EXPECT_EQ(hv::character(text, 0), "a");
    EXPECT_EQ(hv::character(text, 1), QStringLiteral("e\u0301"));
    EXPECT_EQ(hv::character(text, 2), QStringLiteral("\U0001F600"));
    EXPECT_EQ(hv::character(text, 3), "b");
}

TEST(String, ShownTextEndsAfterAWholeCharacterWithinTheLimit) {
    constexpr qsizetype limit = hv::shownTextLimit;
    const auto padded = [](qsizetype pad, const QString &at) { return QString(pad, u'x') + at + QStringLiteral("yy"); };
    struct Case {
        const char *name;
        QString text;
        // Where the text is cut; none where it is shown whole.
        std::optional<qsizetype> cut;
    };
    const Case cases[] = {
        {"at the limit", QString(limit, u'x'), std::nullopt},
        {"one past the limit", QString(limit + 1, u'x'), limit},
        {"ten megabytes", QString(10'000'000, u'x'), limit},
        {"surrogate pair across the limit", padded(limit - 1, QStringLiteral("😀")), limit - 1},
        {"surrogate pair ending at the limit", padded(limit - 2, QStringLiteral("😀")), limit},
        {"mark just past the limit", padded(limit - 1, QStringLiteral("é")), limit - 1},
        {"skin tone across the limit", padded(limit - 2, QStringLiteral("👍🏽")), limit - 2},
        {"skin tone's pair split", padded(limit - 3, QStringLiteral("👍🏽")), limit - 3},
        {"family joined across the limit", padded(limit - 5, QStringLiteral("👨‍👩‍👧")), limit - 5},
        {"flags meeting at the limit", padded(limit - 4, QStringLiteral("🇩🇪🇫🇷")), limit},
        {"second flag across the limit", padded(limit - 6, QStringLiteral("🇩🇪🇫🇷")), limit - 2},
        {"one character longer than the limit", QStringLiteral("a") + QString(limit + 10, QChar(0x0301)), limit},
        {"no half of a pair in such a character", QStringLiteral("a") + QStringLiteral("𝅧").repeated(limit), limit - 1},
    };
    for (const Case &c : cases) {
        const QString expected = c.cut ? c.text.left(*c.cut) + QChar(0x2026) : c.text;
        const QString shown = hv::shownText(c.text);
        // Compared whole, reported by length: the texts run to megabytes.
        EXPECT_TRUE(shown == expected) << c.name << ": " << shown.size() << " code units shown, not "
                                       << expected.size();
    }
}

TEST(String, RemovingCharacters) {
    EXPECT_EQ(hv::removingCharacters(QStringLiteral("1 234,5"), QStringLiteral(" ")), "1234,5");
    EXPECT_EQ(hv::removingCharacters(QStringLiteral("1.234,5"), QStringLiteral(".,")), "12345");
    EXPECT_EQ(hv::removingCharacters(QStringLiteral("a\U0001F600b\U0001F601"), QStringLiteral("\U0001F600")),
              QStringLiteral("ab\U0001F601"));
    EXPECT_EQ(hv::removingCharacters(QStringLiteral("kept"), QString()), "kept");
}

TEST(String, Base64OfTheUtf8Bytes) {
    EXPECT_EQ(hv::base64Encoded(QStringLiteral("abc")), "YWJj");
    EXPECT_EQ(hv::base64Encoded(QStringLiteral("a")), "YQ==");
    EXPECT_EQ(hv::base64Encoded(QStringLiteral("ab")), "YWI=");
    EXPECT_EQ(hv::base64Encoded(QStringLiteral("\u00E9")), "w6k=");
    EXPECT_EQ(hv::base64Encoded(QString(60, QLatin1Char('x'))).contains('\n'), false);
}

TEST(String, EmailAddresses) {
    const QString hundred = QString(94, QLatin1Char('a')) + QStringLiteral("@b.com"); // 100 characters
    ASSERT_EQ(hundred.size(), 100);
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("a@b.cd"), true},
        {QStringLiteral("first.last+tag@mail.example.co.uk"), true},
        {QStringLiteral("a@b.c.d.e.f.g"), true}, // six labels after the at sign
        {QStringLiteral("a@b.c.d.e.f.g.h"), false},
        {QStringLiteral("a@b"), false},
        {QStringLiteral("a@b.cd."), false},
        {QStringLiteral("a@.b.cd"), false},
        {QStringLiteral("a@b..cd"), false},
        {QStringLiteral("@b.cd"), false},
        {QStringLiteral("a @b.cd"), false},
        {QStringLiteral(" a@b.cd"), false},
        {QStringLiteral("a@b.cd\n"), false},
        {QStringLiteral("a@b.cd\nx@y.zz"), false}, // a line bound inside does not make two addresses
        {QStringLiteral("a\u00A0@b.cd"), false},
        {QString(), false},
        {hundred, true},
        {QLatin1Char('a') + hundred, false},
        {QStringLiteral("\u00FC@\u00E9xample.d\u00E9"), true},
    };
    for (const auto &[address, valid] : cases) {
        EXPECT_EQ(isValidEmail(address), valid) << address.toStdString();
    }
}

TEST(String, WidthsAreRoundedUp) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(13);
    const QString text = QStringLiteral("12:34:56");
    const double width = hv::textWidth(text, font);
    EXPECT_GT(width, 0);
    EXPECT_EQ(width, std::ceil(width));

    const double stepped = hv::textWidth(text, font, 7.0);
    EXPECT_EQ(std::fmod(stepped, 7.0), 0.0);
    EXPECT_GE(stepped, width);
    EXPECT_LT(stepped, width + 7.0);
    EXPECT_EQ(hv::textWidth(QString(), font, 7.0), 0.0);

    // The status item's title: the measured text and two points of room, larger for a larger font.
    EXPECT_EQ(hv::textWidth(QString(), 13.0), 2.0);
    EXPECT_GT(hv::textWidth(text, 26.0), hv::textWidth(text, 13.0));
}
