#include "Networking/ScreenshotUpload.h"

#include "ExtensionsAndHelpers/Extensions/Data.h"
#include "ExtensionsAndHelpers/Extensions/DateFormats.h"
#include "ExtensionsAndHelpers/JsonReader.h"
#include "Networking/NetworkManager.h"
#include "Networking/RequestSignature.h"

#include <QFile>
#include <QRandomGenerator>

namespace hv {

namespace {

const QString mimeType = QStringLiteral("image/jpg");

QString makeBoundary() {
    QRandomGenerator *random = QRandomGenerator::system();
    const quint32 first = random->generate();
    const quint32 second = random->generate();
    return QStringLiteral("boundary.") + QString::number(first) + QString::number(second);
}

// Written by hand, in this member order, as the service reads it.
QString metadata(const Screenshot &screenshot) {
    return QStringLiteral("{\"createdAt\":\"") + iso8601String(screenshot.dateCreated) +
           QStringLiteral("\",\"screenshotType\":\"") + rawValue(screenshot.type) +
           QStringLiteral("\",\"timestampGroup\":") + QString::number(screenshot.timestampGroup) + u'}';
}

} // namespace

ScreenshotResponse ScreenshotResponse::fromJson(const QJsonObject &object) {
    return {JsonReader(object).string(QStringLiteral("id"))};
}

QMap<QString, QString> uploadHeaders(const Screenshot &screenshot, const QString &boundary) {
    const auto signature = signRequest({iso8601String(screenshot.dateCreated), screenshot.name});
    if (!signature) {
        return {};
    }
    return {
        {QStringLiteral("Signature"), signature->signature},
        {QStringLiteral("Request-Id"), signature->requestId},
        {QStringLiteral("Content-type"), QStringLiteral("multipart/form-data; boundary=") + boundary},
    };
}

// The image is read whole while the request is built: captures are single JPEG files of a few hundred kilobytes.
QCoro::Task<ScreenshotResponse> NetworkManager::uploadScreenshot(QString workspaceId, Screenshot screenshot) {
    QFile file(screenshot.absoluteUrl.toLocalFile());
    if (!screenshot.absoluteUrl.isLocalFile() || !file.open(QIODevice::ReadOnly)) {
        throw HourvaneError(HourvaneError::Kind::someDataAreMissing);
    }
    const QByteArray image = file.readAll();
    file.close();

    const QString boundary = makeBoundary();
    const Endpoint endpoint{
        .method = Endpoint::Method::post,
        .server = Endpoint::Server::screenshots,
        .path = workspacePath(workspaceId) + QStringLiteral("/time-entries/") +
                percentEncodedPathSegment(screenshot.entryId) + QStringLiteral("/screenshots"),
        .headers = uploadHeaders(screenshot, boundary),
        .body = multipartFormBody(boundary, {{QStringLiteral("screenshot-data"), metadata(screenshot)}},
                                  MultipartFormFile{QStringLiteral("screenshot"), screenshot.name, image, mimeType}),
    };
    co_return co_await request<ScreenshotResponse>(endpoint);
}

} // namespace hv
