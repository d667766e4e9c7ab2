#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace hv {

// The file of a multipart/form-data body.
struct MultipartFormFile {
    QString name; // the form field that carries the file
    QString filename;
    QByteArray data;
    QString mimeType;
};

// A multipart/form-data body (RFC 7578) with the boundary, one part per form field and, last, the file. With a
// file, its MIME type is also sent as the field "content-type". A field whose value is a list gives one part per
// element, in order. Texts are sent as UTF-8, integers and other numbers in their shortest decimal form,
// Booleans as 1 or 0, UUIDs in their 36-character upper-case form; other values give no part. Nothing is
// escaped: the caller chooses a boundary that the contents do not hold. The body begins with CR LF before the
// first boundary line and ends with CR LF after the closing one.
QByteArray multipartFormBody(const QString &boundary, const QMap<QString, QVariant> &parameters,
                             const std::optional<MultipartFormFile> &file);

} // namespace hv
