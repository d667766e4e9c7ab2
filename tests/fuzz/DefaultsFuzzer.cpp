// The defaults file as it is read back from disk: the input is the whole file. Every key is read with every
// reader, the stored records and settings included, and what the store writes again reads back the same.
#include "FuzzSupport.h"

#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Networking/NetworkSettings.h"

#include <QCborMap>
#include <QDir>
#include <QFile>

namespace {

QString path(const char *name) {
    return QDir::homePath() + u'/' + QString::fromLatin1(name);
}

void writeFile(const QString &filePath, const QByteArray &contents) {
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(contents) != contents.size()) {
        std::abort();
    }
}

// A value that reads as T is written again by a store of its own and reads back the same from the file.
template <hv::DefaultsStorable T> void rewritten(const hv::UserDefaults &store, const QString &key) {
    const auto value = store.value<T>(key);
    if (!value) {
        return;
    }
    QFile::remove(path("rewritten.cbor"));
    hv::UserDefaults writer(path("rewritten.cbor"));
    writer.setOptional(value, key);
    writer.synchronize();
    const hv::UserDefaults reader(path("rewritten.cbor"));
    const auto again = reader.value<T>(key);
    // Compared in their written form, in which a NaN equals itself.
    HV_FUZZ_EXPECT(again && hv::DefaultsValue<T>::to(*again).toCbor() == hv::DefaultsValue<T>::to(*value).toCbor());
}

void readEveryWay(const hv::UserDefaults &store, const QString &key) {
    (void)store.boolForKey(key);
    (void)store.integerForKey(key);
    (void)store.doubleForKey(key);
    (void)store.stringForKey(key);
    (void)store.arrayForKey(key);
    (void)store.dictionaryForKey(key);
    (void)store.codable<QString>(key);
    (void)store.codable<qint64>(key);
    (void)store.codable<QDateTime>(key);
    (void)store.codable<QList<QString>>(key);
    rewritten<bool>(store, key);
    rewritten<int>(store, key);
    rewritten<qint64>(store, key);
    rewritten<double>(store, key);
    rewritten<QString>(store, key);
    rewritten<QByteArray>(store, key);
    rewritten<QDateTime>(store, key);
    rewritten<QStringList>(store, key);
    rewritten<QCborArray>(store, key);
    rewritten<QCborMap>(store, key);
}

void storedRecords(hv::UserDefaults &store) {
    (void)store.workspaceId();
    if (const auto keybind = store.showHideAppGlobalShortcutKeybind()) {
        (void)keybind->description();
        (void)keybind->x11ModifierMask();
        store.setStartStopTimerGlobalShortcutKeybind(keybind);
        HV_FUZZ_EXPECT(store.startStopTimerGlobalShortcutKeybind() == keybind);
    }
    if (const auto settings = hv::networkSettings(store)) {
        hv::setNetworkSettings(settings, store);
        HV_FUZZ_EXPECT(hv::networkSettings(store) == settings);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const hv::fuzz::Settled settled;
    const QByteArray contents = hv::fuzz::bytes(data, size);
    writeFile(path("UserDefaults.cbor"), contents);
    hv::UserDefaults store(path("UserDefaults.cbor"));

    QStringList keys{QStringLiteral("hourvane.userdefaults.workspaceId"), QStringLiteral("networkSettings"),
                     QStringLiteral("ShowHideAppGlobalShortcutKeybind")};
    const QCborValue file = QCborValue::fromCbor(contents);
    for (const QCborValue &key : file.toMap().keys()) {
        if (key.isString()) {
            keys.append(key.toString());
        }
    }
    for (const QString &key : keys) {
        readEveryWay(store, key);
    }
    storedRecords(store);

    // After a write the file holds every value the store read, and another store reads them back unchanged.
    store.setBool(true, QStringLiteral("hourvane.fuzz.written"));
    store.synchronize();
    const hv::UserDefaults reread(path("UserDefaults.cbor"));
    for (const QString &key : keys) {
        const auto before = store.object(key);
        const auto after = reread.object(key);
        HV_FUZZ_EXPECT_DETAIL(before.has_value() == after.has_value(), key);
        if (before) {
            HV_FUZZ_EXPECT_DETAIL(before->toCbor() == after->toCbor(), key);
        }
    }
    return 0;
}
