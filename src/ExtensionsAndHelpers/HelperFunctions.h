#pragma once

#include "ExtensionsAndHelpers/URLQueryItem.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <concepts>
#include <optional>

namespace hv {

// The quotient, or 0 when the divisor is 0: never an infinity or NaN from a zero divisor.
template <std::floating_point T> T safeDivide(T dividend, T by) {
    return by == T(0) ? T(0) : dividend / by;
}

// A random number from 0 to 1, both included.
double randomUnitInterval();
// A random whole number from `from` up to but not including `upTo`; `from` itself when the bounds are equal.
// The caller keeps `upTo` at or above `from` and the span below 2^32.
qint64 randomInt(qint64 from, qint64 upTo);

// An address split into the part before its first "?" and the parameters after it, each named by the text
// before its first "=" (a parameter without one has the empty value). Names and values stay as they stand in
// the text: percent escapes are not decoded.
struct UrlComponents {
    QUrl url;
    QList<URLQueryItem> queryItems;
};
// Nothing when the part before "?" is no valid address.
std::optional<UrlComponents> urlComponents(const QString &from);

struct UrlParameters {
    // Scheme, "://", host and path; no port, user, query or fragment.
    QString baseURL;
    // The parameters by name; a later one of the same name wins.
    QMap<QString, QString> queryItems;

    friend bool operator==(const UrlParameters &, const UrlParameters &) = default;
};
// Nothing when the address has no scheme or no host.
std::optional<UrlParameters> urlParameters(const QString &from);

// The image scaled to the size in pixels (cut to whole numbers), smoothly, in the image's own pixel format and
// colour space (sRGB when it has none). The rows of the result are no longer than the source's, so this only
// shrinks: a target wider than the source, an empty size or an empty image give nothing.
std::optional<QImage> resize(const QImage &cgImage, const QSizeF &to);
// The same for an application icon; an icon that brought no pixels is resized as the tracked-item icon.
std::optional<QImage> resizeImage(const QImage &image, const QSizeF &to);

// Whether the identifier was made while offline: only those contain ":".
bool isOfflineId(const QString &id);

// Whether the application may read the window in front (see Platform/AccessibilityTrust.h).
bool isAccessibilityTrusted(bool prompt);
// Seconds since the last keyboard or pointer input of the session, or nothing (see Platform/IdleTime.h). A
// session that never tells is logged once.
std::optional<double> systemIdleTime();

} // namespace hv
