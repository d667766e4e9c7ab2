/*
 * Tests the file-backed preferences store: how each reader converts the stored kinds, how records
 * are coded, and when changes reach the disk. Values are held in memory and read back from there
 * at once, while the file is written later, by the main loop, by an explicit synchronize or when
 * the store is destroyed. Tests that care about the file therefore open a second store on the same
 * path, which knows only what was written. Unreadable values and damaged files read as absent and
 * stay as they are until something is written.
 */
#include "ExtensionsAndHelpers/JsonReader.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "support/CoroutineTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using hv::UserDefaults;

namespace {

struct Sample {
    QString name;
    qint64 count = 0;

    // Both keys are required, so data holding only a name does not decode.
    static Sample fromJson(const QJsonObject &object) {
        const hv::JsonReader reader(object);
        return {reader.string("name"), reader.integer("count")};
    }
    QJsonObject toJson() const { return {{"name", name}, {"count", count}}; }
    friend bool operator==(const Sample &, const Sample &) = default;
};

struct Shortcut {
    bool command = false;
    quint32 keyCode = 0;

    static Shortcut fromPropertyList(const QCborMap &map) {
        // The kinds are checked first because toBool and toInteger return false and 0 for a wrong
        // kind, which would turn a broken map into a plausible shortcut.
        if (!map.value(QStringLiteral("command")).isBool() || !map.value(QStringLiteral("keyCode")).isInteger()) {
            // The store turns this error into an empty result, as the test with incomplete maps
            // shows.
            throw hv::HourvaneError::decoding("shortcut");
        }
        return {map.value(QStringLiteral("command")).toBool(),
                quint32(map.value(QStringLiteral("keyCode")).toInteger())};
    }
    QCborMap toPropertyList() const {
        return {{QStringLiteral("command"), command}, {QStringLiteral("keyCode"), keyCode}};
    }
    friend bool operator==(const Shortcut &, const Shortcut &) = default;
};

class UserDefaultsTest : public ::testing::Test {
protected:
    // The prefs folder does not exist in a new temporary directory, so the store has to create it
    // before its first write.
    QString path() const { return folder.path() + "/prefs/UserDefaults.cbor"; }
    QTemporaryDir folder;
};

} // namespace

TEST_F(UserDefaultsTest, EachReaderFollowsItsRulesForEveryStoredKind) {
    struct Case {
        const char *name;
        std::optional<QCborValue> stored;
        bool asBool;
        qint64 asInteger;
        double asDouble;
        std::optional<QString> asString;
        std::optional<bool> optionalBool;
        std::optional<qint64> optionalInt;
    };
    const std::nullopt_t none = std::nullopt;
    // The plain readers convert loosely, the optional ones accept only their own kind. Integers
    // from text take the leading number: " -007x" gives -7, and "12.5e1 apples" gives 12 but 125
    // as a double. Too large a number stops at the qint64 maximum. As a double, -0.5 is true yet
    // truncates to 0.
    const QList<Case> cases{
        {"absent", none, false, 0, 0, none, none, none},
        {"true", QCborValue(true), true, 1, 1, "1", true, none},
        {"false", QCborValue(false), false, 0, 0, "0", false, none},
        {"integer 1", QCborValue(1), true, 1, 1, "1", none, 1},
        {"integer 0", QCborValue(0), false, 0, 0, "0", none, 0},
        {"integer -7", QCborValue(-7), true, -7, -7, "-7", none, -7},
        {"double", QCborValue(2.75), true, 2, 2.75, "2.75", none, none},
        {"double -0.5", QCborValue(-0.5), true, 0, -0.5, "-0.5", none, none},
        {"text YES", QCborValue("YES"), true, 0, 0, "YES", none, none},
        {"text NO", QCborValue("NO"), false, 0, 0, "NO", none, none},
        {"text true", QCborValue(" true"), true, 0, 0, " true", none, none},
        {"text 1", QCborValue("1"), true, 1, 1, "1", none, none},
        {"text 0", QCborValue("0"), false, 0, 0, "0", none, none},
        {"text -007", QCborValue(" -007x"), true, -7, -7, " -007x", none, none},
        {"text 12.5e1", QCborValue("12.5e1 apples"), true, 12, 125, "12.5e1 apples", none, none},
        {"text huge", QCborValue("99999999999999999999"), true, std::numeric_limits<qint64>::max(), 1e20,
         "99999999999999999999", none, none},
        {"data", QCborValue(QByteArray("1")), false, 0, 0, none, none, none},
        {"array", QCborValue(QCborArray{1}), false, 0, 0, none, none, none},
        {"map", QCborValue(QCborMap{{"a", 1}}), false, 0, 0, none, none, none},
    };
    UserDefaults store(path());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) {
            store.setObject(*c.stored, "key");
        } else {
            // All rows share one key, so an absent value has to be removed explicitly rather than
            // just not written.
            store.removeObject("key");
        }
        EXPECT_EQ(store.boolForKey("key"), c.asBool);
        EXPECT_EQ(store.integerForKey("key"), c.asInteger);
        EXPECT_DOUBLE_EQ(store.doubleForKey("key"), c.asDouble);
        EXPECT_EQ(store.stringForKey("key"), c.asString);
        EXPECT_EQ(store.optionalBool("key"), c.optionalBool);
        EXPECT_EQ(store.optionalInt("key"), c.optionalInt);
        // These three readers never convert: a result exists exactly when the stored value is of
        // that kind.
        EXPECT_EQ(store.dataForKey("key").has_value(), c.stored && c.stored->isByteArray());
        EXPECT_EQ(store.arrayForKey("key").has_value(), c.stored && c.stored->isArray());
        EXPECT_EQ(store.dictionaryForKey("key").has_value(), c.stored && c.stored->isMap());
    }
}

TEST_F(UserDefaultsTest, TypedValuesConvertOnlyFromTheirOwnKind) {
    UserDefaults store(path());
    store.setInteger(5, "number");
    store.setObject(QCborArray{"a", "b"}, "texts");
    store.setObject(QCborArray{"a", 1}, "mixed");
    EXPECT_EQ(store.value<double>("number"), 5.0);
    EXPECT_EQ(store.value<QString>("number"), std::nullopt);
    EXPECT_EQ(store.value<qint8>("number"), 5);
    store.setInteger(300, "number");
    // 300 does not fit into qint8, whose maximum is 127, so the read gives nothing instead of the
    // wrapped value 44.
    EXPECT_EQ(store.value<qint8>("number"), std::nullopt);
    EXPECT_EQ(store.value<QStringList>("texts"), QStringList({"a", "b"}));
    // A single integer among the texts makes the whole list unreadable, not one entry shorter.
    EXPECT_EQ(store.value<QStringList>("mixed"), std::nullopt);

    // The instant has 123 milliseconds, so a date stored in whole seconds would fail the
    // comparison.
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(1714731342123, Qt::UTC);
    store.setOptional(std::optional(instant), "date");
    EXPECT_EQ(store.value<QDateTime>("date"), instant);
}

TEST_F(UserDefaultsTest, WritingNothingRemovesTheKey) {
    UserDefaults store(path());
    store.setOptional(std::optional<QString>("text"), "a");
    store.setOptional(std::optional<QString>(), "a");
    EXPECT_EQ(store.object("a"), std::nullopt);

    store.setBool(true, "b");
    // A CBOR null counts as nothing: it removes the earlier true instead of being stored as a
    // value.
    store.setObject(QCborValue(QCborValue::Null), "b");
    EXPECT_EQ(store.object("b"), std::nullopt);

    store.setNetworkSettingsData(QByteArray("{}"));
    store.setNetworkSettingsData(std::nullopt);
    EXPECT_EQ(store.object("networkSettings"), std::nullopt);
    EXPECT_EQ(store.networkSettingsData(), std::nullopt);
}

TEST_F(UserDefaultsTest, JsonRecordsRoundTripAndUnreadableDataStaysUntouched) {
    UserDefaults store(path());
    const Sample sample{"first", 3};
    store.setCodable(std::optional(sample), "record");
    EXPECT_EQ(hv::parseJsonObject(store.dataForKey("record").value_or("")), sample.toJson());
    EXPECT_EQ(store.codable<Sample>("record"), sample);

    store.setCodable(std::optional(QList<Sample>{sample, {"second", 4}}), "list");
    EXPECT_EQ(store.codable<QList<Sample>>("list"), (QList<Sample>{sample, {"second", 4}}));

    // A record missing a key, a text that is not JSON, and a value that is no data all read as nothing.
    for (const QCborValue &unreadable :
         {QCborValue(QByteArray(R"({"name":"x"})")), QCborValue(QByteArray("not json")), QCborValue("{}")}) {
        store.setObject(unreadable, "record");
        EXPECT_EQ(store.codable<Sample>("record"), std::nullopt);
        // The failed read leaves the value in place, so the data is still there for code that can
        // read it.
        EXPECT_EQ(store.object("record"), unreadable);
    }

    store.setCodable(std::optional<Sample>(), "record");
    EXPECT_EQ(store.object("record"), std::nullopt);

    // A value without a JSON form drops the earlier value instead of leaving it stale.
    store.setCodable(std::optional(2.5), "number");
    EXPECT_EQ(store.dataForKey("number"), QByteArray("2.5"));
    store.setCodable(std::optional(std::nan("")), "number");
    EXPECT_EQ(store.object("number"), std::nullopt);
}

TEST_F(UserDefaultsTest, PropertyListRecordsAreCborMapsAndJsonDataReadsAsNothing) {
    UserDefaults store(path());
    const Shortcut shortcut{true, 40};
    store.setPropertyListCodable(std::optional(shortcut), "ShowHideAppGlobalShortcutKeybind");
    EXPECT_EQ(store.propertyListCodable<Shortcut>("ShowHideAppGlobalShortcutKeybind"), shortcut);
    // The key holds bytes that are themselves an encoded CBOR map, not a map stored directly, so
    // they are decoded once more here.
    EXPECT_EQ(QCborValue::fromCbor(*store.dataForKey("ShowHideAppGlobalShortcutKeybind")).toMap(),
              shortcut.toPropertyList());

    // A correct encoding serves as the base for near misses: one byte too many, one byte too few.
    // Both must be refused, as must JSON text and a map without keyCode.
    const QByteArray complete = QCborValue(shortcut.toPropertyList()).toCbor();
    for (const QByteArray &unreadable :
         {QByteArray(R"({"command":true,"keyCode":40})"), complete + "x", complete.left(complete.size() - 1),
          QCborValue(QCborMap{{QStringLiteral("command"), true}}).toCbor()}) {
        store.setObject(unreadable, "ShowHideAppGlobalShortcutKeybind");
        EXPECT_EQ(store.propertyListCodable<Shortcut>("ShowHideAppGlobalShortcutKeybind"), std::nullopt);
        EXPECT_EQ(store.dataForKey("ShowHideAppGlobalShortcutKeybind"), unreadable);
    }

    store.setPropertyListCodable(std::optional<Shortcut>(), "ShowHideAppGlobalShortcutKeybind");
    EXPECT_EQ(store.object("ShowHideAppGlobalShortcutKeybind"), std::nullopt);
}

TEST_F(UserDefaultsTest, WorkspaceIdIsTextAndANumberReadsAsItsText) {
    UserDefaults store(path());
    store.setWorkspaceId(QString("5f1e2d"));
    EXPECT_EQ(store.workspaceId(), "5f1e2d");
    EXPECT_EQ(store.object("hourvane.userdefaults.workspaceId"), QCborValue("5f1e2d"));
    // Overwrites the key with an integer behind the accessor's back; it reads as "42", the same
    // text stringForKey gives for an integer.
    store.setInteger(42, "hourvane.userdefaults.workspaceId");
    EXPECT_EQ(store.workspaceId(), "42");
    store.setWorkspaceId(std::nullopt);
    EXPECT_EQ(store.object("hourvane.userdefaults.workspaceId"), std::nullopt);
}

TEST_F(UserDefaultsTest, ValuesSurviveAReloadOfTheFile) {
    const QCborMap nested{{"list", QCborArray{1, "two", 3.5}}, {"flag", false}};
    {
        // The inner block destroys the store, which writes what is still pending, so the file is
        // complete before its permissions and contents are checked.
        UserDefaults store(path());
        store.setBool(true, "bool");
        store.setInteger(-12, "integer");
        store.setDouble(0.1, "double");
        store.setObject("text", "text");
        // The length is given because the data starts with a zero byte; without it the byte array
        // would end there and be empty.
        store.setObject(QByteArray("\x00\x01", 2), "data");
        store.setObject(nested, "map");
        store.setObject(1, "removed");
        store.removeObject("removed");
    }
    // Only the owner may read and write. Qt reports the same rights again as User flags, since the
    // current user owns the file.
    EXPECT_EQ(QFile::permissions(path()),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    const UserDefaults reloaded(path());
    EXPECT_EQ(reloaded.optionalBool("bool"), true);
    EXPECT_EQ(reloaded.optionalInt("integer"), -12);
    EXPECT_EQ(reloaded.value<double>("double"), 0.1);
    EXPECT_EQ(reloaded.value<QString>("text"), "text");
    EXPECT_EQ(reloaded.dataForKey("data"), QByteArray("\x00\x01", 2));
    EXPECT_EQ(reloaded.dictionaryForKey("map"), nested);
    EXPECT_EQ(reloaded.object("removed"), std::nullopt);
}

TEST_F(UserDefaultsTest, ADamagedFileReadsAsEmptyAndTheNextWriteReplacesIt) {
    // Four kinds of damage: bytes that are not CBOR, a valid array where a map belongs, a valid
    // map with bytes after it, and an empty file. In the third, key a must not be picked up even
    // though the map before the extra bytes is intact.
    const QList<QByteArray> damaged{QByteArray("\xff\x00 not cbor", 10), QCborValue(QCborArray{1}).toCbor(),
                                    QCborValue(QCborMap{{"a", 1}}).toCbor() + "trailing", QByteArray()};
    for (const QByteArray &contents : damaged) {
        SCOPED_TRACE(contents.toHex().toStdString());
        {
            // Opening a QFile does not create missing folders. The block then closes the file, so
            // its contents are written out before the store reads it.
            QDir().mkpath(folder.path() + "/prefs");
            QFile file(path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(contents);
        }
        UserDefaults store(path());
        EXPECT_EQ(store.object("a"), std::nullopt);
        store.setBool(true, "b");
        store.synchronize();
        // Read through a new store, this proves that a readable file has replaced the damaged one.
        EXPECT_EQ(UserDefaults(path()).optionalBool("b"), true);
    }
    // Log lines may still be on their way, so pending work is finished before they are searched.
    hv::Logger::waitForPendingWork();
    EXPECT_TRUE(hv::Logger::logLines().join('\n').contains("is damaged; starting with no preferences"));
}

TEST_F(UserDefaultsTest, RemovingThePersistentDomainForgetsEverything) {
    UserDefaults store(path());
    store.setBool(true, "a");
    // Without this the file might not exist yet, and its absence after the removal would prove
    // nothing.
    store.synchronize();
    ASSERT_TRUE(QFile::exists(path()));
    store.removePersistentDomain();
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(store.object("a"), std::nullopt);
    // The first store could have cleared just its memory; a fresh one shows that nothing comes
    // back from disk.
    EXPECT_EQ(UserDefaults(path()).object("a"), std::nullopt);
}

TEST_F(UserDefaultsTest, TheChangesOfOneTurnReachTheFileTogetherAndNoneIsLost) {
    // Opens a new store on each call, so the answer comes from the file and never from the memory
    // of the store under test.
    const auto stored = [&](const QString &key) { return UserDefaults(path()).optionalInt(key); };
    {
        UserDefaults store(path());
        for (int i = 0; i < 1000; ++i) {
            store.setInteger(i, QStringLiteral("key%1").arg(i));
        }
        // The value is readable at once, although the file does not exist yet.
        EXPECT_EQ(store.optionalInt("key999"), 999);
        // Nothing was written on the caller's thread: the file comes with the next turn of the main loop.
        EXPECT_FALSE(QFile::exists(path()));
        ASSERT_TRUE(hv::test::spinUntil([&] { return stored("key999") == 999; }));
        EXPECT_EQ(stored("key0"), 0);

        // A removal while a write waits is not undone by that write.
        store.setInteger(1, "late");
        store.removePersistentDomain();
        // Gives the write scheduled by the line "late" its turn; neither it nor the synchronize
        // after it may bring the file back.
        QCoreApplication::processEvents();
        store.synchronize();
        EXPECT_FALSE(QFile::exists(path()));

        // No loop turn and no synchronize follows, so only the destruction of the store at the end
        // of the block can write this.
        store.setInteger(2, "last");
    }
    // What was still pending when the store went is in the file.
    EXPECT_EQ(stored("last"), 2);
    // The removal above also dropped the thousand keys from memory, so the final write holds none
    // of them.
    EXPECT_EQ(stored("key0"), std::nullopt);
}

TEST(UserDefaults, TheSharedStoreLivesInTheConfigurationFolder) {
    // The expected path is built from XDG_CONFIG_HOME, so the test needs that variable set; unset,
    // it would read as empty and the path would start at the root.
    EXPECT_EQ(UserDefaults::shared().filePath(),
              qEnvironmentVariable("XDG_CONFIG_HOME") + "/norvo.HourvaneDesktop/UserDefaults.cbor");
    // Each call returns the same object, which matters because two stores on one file would not
    // see each other's pending changes.
    EXPECT_EQ(&UserDefaults::shared(), &UserDefaults::shared());
}
