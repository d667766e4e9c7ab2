/*
 * Composes a window and its popups into one image by their positions on screen and saves it as a
 * PNG, failing the calling test if a popup is hidden or the file cannot be written.
 */
#include "ScreenshotSupport.h"
#include "TestPaths.h"

namespace hv::test {

void saveScreenshot(QWidget *window, const QString &name, bool dark, const QList<QWidget *> &popups,
                    const QMargins &popupMargin) {
    QCoreApplication::processEvents();
    // In screen coordinates. A 300x200 window at (100,100) and a 100x60 popup at (80,280) with 20
    // added below give a 320x260 canvas at (80,100), with the window drawn at (20,0) and the popup
    // at (0,180).
    QRect canvas(window->mapToGlobal(QPoint(0, 0)), window->size());
    for (const QWidget *popup : popups) {
        ASSERT_TRUE(popup->isVisible()) << name.toStdString();
        canvas = canvas.united(popup->geometry().marginsAdded(popupMargin));
    }
    QImage image(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(controlTheme::windowBackground());
    QPainter painter(&image);
    painter.drawPixmap(window->mapToGlobal(QPoint(0, 0)) - canvas.topLeft(), window->grab());
    for (QWidget *popup : popups) {
        painter.drawPixmap(popup->geometry().topLeft() - canvas.topLeft(), popup->grab());
    }
    painter.end();
    const QString folder = QStringLiteral(HV_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/" + name + (dark ? "-dark.png" : "-light.png");
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

} // namespace hv::test
