#include "ExtensionsAndHelpers/Localization.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

// The table lives in the resources of this static library, which the linker keeps only when asked to.
static void initializeStringResources() {
    Q_INIT_RESOURCE(strings);
}

namespace hv {

namespace {
constexpr const char *table = "Localizable";

// The English texts of the keys that are not themselves English text (keys with braces, keys used as formats),
// from the string table among the resources; read once.
const QHash<QString, QString> &englishTable() {
    static const QHash<QString, QString> table = [] {
        initializeStringResources();
        QHash<QString, QString> texts;
        QFile file(QStringLiteral(":/strings/Localizable.json"));
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
            for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
                texts.insert(it.key(), it.value().toString(it.key()));
            }
        }
        return texts;
    }();
    return table;
}

QString textForKey(const std::optional<QString> &key) {
    return key ? localized(*key) : QStringLiteral("CHANGE_VALUE_DEFAULT");
}
} // namespace

QString localized(const QString &key) {
    const QByteArray utf8 = key.toUtf8();
    // translate() hands the key back when no loaded table has it; the English table comes next.
    const QString translated = QCoreApplication::translate(table, utf8.constData());
    return translated != key ? translated : englishTable().value(key, key);
}

QString localized(const char *key) {
    return localized(QString::fromUtf8(key));
}

void setXibLocKey(QLabel *label, const std::optional<QString> &key) {
    label->setText(textForKey(key));
}

void setXibLocKey(QLineEdit *field, const std::optional<QString> &key) {
    field->setText(textForKey(key));
}

void setXibPlaceholderLocKey(QLineEdit *field, const std::optional<QString> &key) {
    field->setPlaceholderText(textForKey(key));
}

void setXibLocKey(QAbstractButton *button, const std::optional<QString> &key) {
    button->setText(textForKey(key));
}

void setXibLocKey(QTabWidget *tabs, int index, const std::optional<QString> &key) {
    tabs->setTabText(index, textForKey(key));
}

void setXibLocKey(QAction *menuItem, const std::optional<QString> &key) {
    menuItem->setText(textForKey(key));
}

} // namespace hv
