#include "ExtensionsAndHelpers/Extensions/Data.h"

#include <QLocale>
#include <QUuid>
#include <QVariantList>

namespace hv {

namespace {

const QByteArray delimiterStart = QByteArrayLiteral("\r\n--");
const QByteArray lineEnd = QByteArrayLiteral("\r\n");
const QByteArray fieldHeaderStart = QByteArrayLiteral("Content-Disposition: form-data; name=\"");
const QByteArray fieldHeaderEnd = QByteArrayLiteral("\"\r\n\r\n");
const QByteArray fileNameStart = QByteArrayLiteral("\"; filename=\"");
const QByteArray fileHeaderLineEnd = QByteArrayLiteral("\"\r\n");
const QByteArray typeHeaderStart = QByteArrayLiteral("Content-Type: ");
const QByteArray headerBlockEnd = QByteArrayLiteral("\r\n\r\n");
const QByteArray closingEnd = QByteArrayLiteral("--\r\n");

std::optional<QByteArray> partText(const QVariant &element) {
    switch (element.typeId()) {
    case QMetaType::QString:
        return element.toString().toUtf8();
    case QMetaType::QByteArray:
        return element.toByteArray();
    case QMetaType::Bool:
        return element.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QByteArray::number(element.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QByteArray::number(element.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(element.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        if (element.typeId() == qMetaTypeId<QUuid>()) {
            return element.toUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
        }
        return std::nullopt;
    }
}

QVariantList elements(const QVariant &value) {
    if (value.typeId() == QMetaType::QStringList) {
        QVariantList list;
        for (const QString &text : value.toStringList()) {
            list.append(text);
        }
        return list;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        return value.toList();
    }
    return {value};
}

} // namespace

QByteArray multipartFormBody(const QString &boundary, const QMap<QString, QVariant> &parameters,
                             const std::optional<MultipartFormFile> &file) {
    const QByteArray boundaryBytes = boundary.toUtf8();
    QMap<QString, QVariant> fields = parameters;
    if (file) {
        fields.insert(QStringLiteral("content-type"), file->mimeType);
    }
    QByteArray body;
    for (auto field = fields.cbegin(); field != fields.cend(); ++field) {
        for (const QVariant &element : elements(field.value())) {
            // A nested list has no text of its own.
            const std::optional<QByteArray> text = partText(element);
            if (!text) {
                continue;
            }
            body += delimiterStart + boundaryBytes + lineEnd + fieldHeaderStart + field.key().toUtf8() +
                    fieldHeaderEnd + *text;
        }
    }
    if (file) {
        body += delimiterStart + boundaryBytes + lineEnd + fieldHeaderStart + file->name.toUtf8() + fileNameStart +
                file->filename.toUtf8() + fileHeaderLineEnd + typeHeaderStart + file->mimeType.toUtf8() +
                headerBlockEnd + file->data;
    }
    body += delimiterStart + boundaryBytes + closingEnd;
    return body;
}

} // namespace hv
