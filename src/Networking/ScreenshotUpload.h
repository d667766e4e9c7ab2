#pragma once

#include "Models/Screenshot.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

namespace hv {

// The service's answer to a screenshot upload.
struct ScreenshotResponse {
    QString id;

    static ScreenshotResponse fromJson(const QJsonObject &object);
};

// "Signature" and "Request-Id" over the capture time, the file name as it is stored and a new request id, and
// "Content-type" naming the multipart boundary; empty when the upload cannot be signed, and the request then
// keeps the default content type.
QMap<QString, QString> uploadHeaders(const Screenshot &screenshot, const QString &boundary);

} // namespace hv
