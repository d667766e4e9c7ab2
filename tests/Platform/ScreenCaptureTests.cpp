/*
 * Runs the capture probe on an Xvfb screen and checks the JPEG it leaves, then gives the JPEG
 * writer a path and an image it must refuse. Only the first test needs a display, and it skips
 * when Xvfb does not start.
 */
#include "Platform/ScreenCapture.h"
#include "Platform/X11TestSupport.h"
#include "TestPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using hv::test::Xvfb;

TEST(ScreenCapture, X11ScreenBecomesAJpegOfItsSizeForTheUserOnly) {
    Xvfb server;
    if (!server.start({})) {
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    }
    const QString output = server.probe(QStringLiteral(HV_SCREEN_CAPTURE_PROBE)).first;
    const QStringList fields = output.split(QLatin1Char(' '));
    ASSERT_EQ(fields.size(), 4) << output.toStdString();
    ASSERT_EQ(fields[0], "captured");
    const QString &file = fields[1];
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(fields[2].toInt(), fields[3].toInt()));
    EXPECT_EQ(reader.size(), QSize(320, 240));
    // Qt reports the owner's rights twice, as Owner and as User, when the file belongs to the user
    // asking, so mode 0600 reads as these four flags.
    EXPECT_EQ(QFileInfo(file).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    QFile::remove(file);
}

TEST(ScreenCapture, UnwritableFileIsReportedAndLeavesNothing) {
    QTemporaryDir folder;
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_FALSE(hv::writeJpeg(image, 50, folder.filePath(QStringLiteral("missing/SC_1_1.jpg"))));
    // The folder exists this time; the null image alone must make the write fail.
    EXPECT_FALSE(hv::writeJpeg(QImage(), 50, folder.filePath(QStringLiteral("SC_1_1.jpg"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("SC_1_1.jpg"))));
}
