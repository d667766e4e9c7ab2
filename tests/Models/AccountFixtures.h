#pragma once

#include "ExtensionsAndHelpers/HourvaneError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace hv::test::account {

// A JSON object written in the test; a typo in the fixture fails loudly instead of reading as empty.
inline QJsonObject object(const char *json) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << " in " << json;
    EXPECT_TRUE(document.isObject()) << json;
    return document.object();
}

inline std::string compact(const QJsonObject &object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// The decoding detail of the error that f throws; fails the test when f throws nothing or another error.
inline std::string decodingFailure(const std::function<void()> &f) {
    try {
        f();
    } catch (const HourvaneError &error) {
        EXPECT_EQ(error.kind(), HourvaneError::Kind::cantCreateObjectFromJSON);
        return error.detail().toStdString();
    }
    ADD_FAILURE() << "decoding did not fail";
    return {};
}

} // namespace hv::test::account
