/*
 * Builds the body in one pass: partBytes turns each form value into bytes, boundaryLine opens its
 * part, and parts follow QMap's key order, with the file's part and the closing boundary last.
 * Contents get no line break of their own; the one that opens the next boundary ends them. The
 * boundary must not occur in any value.
 */
#include "ExtensionsAndHelpers/MultipartFormBody.h"

#include <QUuid>

namespace hv {

namespace {

const QByteArray lineBreak = QByteArrayLiteral("\r\n");

std::optional<QByteArray> partBytes(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().toUtf8();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return value.toString().toUtf8();
    case QMetaType::QUuid:
        return value.toUuid().toString(QUuid::WithoutBraces).toUpper().toUtf8();
    // Booleans, byte arrays and nested lists also land here, and the caller skips them.
    default:
        return std::nullopt;
    }
}

QByteArray boundaryLine(const QString &boundary) {
    return lineBreak + "--" + boundary.toUtf8() + lineBreak;
}

} // namespace

QByteArray multipartFormBody(const QString &boundary, QMap<QString, QVariant> parameters,
                             const std::optional<MultipartFormFile> &file) {
    if (file) {
        // The map was passed by value, so the caller's is untouched; a "content-type" already in
        // it is overwritten.
        parameters.insert(QStringLiteral("content-type"), file->mimeType);
    }
    QByteArray body;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        // A list of 1 and 2 under "tag" becomes two parts, both named "tag"; an empty list gives
        // none.
        const QVariantList elements = it.value().typeId() == QMetaType::QVariantList ? it.value().toList()
                                      : it.value().typeId() == QMetaType::QStringList
                                          ? QVariant(it.value().toStringList()).toList()
                                          : QVariantList{it.value()};
        for (const QVariant &element : elements) {
            const auto bytes = partBytes(element);
            if (!bytes) {
                continue;
            }
            body += boundaryLine(boundary) + "Content-Disposition: form-data; name=\"" + it.key().toUtf8() + '"' +
                    lineBreak + lineBreak + *bytes;
        }
    }
    if (file) {
        body += boundaryLine(boundary) + "Content-Disposition: form-data; name=\"" + file->name.toUtf8() +
                "\"; filename=\"" + file->filename.toUtf8() + '"' + lineBreak +
                "Content-Type: " + file->mimeType.toUtf8() + lineBreak + lineBreak + file->data;
    }
    return body + lineBreak + "--" + boundary.toUtf8() + "--" + lineBreak;
}

} // namespace hv
