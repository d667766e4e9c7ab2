#include "ExtensionsAndHelpers/Extensions/Data.h"

#include <QUuid>
#include <gtest/gtest.h>

using hv::multipartFormBody;
using hv::MultipartFormFile;

TEST(MultipartFormBody, PartsFollowTheFieldsThenTheFileAndTheBodyEndsWithTheClosingLine) {
    const QByteArray field = "\r\nContent-Disposition: form-data; name=";
    const MultipartFormFile file{"file", "picture.jpeg", QByteArray("\xFF\xD8", 2), "image/jpeg"};
    struct Case {
        const char *name;
        QMap<QString, QVariant> parameters;
        std::optional<MultipartFormFile> file;
        QByteArray body;
    };
    const Case cases[] = {
        {"nothing", {}, std::nullopt, "\r\n--B--\r\n"},
        {"a file alone",
         {},
         file,
         "\r\n--B" + field + "\"content-type\"\r\n\r\nimage/jpeg\r\n--B" + field +
             "\"file\"; filename=\"picture.jpeg\"\r\nContent-Type: image/jpeg\r\n\r\n\xFF\xD8\r\n--B--\r\n"},
        {"a list gives a part per element",
         {{"k", QStringList{"a", "b"}}},
         std::nullopt,
         "\r\n--B" + field + "\"k\"\r\n\r\na\r\n--B" + field + "\"k\"\r\n\r\nb\r\n--B--\r\n"},
        {"numbers, flags and UUIDs as text, other values dropped",
         {{"a", 3},
          {"b", 2.5},
          {"c", true},
          {"d", QUuid("{0f8fad5b-d9cb-469f-a165-70867728950e}")},
          {"e", QVariantList{QVariantList{"x"}, QVariant()}}},
         std::nullopt,
         "\r\n--B" + field + "\"a\"\r\n\r\n3\r\n--B" + field + "\"b\"\r\n\r\n2.5\r\n--B" + field +
             "\"c\"\r\n\r\n1\r\n--B" + field + "\"d\"\r\n\r\n0F8FAD5B-D9CB-469F-A165-70867728950E\r\n--B--\r\n"},
        {"the file's type replaces a field of that name",
         {{"content-type", "text/plain"}, {"\u00E9", "\u00FC"}},
         file,
         "\r\n--B" + field + "\"content-type\"\r\n\r\nimage/jpeg\r\n--B" + field +
             "\"\xC3\xA9\"\r\n\r\n\xC3\xBC\r\n--B" + field +
             "\"file\"; filename=\"picture.jpeg\"\r\nContent-Type: image/jpeg\r\n\r\n\xFF\xD8\r\n--B--\r\n"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(multipartFormBody("B", c.parameters, c.file), c.body) << c.name;
    }
}
