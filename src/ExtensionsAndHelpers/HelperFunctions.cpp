#include "ExtensionsAndHelpers/HelperFunctions.h"

#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Platform/AccessibilityTrust.h"
#include "Platform/IdleTime.h"

#include <QColorSpace>
#include <QRandomGenerator>

#include <atomic>
#include <limits>

namespace hv {

double randomUnitInterval() {
    return double(QRandomGenerator::system()->generate()) / double(std::numeric_limits<quint32>::max());
}

qint64 randomInt(qint64 from, qint64 upTo) {
    if (upTo <= from) {
        return from;
    }
    const quint64 span = quint64(upTo) - quint64(from);
    Q_ASSERT(span <= std::numeric_limits<quint32>::max());
    return from + qint64(QRandomGenerator::system()->bounded(quint32(span)));
}

std::optional<UrlComponents> urlComponents(const QString &from) {
    const qsizetype question = from.indexOf(QLatin1Char('?'));
    const QUrl url(question < 0 ? from : from.left(question), QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    UrlComponents components{url, {}};
    if (question < 0) {
        return components;
    }
    const QStringList pieces = from.mid(question + 1).split(QLatin1Char('&'));
    for (const QString &piece : pieces) {
        const qsizetype equals = piece.indexOf(QLatin1Char('='));
        if (equals < 0) {
            components.queryItems.append({piece, QString()});
        } else {
            components.queryItems.append({piece.left(equals), piece.mid(equals + 1)});
        }
    }
    return components;
}

std::optional<UrlParameters> urlParameters(const QString &from) {
    const auto components = urlComponents(from);
    if (!components) {
        return std::nullopt;
    }
    const QUrl &url = components->url;
    const QString scheme = url.scheme();
    const QString host = url.host(QUrl::FullyDecoded);
    if (scheme.isEmpty() || host.isEmpty()) {
        return std::nullopt;
    }
    UrlParameters parameters;
    parameters.baseURL = scheme + QStringLiteral("://") + host + url.path(QUrl::FullyDecoded);
    for (const URLQueryItem &item : components->queryItems) {
        parameters.queryItems.insert(item.name, item.value.value_or(QString()));
    }
    return parameters;
}

std::optional<QImage> resize(const QImage &cgImage, const QSizeF &to) {
    const int width = int(to.width());
    const int height = int(to.height());
    if (cgImage.isNull() || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    if ((qint64(width) * cgImage.depth() + 7) / 8 > cgImage.bytesPerLine()) {
        return std::nullopt;
    }
    QImage result = cgImage.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (result.format() != cgImage.format()) {
        result.convertTo(cgImage.format());
    }
    result.setColorSpace(cgImage.colorSpace().isValid() ? cgImage.colorSpace() : QColorSpace(QColorSpace::SRgb));
    if (result.isNull()) {
        return std::nullopt;
    }
    return result;
}

std::optional<QImage> resizeImage(const QImage &image, const QSizeF &to) {
    return resize(cgImage(image), to);
}

bool isOfflineId(const QString &id) {
    return id.contains(QLatin1Char(':'));
}

bool isAccessibilityTrusted(bool prompt) {
    const bool trusted = AccessibilityTrust::instance().isTrusted(prompt);
    if (!trusted && prompt) {
        Logger::log(QStringLiteral("Reading the window in front needs an X11 session; this session does not allow it"),
                    Logger::Level::warning);
    }
    return trusted;
}

std::optional<double> systemIdleTime() {
    IdleTime &source = IdleTime::instance();
    const std::optional<double> seconds = source.idleTime();
    static std::atomic<bool> reportedUnavailable{false};
    if (!source.isAvailable() && !reportedUnavailable.exchange(true)) {
        Logger::log(QStringLiteral("This session tells no input idle time (%1); idle detection stays off")
                        .arg(source.unavailableReason()),
                    Logger::Level::warning);
    }
    return seconds;
}

} // namespace hv
