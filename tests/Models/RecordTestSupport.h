#pragma once

#include "ExtensionsAndHelpers/HourvaneError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace hv::test {

// A JSON object from a fixture text; a fixture that is not an object fails the test.
inline QJsonObject jsonObject(const char *text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    EXPECT_TRUE(document.isObject()) << text;
    return document.object();
}

inline QJsonValue jsonValue(const char *text) {
    return QJsonDocument::fromJson(QByteArray("[") + text + "]").array().at(0);
}

// Decoding that must fail with the decoding error.
#define EXPECT_DECODING_FAILS(statement)                                                                               \
    EXPECT_THROW(                                                                                                      \
        {                                                                                                              \
            try {                                                                                                      \
                statement;                                                                                             \
            } catch (const hv::HourvaneError &error) {                                                                 \
                EXPECT_EQ(error.kind(), hv::HourvaneError::Kind::cantCreateObjectFromJSON);                            \
                throw;                                                                                                 \
            }                                                                                                          \
        },                                                                                                             \
        hv::HourvaneError)

} // namespace hv::test
