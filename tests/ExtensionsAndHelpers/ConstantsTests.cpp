/*
 * Checks fixed constants, the raw values and labels of the idle time modes, and above all how the
 * request signing key is found. The key comes from one environment variable or, failing that, from
 * a file named by another; whitespace is removed and the text has to be Base64. Refusals are
 * followed through the log, which must name the cause but not show the key.
 */
#include "ExtensionsAndHelpers/Constants.h"
#include "ExtensionsAndHelpers/GlobalSettings.h"
#include "ExtensionsAndHelpers/IdleTimeMode.h"
#include "ExtensionsAndHelpers/Logger.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace Constants = hv::Constants;

namespace {

// A throwaway text of the key's form; no real key is ever needed here.
QString throwawayKey() {
    // 1191 is 3 times 397, so the Base64 text has 397 times 4, or 1588, characters and no padding.
    // The division by 4 rounds down to 297 words: 1188 bytes are random and the last three stay
    // zero.
    QByteArray bytes(1191, 0);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64());
}

QString logText() {
    // Log lines are written by pending work, so reading them without this wait could miss the
    // latest ones.
    hv::Logger::waitForPendingWork();
    return hv::Logger::logLines().join('\n');
}

class SigningKeyTest : public ::testing::Test {
protected:
    // Both variables belong to the whole process. Left set, they would break a later test that
    // expects no key to be configured.
    void TearDown() override {
        qunsetenv("HOURVANE_REQUEST_SIGNING_KEY");
        qunsetenv("HOURVANE_REQUEST_SIGNING_KEY_FILE");
    }
    QString writeFile(const QByteArray &contents) {
        const QString path = folder.path() + "/signing.key";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        // The local QFile closes on return, which puts the contents on disk before the caller
        // reads the path.
        return path;
    }
    QTemporaryDir folder;
};

} // namespace

TEST(Constants, ValuesAndTheirRelations) {
    EXPECT_EQ(Constants::defaultWorkCapacity, 7 * 3600);
    EXPECT_EQ(Constants::helperBundleIdentifier(), "norvo.HourvaneDesktopHelper");
    EXPECT_EQ(Constants::Autotracker::historyInterval, 45 * 86400.0);
    EXPECT_EQ(Constants::Autotracker::availabilityInterval - Constants::Autotracker::historyInterval, 86400.0);
    EXPECT_EQ(hv::GlobalSettings::appType, hv::GlobalSettings::AppType::Standalone);
}

TEST(IdleTimeMode, RawValuesLabelsAndOrder) {
    using hv::IdleTimeMode;
    EXPECT_EQ(hv::allCases<IdleTimeMode>(),
              (std::array{IdleTimeMode::ask, IdleTimeMode::keep, IdleTimeMode::deduct, IdleTimeMode::separate}));
    // Raw values count from 0 in the order of the cases, so 2 is deduct, and 4 and -1 fall just
    // outside.
    EXPECT_EQ(hv::enumFromRaw<IdleTimeMode>(2), IdleTimeMode::deduct);
    EXPECT_EQ(hv::enumFromRaw<IdleTimeMode>(4), std::nullopt);
    EXPECT_EQ(hv::enumFromRaw<IdleTimeMode>(-1), std::nullopt);
    EXPECT_EQ(hv::rawValue(IdleTimeMode::separate), 3);
    EXPECT_EQ(hv::label(IdleTimeMode::ask), "Ask me before saving");
    EXPECT_EQ(hv::label(IdleTimeMode::deduct), "Auto deduct idle time from entry duration");
}

TEST_F(SigningKeyTest, TheEnvironmentComesFirstThenTheFile) {
    const QString inEnvironment = throwawayKey();
    const QString inFile = throwawayKey();
    ASSERT_EQ(inEnvironment.size(), 1588);
    // Wrapped lines and the file's last line feed are not part of the key.
    const QString path = writeFile(inFile.left(800).toLatin1() + "\n" + inFile.mid(800).toLatin1() + "\n");

    qputenv("HOURVANE_REQUEST_SIGNING_KEY_FILE", path.toLocal8Bit());
    EXPECT_EQ(Constants::readRequestSigningKey(), inFile);
    // The file variable is still set here, so this shows which of the two wins. The added space
    // and line feed must be trimmed off.
    qputenv("HOURVANE_REQUEST_SIGNING_KEY", (" " + inEnvironment + "\n").toLatin1());
    EXPECT_EQ(Constants::readRequestSigningKey(), inEnvironment);
    // Looking for the first 40 characters also finds a key that was logged in shortened form.
    EXPECT_FALSE(logText().contains(inEnvironment.left(40)));
    EXPECT_FALSE(logText().contains(inFile.left(40)));
}

TEST_F(SigningKeyTest, WithoutAUsableKeyThereIsNoneAndAWarningNamesTheCause) {
    EXPECT_EQ(Constants::readRequestSigningKey(), std::nullopt);
    EXPECT_TRUE(
        logText().contains("Neither HOURVANE_REQUEST_SIGNING_KEY nor HOURVANE_REQUEST_SIGNING_KEY_FILE is set"));

    qputenv("HOURVANE_REQUEST_SIGNING_KEY_FILE", (folder.path() + "/missing.key").toLocal8Bit());
    EXPECT_EQ(Constants::readRequestSigningKey(), std::nullopt);
    EXPECT_TRUE(logText().contains(folder.path() + "/missing.key cannot be read"));

    // A file that can be read but holds nothing except whitespace counts as no key.
    qputenv("HOURVANE_REQUEST_SIGNING_KEY_FILE", writeFile("\n \n").toLocal8Bit());
    EXPECT_EQ(Constants::readRequestSigningKey(), std::nullopt);

    // Text that is not Base64 is refused without being written to the log.
    qputenv("HOURVANE_REQUEST_SIGNING_KEY", "secret-looking text!");
    EXPECT_EQ(Constants::readRequestSigningKey(), std::nullopt);
    EXPECT_TRUE(logText().contains("HOURVANE_REQUEST_SIGNING_KEY holds no Base64 text"));
    EXPECT_FALSE(logText().contains("secret-looking"));
}

TEST_F(SigningKeyTest, TheKeyIsReadOnceAndKept) {
    const QString key = throwawayKey();
    qputenv("HOURVANE_REQUEST_SIGNING_KEY", key.toLatin1());
    // Unlike readRequestSigningKey, which looks at the environment again at each call in the tests
    // above, this function keeps its first result for the process. The comparison with key
    // therefore needs this to be the first call in the process.
    const auto first = Constants::requestSigningKey();
    qputenv("HOURVANE_REQUEST_SIGNING_KEY", throwawayKey().toLatin1());
    EXPECT_EQ(Constants::requestSigningKey(), first);
    EXPECT_EQ(first, key);
}
