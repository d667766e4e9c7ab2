// Captures the screens as the application does, on Qt's X11 platform, which the test processes themselves do not
// run on, and writes the first as the screenshots are written. Prints "captured <file> <width> <height>" with the
// screen's size, or "unavailable: <reason>".
#include "Platform/ScreenCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

int main(int argc, char **argv) {
    const QGuiApplication app(argc, argv);
    hv::QtScreenCapture capture;
    const auto screens = capture.captureScreens();
    if (!screens) {
        std::printf("unavailable: %s\n", qPrintable(capture.unavailableReason()));
        return 0;
    }
    if (screens->isEmpty() || screens->first().isNull()) {
        std::printf("no image\n");
        return 1;
    }
    const QString file =
        QDir::temp().filePath(QStringLiteral("hv-capture-%1.jpg").arg(QCoreApplication::applicationPid()));
    if (!hv::writeJpeg(screens->first(), 50, file)) {
        std::printf("not written\n");
        return 1;
    }
    const QSize size = QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio();
    std::printf("captured %s %d %d\n", qPrintable(file), size.width(), size.height());
    return 0;
}
