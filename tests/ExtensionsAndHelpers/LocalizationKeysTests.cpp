// Every key the code looks up that is not itself English text a user should read (an identifier, a key with
// braces, a bare format) has a text in the English table, so nobody sees "message.…" or "{project}".
#include "ExtensionsAndHelpers/Localization.h"
#include "TestPaths.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The keys written as literals at the lookups in the sources.
QSet<QString> keysLookedUp() {
    static const QRegularExpression lookup(
        QStringLiteral(R"re((?:localized|LocKey)\s*\((?:[^,()]*,\s*)?(?:QStringLiteral\()?\s*"((?:[^"\\]|\\.)*)")re"));
    QSet<QString> keys;
    QDirIterator files(QStringLiteral(HV_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
            continue;
        }
        const QString source = QString::fromUtf8(file.readAll());
        for (auto match = lookup.globalMatch(source); match.hasNext();) {
            // A key's line breaks are written as "\n" in the source.
            keys.insert(match.next().captured(1).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
        }
    }
    return keys;
}

// An identifier ("message.specificCustomFieldRequired"), a key with braces, or a format with no words of its own.
bool needsText(const QString &key) {
    static const QRegularExpression identifier(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9]*([._][A-Za-z0-9]+)+$)"));
    static const QRegularExpression conversion(QStringLiteral(R"(%(\d+\$)?[-+ #0]*\d*(\.\d+)?(ll|l|h)?[@dfsuxX%])"));
    QString words = key;
    const bool isFormat = words.remove(conversion) != key;
    return identifier.match(key).hasMatch() || key.contains(u'{') ||
           (isFormat && !words.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
}

TEST(LocalizationKeys, EveryKeyThatIsNoTextHasOne) {
    const QSet<QString> keys = keysLookedUp();
    ASSERT_FALSE(keys.isEmpty());
    for (const QString &key : keys) {
        if (needsText(key)) {
            EXPECT_NE(hv::localized(key), key) << "no text for the key \"" << key.toStdString() << '"';
        }
    }
}

TEST(LocalizationKeys, TheRuleTellsKeysFromTexts) {
    const struct {
        const char *key;
        bool needsText;
    } cases[] = {
        {"message.specificCustomFieldRequired", true},
        {"Create new {project}", true},
        {"+%lld", true},
        {"%@", true},
        {"No internet connection", false},
        {"The folder %@ could not be removed.", false},
        {"Undo", false},
        {" *", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(needsText(QString::fromLatin1(c.key)), c.needsText) << c.key;
    }
}

} // namespace
