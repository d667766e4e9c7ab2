/*
 * Exercises the wrappers that bind one typed value to one key of a preferences store, along with
 * the JSON coding beneath the record wrappers. Most wrappers read the store once, when they are
 * built, and write on each assignment; hv::Storage instead goes to the shared store on every
 * access and keeps its value as JSON bytes. Failed reads fall back to the default or to nothing
 * and leave the stored value alone.
 */
#include "ExtensionsAndHelpers/JsonReader.h"
#include "ExtensionsAndHelpers/UserDefaultStorage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using hv::UserDefaults;

namespace {

struct Reminder {
    bool enabled = false;
    qint64 interval = 0;

    // Both keys must be present and of the right kind, otherwise the record does not decode and
    // the wrapper falls back to its default.
    static Reminder fromJson(const QJsonObject &object) {
        const hv::JsonReader reader(object);
        return {reader.boolean("enabled"), reader.integer("interval")};
    }
    QJsonObject toJson() const { return {{"enabled", enabled}, {"interval", interval}}; }
    friend bool operator==(const Reminder &, const Reminder &) = default;
};

class UserDefaultStorageTest : public ::testing::Test {
protected:
    // The shared store outlives a single test, so it is emptied first; otherwise a counter left by
    // an earlier run would hide the default.
    void SetUp() override { UserDefaults::shared().removePersistentDomain(); }
    QTemporaryDir folder;
    // Declared after the folder because its path comes from there, and because members are
    // destroyed in reverse order: the store goes while its directory still exists.
    UserDefaults store{folder.path() + "/UserDefaults.cbor"};
};

} // namespace

TEST_F(UserDefaultStorageTest, AValueStartsFromItsKeyOrTheDefaultAndWritesEveryAssignment) {
    hv::UserDefaultStorage<bool> enabled(false, "idleModeEnabled", store);
    EXPECT_FALSE(enabled.wrappedValue());
    EXPECT_EQ(store.object("idleModeEnabled"), std::nullopt);
    // Assigning the value it already has still creates the key, whereas building the wrapper with
    // a default wrote nothing.
    enabled.setWrappedValue(false);
    EXPECT_EQ(store.object("idleModeEnabled"), QCborValue(false));
    EXPECT_EQ(&enabled.container(), &store);
    EXPECT_EQ(enabled.key(), "idleModeEnabled");

    // Each kind converts from its own kind only; a whole number serves as a floating-point one.
    store.setObject("5", "count");
    EXPECT_EQ(hv::UserDefaultStorage<qint64>(7, "count", store).wrappedValue(), 7);
    store.setObject(5, "count");
    EXPECT_EQ(hv::UserDefaultStorage<qint64>(7, "count", store).wrappedValue(), 5);
    EXPECT_EQ(hv::UserDefaultStorage<double>(1.5, "count", store).wrappedValue(), 5.0);
    EXPECT_EQ(hv::UserDefaultStorage<bool>(false, "count", store).wrappedValue(), false);
    store.setObject(true, "count");
    EXPECT_EQ(hv::UserDefaultStorage<qint64>(7, "count", store).wrappedValue(), 7);

    hv::UserDefaultStorage<double> time(300.0, "idleModeTime", store);
    time.setWrappedValue(0.25);
    store.synchronize();
    // A second store on the same path reads the file, so this shows that the value reached the
    // disk and not only the memory of the first store.
    EXPECT_EQ(UserDefaults(store.filePath()).object("idleModeTime"), QCborValue(0.25));
}

TEST_F(UserDefaultStorageTest, AWrapperDoesNotSeeLaterWritesToItsKey) {
    hv::UserDefaultStorage<bool> first(false, "pomodoroTimerEnabled", store);
    hv::UserDefaultStorage<bool> second(false, "pomodoroTimerEnabled", store);
    first.setWrappedValue(true);
    // The second wrapper took its value when it was built, before this write, and keeps it.
    EXPECT_FALSE(second.wrappedValue());
    store.setBool(false, "pomodoroTimerEnabled");
    EXPECT_TRUE(first.wrappedValue());
    // Its own next assignment overwrites what others wrote.
    second.setWrappedValue(false);
    first.setWrappedValue(true);
    EXPECT_EQ(store.optionalBool("pomodoroTimerEnabled"), true);
}

TEST_F(UserDefaultStorageTest, AnOptionalValueRemovesItsKeyWhenAssignedNothing) {
    hv::UserDefaultOptionalStorage<QString> notification("screenshotClearenceNotificationId", store);
    EXPECT_EQ(notification.wrappedValue(), std::nullopt);
    notification.setWrappedValue(QString("n-1"));
    EXPECT_EQ(store.object("screenshotClearenceNotificationId"), QCborValue("n-1"));
    EXPECT_EQ(hv::UserDefaultOptionalStorage<QString>("screenshotClearenceNotificationId", store).wrappedValue(),
              "n-1");
    // Text is no integer, so the typed read gives nothing even though the key exists.
    EXPECT_EQ(hv::UserDefaultOptionalStorage<qint64>("screenshotClearenceNotificationId", store).wrappedValue(),
              std::nullopt);
    notification.setWrappedValue(std::nullopt);
    EXPECT_EQ(store.object("screenshotClearenceNotificationId"), std::nullopt);
}

TEST_F(UserDefaultStorageTest, ARecordIsKeptAsJsonAndUnreadableDataStaysInPlace) {
    // Valid JSON, but enabled is a text and interval is missing, so it cannot become a Reminder.
    const QByteArray unreadable = R"({"enabled":"yes"})";
    store.setObject(unreadable, "ReminderData");
    hv::UserDefaultCodableStorage<Reminder> reminder(Reminder{true, 15}, "ReminderData", store);
    EXPECT_EQ(reminder.wrappedValue(), (Reminder{true, 15}));
    // Falling back to the default must not write it, or the stored bytes would be lost just by
    // reading them.
    EXPECT_EQ(store.dataForKey("ReminderData"), unreadable);
    EXPECT_EQ(hv::UserDefaultCodableOptionalStorage<Reminder>("ReminderData", store).wrappedValue(), std::nullopt);

    reminder.setWrappedValue(Reminder{false, 30});
    // Parsed objects are compared, not bytes, so key order and spacing do not matter.
    EXPECT_EQ(hv::parseJsonObject(*store.dataForKey("ReminderData")), (Reminder{false, 30}).toJson());
    EXPECT_EQ(hv::UserDefaultCodableOptionalStorage<Reminder>("ReminderData", store).wrappedValue(),
              (Reminder{false, 30}));

    hv::UserDefaultCodableOptionalStorage<Reminder> optional("ReminderData", store);
    optional.setWrappedValue(std::nullopt);
    EXPECT_EQ(store.object("ReminderData"), std::nullopt);

    // A value without a JSON form removes the key rather than leave the earlier value.
    hv::UserDefaultCodableStorage<double> ratio(1.0, "ratio", store);
    ratio.setWrappedValue(2.0);
    EXPECT_EQ(store.dataForKey("ratio"), "2");
    ratio.setWrappedValue(std::nan(""));
    EXPECT_EQ(store.object("ratio"), std::nullopt);
}

TEST_F(UserDefaultStorageTest, StorageGoesToTheSharedStoreAtEveryAccess) {
    hv::Storage<qint64> counter("appUpdateCounter", 0);
    EXPECT_EQ(counter.wrappedValue(), 0);
    EXPECT_EQ(UserDefaults::shared().object("appUpdateCounter"), std::nullopt);
    counter.setWrappedValue(3);
    EXPECT_EQ(UserDefaults::shared().dataForKey("appUpdateCounter"), "3");
    EXPECT_EQ(counter.wrappedValue(), 3);
    UserDefaults::shared().setInteger(3, "appUpdateCounter");
    // This stores a plain integer, not JSON bytes, so the wrapper sees nothing it can decode and
    // returns its default 0. The bytes "4" below decode again.
    EXPECT_EQ(counter.wrappedValue(), 0);
    UserDefaults::shared().setObject(QByteArray("4"), "appUpdateCounter");
    EXPECT_EQ(counter.wrappedValue(), 4);
    EXPECT_EQ(counter.key(), "appUpdateCounter");
    EXPECT_EQ(counter.defaultValue(), 0);
}

TEST(JsonCoding, BareValuesAreFragmentsAndDatesCountFromTheReferenceDate) {
    EXPECT_EQ(hv::encodeJson(qint64(3)), "3");
    EXPECT_EQ(hv::encodeJson(true), "true");
    EXPECT_EQ(hv::encodeJson(QString("a\"b")), R"("a\"b")");
    EXPECT_EQ(hv::encodeJson(QList<qint64>{1, 2}), "[1,2]");
    // Dates are seconds from 2001-01-01 00:00 UTC: one minute later encodes as 60, and -0.5
    // decodes to half a second before midnight.
    const QDateTime minuteIn = QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC);
    EXPECT_EQ(hv::encodeJson(minuteIn), "60");
    EXPECT_EQ(hv::decodeJson<QDateTime>("-0.5"), QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59, 500), Qt::UTC));
    EXPECT_EQ(hv::decodeJson<qint64>(" 42 "), 42);
    EXPECT_EQ(hv::decodeJson<QList<QString>>(R"(["x","y"])"), QStringList({"x", "y"}));

    // Wrapping the text in brackets to parse a bare value would turn 1,2 into the valid array
    // [1,2]; such input must still fail. A quoted number, a fraction and an array are no integers
    // either.
    for (const QByteArray &wrong : {QByteArray(""), QByteArray("1,2"), QByteArray("1][2"), QByteArray("\"3\""),
                                    QByteArray("3.5"), QByteArray("[1,\"2\"]")}) {
        EXPECT_THROW(hv::decodeJson<qint64>(wrong), hv::HourvaneError) << wrong.constData();
    }
    // One element of the wrong kind fails the whole list rather than being dropped.
    EXPECT_THROW(hv::decodeJson<QList<qint64>>("[1,\"2\"]"), hv::HourvaneError);
    EXPECT_THROW(hv::encodeJson(std::numeric_limits<double>::infinity()), hv::HourvaneError);
}
