#include "Networking/Printers.h"
#include "Networking/TimeEntryServiceTest.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using hv::HourvaneError;
using hv::Screenshot;
using hv::test::RecordedRequest;
using hv::test::utc;

namespace {

class ScreenshotUpload : public hv::test::TimeEntryServiceTest {
protected:
    ScreenshotUpload() { entryId = seed({.start = utc("2024-03-01T09:00:00.000Z")}).id; }

    Screenshot screenshot(const QString &name, const QByteArray &image) {
        QFile file(folder.filePath("image.jpg"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(image);
        return Screenshot{.id = "09:05:07_abcde",
                          .entryId = entryId,
                          .dateCreated = utc("2024-03-01T09:05:07.250Z"),
                          .name = name,
                          .absoluteUrl = QUrl::fromLocalFile(file.fileName()),
                          .type = Screenshot::Kind::thumbnail,
                          .timestampGroup = 3};
    }

    QList<QByteArray> contentTypes(const RecordedRequest &request) const {
        QList<QByteArray> values;
        for (const auto &[name, value] : request.headers) {
            if (name.compare("Content-Type", Qt::CaseInsensitive) == 0) {
                values.append(value);
            }
        }
        return values;
    }

    QTemporaryDir folder;
    QString entryId;
};

} // namespace

TEST_F(ScreenshotUpload, TheImageGoesAsASignedMultipartFormByteForByte) {
    // Bytes that look like the form's own line breaks and hyphens must pass untouched.
    const QByteArray image = QByteArray("\xFF\xD8\xFF\xE0\r\n--\r\n\"x\"\0\x01", 15) + QByteArray(3000, '\x7F');
    for (const QString &name : {QStringLiteral("SC_1709283907250_1.jpg"), QStringLiteral(" Bildschirm 2 .jpg")}) {
        const auto answer = hv::test::await(client.uploadScreenshot(workspaceId, screenshot(name, image)));
        const RecordedRequest request = lastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/screenshots/v1/workspaces/ws-1/time-entries/" + entryId + "/screenshots");
        EXPECT_EQ(request.query, "");
        EXPECT_TRUE(request.header("X-Auth-Token").has_value());

        const QList<QByteArray> types = contentTypes(request);
        ASSERT_EQ(types.size(), 1);
        const auto match = QRegularExpression("^multipart/form-data; boundary=(boundary\\.[0-9]{2,20})$")
                               .match(QString::fromLatin1(types[0]));
        ASSERT_TRUE(match.hasMatch()) << types[0].toStdString();
        const QByteArray boundary = match.captured(1).toLatin1();
        EXPECT_LE(boundary.size(), 29);
        EXPECT_GE(boundary.size(), 11);

        const QByteArray expected =
            "\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"content-type\"\r\n\r\nimage/jpg" +
            "\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"screenshot-data\"\r\n\r\n" +
            R"({"createdAt":"2024-03-01T09:05:07.250Z","screenshotType":"THUMBNAIL","timestampGroup":3})" + "\r\n--" +
            boundary + "\r\nContent-Disposition: form-data; name=\"screenshot\"; filename=\"" + name.toUtf8() +
            "\"\r\nContent-Type: image/jpg\r\n\r\n" + image + "\r\n--" + boundary + "--\r\n";
        EXPECT_EQ(request.body, expected);

        // The file name is signed as it is stored, blanks included.
        const QByteArray requestId = request.header("Request-Id").value_or("");
        EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{6}$").match(QString::fromLatin1(requestId)).hasMatch());
        EXPECT_TRUE(service.hasValidSignature(request, "2024-03-01T09:05:07.250Z." + name + u'.' +
                                                           QString::fromLatin1(requestId)));

        const hv::test::StoredScreenshot kept = stored().screenshots.last();
        EXPECT_EQ(answer.id, kept.id);
        EXPECT_EQ(kept.timeEntryId, entryId);
        ASSERT_EQ(kept.parts.size(), 3);
        EXPECT_EQ(kept.parts[2].filename, name.toUtf8());
        EXPECT_EQ(kept.parts[2].data, image);
    }
    const auto requests = service.requests();
    EXPECT_NE(requests[0].header("Content-Type"), requests[1].header("Content-Type"));
}

TEST_F(ScreenshotUpload, AnImageThatCannotBeReadFailsBeforeAnyRequest) {
    Screenshot missing = screenshot("SC_1.jpg", "jpeg");
    QFile::remove(missing.absoluteUrl.toLocalFile());
    Screenshot remote = missing;
    remote.absoluteUrl = QUrl("https://example.com/SC_1.jpg");
    for (const Screenshot &unreadable : {missing, remote}) {
        try {
            hv::test::await(client.uploadScreenshot(workspaceId, unreadable));
            ADD_FAILURE() << unreadable.absoluteUrl.toString().toStdString();
        } catch (const HourvaneError &error) {
            EXPECT_EQ(error.kind(), HourvaneError::Kind::someDataAreMissing);
        }
    }
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(ScreenshotUpload, WithoutAUsableKeyTheUploadGoesUnsignedWithTheDefaultContentType) {
    hv::Constants::setRequestSigningKey(std::nullopt);
    try {
        hv::test::await(client.uploadScreenshot(workspaceId, screenshot("SC_1.jpg", "jpeg")));
        FAIL() << "the service took an unsigned upload";
    } catch (const HourvaneError &error) {
        EXPECT_EQ(error.serverCode(), HourvaneError::Server::badInput) << error.what();
    }
    const RecordedRequest request = lastRequest();
    EXPECT_EQ(request.header("Signature"), std::nullopt);
    EXPECT_EQ(request.header("Request-Id"), std::nullopt);
    EXPECT_EQ(contentTypes(request), QList<QByteArray>{"application/json"});
    EXPECT_TRUE(request.body.startsWith("\r\n--boundary."));
    EXPECT_TRUE(stored().screenshots.isEmpty());
}
