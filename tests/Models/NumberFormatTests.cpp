/*
 * Checks how numbers are written with each format's separators and how typed text is read back.
 * The two directions are not inverses: formatting groups digits by format, while parsing takes no
 * format and decides from the text alone which separator is the decimal one. Tests that format
 * numbers set LC_ALL for their own scope, so the expected texts do not depend on the machine.
 */
#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "Models/NumberFormat.h"

#include <gtest/gtest.h>

using hv::NumberFormat;

TEST(NumberFormat, Separators) {
    EXPECT_EQ(hv::groupingSeparator(NumberFormat::quotationMarkPeriod), "'");
    EXPECT_EQ(hv::decimalSeparator(NumberFormat::quotationMarkPeriod), ".");
    EXPECT_EQ(hv::groupingSeparator(NumberFormat::spaceComma), " ");
    EXPECT_EQ(hv::decimalSeparator(NumberFormat::spaceComma), ",");
}

TEST(NumberFormat, FormatsIntegersAndAmountsWithTheFormatsSeparators) {
    const hv::test::ScopedEnvironment locale("LC_ALL", "C");
    const struct {
        NumberFormat format;
        const char *integer;
        const char *amount;
    } cases[] = {
        {NumberFormat::commaPeriod, "1,234,567", "1,234.50"},
        {NumberFormat::periodComma, "1.234.567", "1.234,50"},
        {NumberFormat::quotationMarkPeriod, "1'234'567", "1'234.50"},
        {NumberFormat::spaceComma, "1 234 567", "1 234,50"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(hv::formatInteger(c.format, 1234567), c.integer);
        EXPECT_EQ(hv::format(c.format, 1234.5), c.amount);
    }
    // The edge of grouping: three digits get no separator, four get the first one.
    EXPECT_EQ(hv::formatInteger(NumberFormat::commaPeriod, 999), "999");
    EXPECT_EQ(hv::formatInteger(NumberFormat::commaPeriod, 1000), "1,000");
}

// 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit, 0.12 and
// 0.38. 1.005 is stored slightly below its decimal value and so gives 1.00. 999.999 rounds up to a
// fourth digit, which then needs a grouping separator.
TEST(NumberFormat, AmountsRoundHalfToEvenWithTwoFractionDigits) {
    const hv::test::ScopedEnvironment locale("LC_ALL", "C");
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {0.125, "0.12"}, {0.375, "0.38"},       {2.5, "2.50"},   {0, "0.00"},
        {0.5, "0.50"},   {999.999, "1,000.00"}, {1.005, "1.00"}, {-1234.5, "-1,234.50"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(hv::format(NumberFormat::commaPeriod, c.value), c.text) << c.value;
    }
    EXPECT_EQ(hv::format(NumberFormat::periodComma, 0), "0,00");
    // With 0 as the third argument the 5 is still written, so that argument does not cut the
    // fraction to that many digits.
    EXPECT_EQ(hv::format(NumberFormat::commaPeriod, 1.5, 0), "1.5");
}

TEST(NumberFormat, TheFormatsSeparatorsWinOverTheLocales) {
    for (const char *name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_CH.UTF-8", "es_ES.UTF-8"}) {
        const hv::test::ScopedEnvironment locale("LC_ALL", name);
        EXPECT_EQ(hv::format(NumberFormat::commaPeriod, 1234.5), "1,234.50") << name;
        EXPECT_EQ(hv::formatInteger(NumberFormat::spaceComma, 1234), "1 234") << name;
    }
}

// Digits, both kinds of separator and the plain space pass in any order, even with no digit at
// all. A tab, a no-break space, a minus sign or a letter does not.
TEST(NumberFormat, ValidNumberTexts) {
    for (const char *text : {"", "1,2.3'4 5", "12", "..."}) {
        EXPECT_TRUE(hv::isValidNumberText(QString::fromUtf8(text))) << text;
    }
    for (const char *text : {"1e5", "1\t2", "1\u00A0234", "-3", "12a"}) {
        EXPECT_FALSE(hv::isValidNumberText(QString::fromUtf8(text))) << text;
    }
}

// In "1,234,567" the first comma is dropped and the last becomes the point, giving 1234.567.
// Likewise "1,234" reads as 1.234, although commaPeriod writes 1234 that way. Text with a
// character that is not allowed gives 0, the same as empty text.
TEST(NumberFormat, ParsesTypedAmountsTakingTheLastSeparatorAsTheDecimalPoint) {
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"1 234,5", 1234.5},
        {"1'234.5", 1234.5},
        {"12", 12},
        {"", 0},
        {".", 0},
        {"12a", 0},
        {"-3", 0},
        {"1,234", 1.234},
        {"1,234,567", 1234.567},
        {"1,234.56", 1234.56},
        {"1.234,56", 1234.56},
        {",5", 0.5},
        {"12,", 12},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(hv::parseNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}
