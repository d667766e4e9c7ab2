#include "Platform/ScreenCapture.h"

#include "Platform/DisplaySession.h"

#include <QGuiApplication>
#include <QImageWriter>
#include <QPixmap>
#include <QSaveFile>
#include <QScreen>

#include <atomic>

namespace hv {

namespace {
std::atomic<ScreenCapture *> installed{nullptr};
} // namespace

ScreenCapture &ScreenCapture::instance() {
    if (ScreenCapture *capture = installed.load()) {
        return *capture;
    }
    static QtScreenCapture session;
    return session;
}

void ScreenCapture::setInstance(ScreenCapture *capture) {
    installed.store(capture);
}

std::optional<QList<QImage>> QtScreenCapture::captureScreens() {
    if (!isAvailable()) {
        return std::nullopt;
    }
    QList<QImage> images;
    for (QScreen *screen : QGuiApplication::screens()) {
        images.append(screen->grabWindow(0).toImage());
    }
    return images;
}

bool QtScreenCapture::isAvailable() const {
    return qGuiApp && currentDisplaySession() != DisplaySession::wayland;
}

QString QtScreenCapture::unavailableReason() const {
    if (!qGuiApp) {
        return QStringLiteral("no graphical application");
    }
    return isAvailable() ? QString()
                         : QStringLiteral("a Wayland session lets no program take the screen without asking the user");
}

bool writeJpeg(const QImage &image, int quality, const QString &path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace hv
