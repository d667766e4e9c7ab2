/*
 * Parses bytes with Qt and writes the result again as indented text, appended piece by piece to
 * one string. writeValue picks the writer for a value's type, and the object and array writers
 * call it back for what they hold, one level deeper each time. When prettyJson yields nothing,
 * displayedBody falls back to the plain text.
 */
#include "Scenes/Developer/PrettyJson.h"

#include "Scenes/Developer/DeveloperNetworkExport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace hv {

namespace {

// Serves keys and string values alike. Non-ASCII characters are copied unchanged, and the two
// halves of a surrogate pair follow each other as before, so they stay paired.
void writeString(QString &out, const QString &text) {
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '/':
            out += QStringLiteral("\\/");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\b':
            out += QStringLiteral("\\b");
            break;
        case '\f':
            out += QStringLiteral("\\f");
            break;
        default:
            if (c.unicode() < 0x20) {
                out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QChar(u'0'));
            } else {
                out += c;
            }
        }
    }
    out += u'"';
}

// Numbers as Qt's own writer spells them (integers without a fraction, the shortest exact form otherwise).
QString numberText(const QJsonValue &number) {
    // A QJsonDocument holds only an object or an array at its top, so the number is wrapped in an
    // array and the brackets are cut off again: 42 is written as [42], and mid(1, 4 - 2) leaves
    // 42.
    const QByteArray wrapped = QJsonDocument(QJsonArray{number}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

void writeValue(QString &out, const QJsonValue &value, int depth);

void writeIndent(QString &out, int depth) {
    out += QString(2 * depth, u' ');
}

// The opening brace continues the line the caller has begun, so depth indents only the closing
// brace, and members stand one level further in. No newline follows the closing brace; the caller
// adds what comes next.
void writeObject(QString &out, const QJsonObject &object, int depth) {
    if (object.isEmpty()) {
        out += QStringLiteral("{}");
        return;
    }
    out += QStringLiteral("{\n");
    // QJsonObject keeps its keys sorted, so members appear in key order, not in the order of the
    // received bytes.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it != object.constBegin()) {
            out += QStringLiteral(",\n");
        }
        writeIndent(out, depth + 1);
        writeString(out, it.key());
        out += QStringLiteral(" : ");
        writeValue(out, it.value(), depth + 1);
    }
    out += u'\n';
    writeIndent(out, depth);
    out += u'}';
}

void writeArray(QString &out, const QJsonArray &array, int depth) {
    if (array.isEmpty()) {
        out += QStringLiteral("[]");
        return;
    }
    out += QStringLiteral("[\n");
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (i > 0) {
            out += QStringLiteral(",\n");
        }
        writeIndent(out, depth + 1);
        writeValue(out, array.at(i), depth + 1);
    }
    out += u'\n';
    writeIndent(out, depth);
    out += u']';
}

void writeValue(QString &out, const QJsonValue &value, int depth) {
    switch (value.type()) {
    case QJsonValue::Object:
        writeObject(out, value.toObject(), depth);
        break;
    case QJsonValue::Array:
        writeArray(out, value.toArray(), depth);
        break;
    case QJsonValue::String:
        writeString(out, value.toString());
        break;
    case QJsonValue::Double:
        out += numberText(value);
        break;
    case QJsonValue::Bool:
        out += value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += QStringLiteral("null");
        break;
    }
}

} // namespace

std::optional<QString> prettyJson(const QByteArray &bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Empty input is a parse error and ends here too, while an empty object or array is a valid
    // document and passes.
    if (error.error != QJsonParseError::NoError || !(document.isObject() || document.isArray())) {
        return std::nullopt;
    }
    QString out;
    if (document.isObject()) {
        writeObject(out, document.object(), 0);
    } else {
        writeArray(out, document.array(), 0);
    }
    return out;
}

QString displayedBody(const QByteArray &bytes) {
    // JSON is Unicode text: bytes that are not UTF-8 are neither JSON nor text.
    const QString text = developerNetwork::utf8Text(bytes);
    // Where utf8Text gives nothing, the bytes are not parsed at all. Otherwise the text stands in
    // when parsing yields nothing, so a body of just 42 is shown as it came.
    if (text.isEmpty()) {
        return {};
    }
    return prettyJson(bytes).value_or(text);
}

} // namespace hv
