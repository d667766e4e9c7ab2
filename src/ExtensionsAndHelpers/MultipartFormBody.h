#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

#include <optional>

namespace hv {

// One file of a multipart body.
struct MultipartFormFile {
    // The form field's name.
    QString name;
    QString filename;
    QByteArray data;
    QString mimeType;
};

// A multipart/form-data body: one part per form field (one per element when the value is a list; texts as
// UTF-8, numbers as their decimal text, UUIDs as their text form, other values give no part), then the file's
// part, then the closing boundary. With a file, the field "content-type" is its MIME type. The body begins with
// a line break before the first boundary.
QByteArray multipartFormBody(const QString &boundary, QMap<QString, QVariant> parameters,
                             const std::optional<MultipartFormFile> &file);

} // namespace hv
