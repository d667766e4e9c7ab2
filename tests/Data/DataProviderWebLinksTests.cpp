/*
 * Checks the web addresses that the provider builds for opening pages in a browser, and the short
 * survey calls. For an address the provider first trades its credentials for an exchange token at
 * the service and then puts that token into the link, so the tests compare the link with the token
 * the service model recorded. Front-end pages and account pages use different exchange requests
 * and different link shapes. The recorded tokens have to be cleared before each new address,
 * because the token helper expects exactly one.
 */
#include "support/DataProviderFixture.h"

#include <QUrlQuery>

namespace hv::test {
namespace {

class WebLinks : public DataProviderTest {
protected:
    // The exchange token that the service handed out last.
    QString lastExchangeToken() const {
        // The tokens are sorted by key, so lastKey() is the newest one only while there is a
        // single entry. The check is not fatal because a function that returns a value cannot use
        // ASSERT, hence the guard against an empty map below.
        EXPECT_EQ(model.exchangeTokens.size(), 1);
        return model.exchangeTokens.isEmpty() ? QString() : model.exchangeTokens.lastKey();
    }

    // Sets the endpoint, forgets earlier tokens and only then asks for the address, so that
    // lastExchangeToken() matches the returned link afterwards.
    QString makerAddress(const QString &endpoint, DataProvider::RedirectURL redirect) {
        NetworkSettings settings = provider->networkManager()->settings();
        settings.vuroAccountApiEndpoint = endpoint;
        provider->networkManager()->setSettings(settings);
        model.exchangeTokens.clear();
        return await(provider->redirectURL(redirect)).toString();
    }
};

TEST_F(WebLinks, FrontEndPagesCarryTheExchangeTokenAndThePagePath) {
    using R = DataProvider::RedirectURL;
    // The paths are expected exactly as written, without a slash being added: "user/settings" has
    // no leading one and the others do.
    const QList<std::pair<R, QString>> cases{
        {R::reports, QStringLiteral("/reports/summary")},
        {R::userSettings, QStringLiteral("user/settings")},
        {R::screenshots, QStringLiteral("/activity/screenshots")},
        {R::manageProjects, QStringLiteral("/projects")},
    };
    for (const auto &[redirect, path] : cases) {
        SCOPED_TRACE(path.toStdString());
        model.exchangeTokens.clear();
        const QUrl url = await(provider->redirectURL(redirect));
        EXPECT_EQ(url.toString(), service.frontendURL() + QStringLiteral("/exchange/") + lastExchangeToken() +
                                      QStringLiteral("?redirectUrl=") + path);
    }
    const auto exchanges = requestsTo(QStringLiteral("/write/v1/auth/token/exchange"));
    // Four addresses lead to four exchanges, so a token is not reused for the next page.
    ASSERT_EQ(exchanges.size(), 4);
    EXPECT_EQ(exchanges.first().jsonBody().value(QStringLiteral("refreshToken")).toString(), refreshToken);
}

TEST_F(WebLinks, MakerAccountPagesDropApiFromThePathOnly) {
    using R = DataProvider::RedirectURL;
    const QString deletion = makerAddress(QStringLiteral("https://api.maker.example/api"), R::userSettingsDelete);
    EXPECT_EQ(
        deletion,
        QStringLiteral("https://api.maker.example/product-redirect?feature=MANAGE_ORGANIZATION&orgId=org-1&token=") +
            lastExchangeToken());

    // Here the segment stands in the middle: "/v2/api/accounts" becomes "/v2/accounts", and the
    // parts on both sides of it are kept.
    const QString account =
        makerAddress(QStringLiteral("https://api.maker.example/v2/api/accounts"), R::manageVuroAccount);
    EXPECT_EQ(account, QStringLiteral("https://api.maker.example/v2/accounts/product-redirect?orgId=org-1&token=") +
                           lastExchangeToken() + QStringLiteral("&feature=MANAGE_VURO_ACCOUNT&viewMode=EMBEDDED"));

    // The workspace's own id goes only into the exchange request.
    const auto exchanges = requestsTo(QStringLiteral("/api/v1/vuro/exchange"));
    ASSERT_EQ(exchanges.size(), 2);
    EXPECT_EQ(QUrlQuery(QString::fromLatin1(exchanges.last().query)).queryItemValue(QStringLiteral("workspaceId")),
              QStringLiteral("w1"));
    // The exchange token is random and may itself hold the letters.
    EXPECT_FALSE(QString(account).remove(lastExchangeToken()).contains(QStringLiteral("w1")));
}

TEST_F(WebLinks, AnAddressThatDoesNotParseIsAnError) {
    // The exchange itself is answered, but the token holds a percent sign without two hexadecimal
    // digits after it. The address built from it is invalid and must surface as an error, not as
    // an empty or altered link.
    service.on("POST", QStringLiteral("/write/v1/auth/token/exchange"),
               Answer::json(QJsonObject{{QStringLiteral("exchangeToken"), QStringLiteral("bad token%zz")}}), false);
    EXPECT_EQ(failure(provider->redirectURL(DataProvider::RedirectURL::reports)).kind(),
              HourvaneError::Kind::somethingWentWrong);
}

TEST_F(WebLinks, OnlyTheSixPageNamesAreKnown) {
    using R = DataProvider::RedirectURL;
    for (R redirect : {R::userSettings, R::userSettingsDelete, R::reports, R::screenshots, R::manageProjects,
                       R::manageVuroAccount}) {
        // Converting to the raw name and back must give the same page for all six values; a page
        // path such as "reports/summary" is not a raw name.
        EXPECT_EQ(DataProvider::redirectURLFromRaw(DataProvider::rawValue(redirect)), redirect);
    }
    EXPECT_FALSE(DataProvider::redirectURLFromRaw(QStringLiteral("reports/summary")));
}

class ShortSurvey : public DataProviderTest {};

TEST_F(ShortSurvey, NeedsTheNetworkAndPassesTheSurveyOn) {
    setReachable(false);
    EXPECT_EQ(failure(provider->getShortSurvey()).kind(), HourvaneError::Kind::noInternetConnection);
    // The three answers are arbitrary, because offline the call fails before a request is made.
    EXPECT_EQ(
        failure(provider->submitShortSurvey(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"))).kind(),
        HourvaneError::Kind::noInternetConnection);
    EXPECT_TRUE(service.requests().isEmpty());

    setReachable(true);
    model.surveys.insert(QStringLiteral("w1"), QJsonObject{{QStringLiteral("showSurvey"), false},
                                                           {QStringLiteral("primaryGoalOptions"), QJsonArray()},
                                                           {QStringLiteral("teamSizeOptions"), QJsonArray()},
                                                           {QStringLiteral("billingModelOptions"), QJsonArray()}});
    EXPECT_FALSE(await(provider->getShortSurvey()).show);
    await(provider->submitShortSurvey(QStringLiteral("goal.track"), QStringLiteral("team.small"),
                                      QStringLiteral("billing.hourly")));
    // Checks that the arguments land under the right keys: the first is the primary goal and the
    // third the billing model.
    const QJsonObject answers = model.surveyAnswers.value(QStringLiteral("w1"));
    EXPECT_EQ(answers.value(QStringLiteral("primaryGoalLocalizationKey")).toString(), QStringLiteral("goal.track"));
    EXPECT_EQ(answers.value(QStringLiteral("billingModelLocalizationKey")).toString(),
              QStringLiteral("billing.hourly"));
}

} // namespace
} // namespace hv::test
