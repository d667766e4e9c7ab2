#include "Networking/Endpoint.h"

#include <QUrl>

namespace hv {

QString httpMethod(Endpoint::Method method) {
    switch (method) {
    case Endpoint::Method::get:
        return QStringLiteral("GET");
    case Endpoint::Method::getByPost:
    case Endpoint::Method::post:
        return QStringLiteral("POST");
    case Endpoint::Method::put:
        return QStringLiteral("PUT");
    case Endpoint::Method::patch:
        return QStringLiteral("PATCH");
    case Endpoint::Method::delete_:
        return QStringLiteral("DELETE");
    }
    return QStringLiteral("GET");
}

bool isRead(Endpoint::Method method) {
    return method == Endpoint::Method::get || method == Endpoint::Method::getByPost;
}

QString percentEncodedPathSegment(const QString &segment) {
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

} // namespace hv
