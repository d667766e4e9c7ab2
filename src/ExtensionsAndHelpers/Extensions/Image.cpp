#include "ExtensionsAndHelpers/Extensions/Image.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Logger.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <mutex>

// The icons live in the resources of this static library, which the linker keeps only when asked to.
static void initializeIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace hv {

namespace {

QString iconPath(const QString &name) {
    static std::once_flag initialized;
    std::call_once(initialized, initializeIconResources);
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

} // namespace

std::optional<QByteArray> pngData(const QImage &image) {
    if (image.isNull()) {
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        return std::nullopt;
    }
    return bytes;
}

QImage cgImage(const QImage &image) {
    if (!image.isNull()) {
        return image;
    }
    // Drawn at the size its SVG gives.
    return QImage(iconPath(QStringLiteral("autotrackerSettings")));
}

// One icon for each artwork: an icon made anew keeps its pictures apart from every earlier one's, so a spinner that
// asked for its icon at each frame filled the picture cache with copies, reading the artwork again each time. Never
// destroyed: the engines' code belongs to a plugin that may be gone when static objects are.
QIcon namedImage(const QString &name) {
    static std::mutex guard;
    static auto *const made = new QHash<QString, QIcon>;
    const std::lock_guard lock(guard);
    if (const auto it = made->constFind(name); it != made->cend()) {
        return *it;
    }
    const QString path = iconPath(name);
    if (!QFile::exists(path)) {
        Logger::log(QStringLiteral("The application has no image named \"%1\"").arg(name), Logger::Level::error);
        return QIcon();
    }
    return *made->insert(name, QIcon(path));
}

// Drawn straight from the artwork: an icon of it would read the file once to check it and again to draw it.
std::optional<QImage> drawnImage(const QString &name, QSize bounds) {
    const QString path = iconPath(name);
    if (!QFile::exists(path)) {
        return std::nullopt;
    }
    QSvgRenderer renderer(path);
    QSize size = renderer.defaultSize();
    size.scale(bounds, Qt::KeepAspectRatio);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

std::optional<QImage> systemSymbol(const QString &name, int side) {
    return drawnImage(name, QSize(side, side));
}

QIcon statusBarIcon() {
    return namedImage(QStringLiteral("statusBar_icon"));
}

QIcon alertIcon() {
    return namedImage(QStringLiteral("hourvane-icon-short"));
}

QIcon dockIconOn() {
    return namedImage(QStringLiteral("AppIconOn"));
}

QIcon dockIconOff() {
    return namedImage(QStringLiteral("AppIconOff"));
}

QIcon trackedItemIcon() {
    return namedImage(QStringLiteral("autotrackerSettings"));
}

QIcon checkIcon() {
    return namedImage(QStringLiteral("autotracker-check"));
}

QIcon addAsEntryIcon() {
    return namedImage(QStringLiteral("autotracker-timer-add"));
}

QIcon themedImage(const QString &light, const QString &dark) {
    return namedImage(AppSharedData::isDarkMode() ? dark : light);
}

QIcon refreshIcon() {
    return themedImage(QStringLiteral("refresh1"), QStringLiteral("refresh1-white"));
}

QIcon forwardArrowIcon() {
    return themedImage(QStringLiteral("autotracker-forward-arrow"), QStringLiteral("autotracker-forward-arrow-white"));
}

QIcon backArrowIcon() {
    return themedImage(QStringLiteral("autotracker-back-arrow"), QStringLiteral("autotracker-back-arrow-white"));
}

} // namespace hv
