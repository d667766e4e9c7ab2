#include "ExtensionsAndHelpers/HourvaneError.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using hv::HourvaneError;
using Server = HourvaneError::Server;

namespace {
QJsonObject body(const char *json) {
    return QJsonDocument::fromJson(json).object();
}
} // namespace

TEST(HourvaneErrorBody, CodeIsTakenFromRateLimitCodeThenStatusThenCode) {
    struct Case {
        const char *json;
        HourvaneError expected;
    };
    const Case cases[] = {
        {R"({"code": 1000, "message": "m"})", HourvaneError::server(Server::authenticationFailed, "m")},
        {R"({"status": 403, "code": 1020, "message": "m"})", HourvaneError::server(Server::forbidden, "m")},
        {R"({"rateLimitCode": 429030, "status": 429, "code": 3000, "message": "m"})",
         HourvaneError::server(Server::tooManyRequestsFeedbackForm, "m")},
        {R"({"status": null, "code": 4023, "message": "m"})",
         HourvaneError::server(Server::workspaceLockedDueToTransfer, "m")},
        {R"({"rateLimitCode": null, "status": 404, "message": "gone"})",
         HourvaneError::server(Server::notFound, "gone")},
        {R"({"code": 999, "message": "m"})", HourvaneError::unknown("m")},
        {R"({"status": 429, "code": "ignored once status gave a code", "message": "m", "extra": 1})",
         HourvaneError::server(Server::tooManyRequests, "m")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(HourvaneError::fromServerBody(body(c.json)), c.expected) << c.json;
    }
}

TEST(HourvaneErrorBody, BodiesThatAreNotServerErrorsFailToRead) {
    const char *bodies[] = {
        R"({"code": 1000})",
        R"({"message": "m"})",
        R"({"code": "1000", "message": "m"})",
        R"({"code": null, "message": "m"})",
        R"({"status": "403", "code": 1000, "message": "m"})",
        R"({"code": 1000, "message": 5})",
        R"({"code": 10.5, "message": "m"})",
    };
    for (const char *json : bodies) {
        EXPECT_THROW(HourvaneError::fromServerBody(body(json)), HourvaneError) << json;
    }
}

TEST(HourvaneErrorServer, CodesMapBothWays) {
    EXPECT_EQ(hv::enumFromRaw<Server>(407), std::nullopt);
    EXPECT_EQ(hv::enumFromRaw<Server>(429030), Server::tooManyRequestsFeedbackForm);
    EXPECT_EQ(hv::rawValue(Server::vuroSessionIdRevoked), 40110);
    EXPECT_EQ(hv::allCases<Server>().size(), 47u);
    for (const Server code : hv::allCases<Server>()) {
        EXPECT_EQ(hv::enumFromRaw<Server>(hv::rawValue(code)), code);
        EXPECT_EQ(hv::rawValue(code), int(code));
    }
}

TEST(HourvaneErrorSignIn, OnlyEndedSessionsRequireSignIn) {
    EXPECT_TRUE(HourvaneError::server(Server::authenticationFailed, "m").requiresSignIn());
    EXPECT_TRUE(HourvaneError::server(Server::invalidToken, "m").requiresSignIn());
    EXPECT_TRUE(HourvaneError::server(Server::vuroSessionIdRevoked, "m").requiresSignIn());
    EXPECT_TRUE(HourvaneError(HourvaneError::Kind::noTokenSaved).requiresSignIn());
    EXPECT_TRUE(HourvaneError(HourvaneError::Kind::tokenExpired).requiresSignIn());
    EXPECT_FALSE(HourvaneError::server(Server::unauthorized, "m").requiresSignIn());
    EXPECT_FALSE(HourvaneError::server(Server::forbidden, "m").requiresSignIn());
    EXPECT_FALSE(HourvaneError::unknown("m").requiresSignIn());
}

TEST(HourvaneErrorMessage, FixedTextsAndPayloads) {
    using K = HourvaneError::Kind;
    EXPECT_EQ(HourvaneError(K::cancelled).message(), "");
    EXPECT_EQ(HourvaneError(K::projectNotFound).message(), "UnknownError");
    EXPECT_EQ(HourvaneError(K::somethingWentWrong).message(), "Something went wrong");
    EXPECT_EQ(HourvaneError(K::noProjectId).message(), "Something went wrong.");
    EXPECT_EQ(HourvaneError::server(Server::forbidden, "from the service").message(), "from the service");
    // The string table's text for the key is the format that receives the field's name.
    EXPECT_EQ(HourvaneError::noTimeEntryCustomFieldEntered("Cost centre").message(), "Cost centre is required");
    EXPECT_STREQ(HourvaneError(K::noInternetConnection).what(), "No internet connection");
}

TEST(HourvaneErrorEquality, ComparesCaseAndPayload) {
    const auto x = HourvaneError::server(Server::forbidden, "x");
    const auto y = HourvaneError::server(Server::forbidden, "y");
    EXPECT_NE(x, y);
    EXPECT_TRUE(x.isServerError(Server::forbidden));
    EXPECT_TRUE(hv::matches(Server::forbidden, y));
    EXPECT_FALSE(x.isServerError(Server::notFound));
    EXPECT_FALSE(HourvaneError::unknown("x").isServerError(Server::forbidden));
    EXPECT_EQ(HourvaneError(HourvaneError::Kind::loginCanceled), HourvaneError(HourvaneError::Kind::loginCanceled));
    // The decoding detail is for logs; it does not make two errors differ.
    EXPECT_EQ(HourvaneError::decoding("a"), HourvaneError::decoding("b"));
}

TEST(HourvaneErrorReplacingMessages, FirstMatchingPairWins) {
    const auto replace = [](const HourvaneError &e) {
        return e.replacingMessages(Server::accountNotRegistered, "A", Server::forbidden, "B");
    };
    EXPECT_EQ(replace(HourvaneError::server(Server::forbidden, "m")), HourvaneError::server(Server::forbidden, "B"));
    EXPECT_EQ(replace(HourvaneError::server(Server::accountNotRegistered, "m")),
              HourvaneError::server(Server::accountNotRegistered, "A"));
    EXPECT_EQ(replace(HourvaneError::server(Server::notFound, "m")), HourvaneError::server(Server::notFound, "m"));
    EXPECT_EQ(replace(HourvaneError(HourvaneError::Kind::noInternetConnection)),
              HourvaneError(HourvaneError::Kind::noInternetConnection));
    EXPECT_EQ(HourvaneError::server(Server::forbidden, "m")
                  .replacingMessages(Server::forbidden, "first", Server::forbidden, "second")
                  .message(),
              "first");
}
