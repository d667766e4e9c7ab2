/*
 * Checks how query values are percent-encoded and how URL texts are split into a base and
 * parameters, comparing each result with a fixed expectation. Both directions report unusable
 * input as an empty optional. The map form keeps one value per name, while the component form
 * keeps a list with repeats and order.
 */
#include "ExtensionsAndHelpers/Extensions/CharacterSet.h"
#include "ExtensionsAndHelpers/HelperFunctions.h"

#include <gtest/gtest.h>

TEST(Url, QueryValuesArePercentEncodedByteByByte) {
    // Only ASCII letters, digits and - . _ * pass unchanged; everything else becomes one uppercase
    // escape per UTF-8 byte. So U+00E9 gives two escapes, %C3%A9, and a space gives %20 rather
    // than a plus.
    const std::pair<QString, QByteArray> cases[] = {
        {QStringLiteral("a.b+c d/e"), "a.b%2Bc%20d%2Fe"},
        {QStringLiteral("first.last+tag@mail.com"), "first.last%2Btag%40mail.com"},
        {QStringLiteral("AZaz09-._*"), "AZaz09-._*"},
        {QStringLiteral("~!$&'()+,;=:?#[]%"), "%7E%21%24%26%27%28%29%2B%2C%3B%3D%3A%3F%23%5B%5D%25"},
        {QStringLiteral("%20"), "%2520"}, // an escape already in the text is text, not an escape
        {QStringLiteral("\u00E9\u20AC\U0001F600"), "%C3%A9%E2%82%AC%F0%9F%98%80"},
        {QString(), ""},
    };
    for (const auto &[text, expected] : cases) {
        const auto encoded = hv::addingPercentEncodingForUrlQueryValue(text);
        ASSERT_TRUE(encoded) << text.toStdString();
        EXPECT_EQ(encoded->toLatin1(), expected) << text.toStdString();
    }
    // A lone surrogate has no UTF-8 form, so the result is nullopt, unlike the null text above,
    // which encodes to an empty value.
    EXPECT_EQ(hv::addingPercentEncodingForUrlQueryValue(QString(QChar(0xD800))), std::nullopt);
}

TEST(Url, ParametersAreSplitWithoutDecoding) {
    const auto parameters =
        hv::urlParameters(QStringLiteral("https://auth.example.com/oauth/callback?client_id=a&scope=b%20c"));
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->baseURL.toUtf8(), "https://auth.example.com/oauth/callback");
    EXPECT_EQ(parameters->queryItems, (QMap<QString, QString>{{"client_id", "a"}, {"scope", "b%20c"}}));
}

TEST(Url, ParameterEdgeCases) {
    struct Case {
        const char *text;
        std::optional<hv::UrlParameters> expected;
    };
    // A text without a scheme, or with a space in its host, gives nullopt. Repeated names keep the
    // last value, and only the first = splits an item, so code=x=y gives x=y. The base loses user,
    // password and port, while a fragment stays on the last value.
    const Case cases[] = {
        {"https://example.com/path", hv::UrlParameters{"https://example.com/path", {}}},
        {"x=y", std::nullopt},
        {"/callback?code=1", std::nullopt},
        {"https://ex ample.com/?a=1", std::nullopt},
        {"https://example.com/?a=1&a=2", hv::UrlParameters{"https://example.com/", {{"a", "2"}}}},
        {"https://example.com?flag&=v&code=x=y",
         hv::UrlParameters{"https://example.com", {{"flag", ""}, {"", "v"}, {"code", "x=y"}}}},
        {"https://user:pw@example.com:8443/a/b?x=1#top",
         hv::UrlParameters{"https://example.com/a/b", {{"x", "1#top"}}}},
        {"hourvane://oauth?code=abc", hv::UrlParameters{"hourvane://oauth", {{"code", "abc"}}}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hv::urlParameters(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
}

TEST(Url, ComponentsKeepEveryItemInOrder) {
    const auto components = hv::urlComponents(QStringLiteral("https://example.com/p?b=2&a&b=3"));
    ASSERT_TRUE(components);
    EXPECT_EQ(components->url, QUrl(QStringLiteral("https://example.com/p")));
    const QList<hv::URLQueryItem> expected{{"b", "2"}, {"a", ""}, {"b", "3"}};
    EXPECT_EQ(components->queryItems, expected);
    // A URL without a query still parses; its item list is merely empty.
    EXPECT_TRUE(hv::urlComponents(QStringLiteral("https://example.com"))->queryItems.isEmpty());
}
