#pragma once

#include "ControlsTestSupport.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace hv::test {

// Writes the window, with its popups (lists, popovers) drawn where they stand on screen, to
// "<name>-light.png" or "<name>-dark.png" in the screenshot folder. The margin widens the canvas around each
// popup, for its shadow.
inline void saveScreenshot(QWidget *window, const QString &name, bool dark, const QList<QWidget *> &popups = {},
                           const QMargins &popupMargin = QMargins(0, 0, 0, 20)) {
    QCoreApplication::processEvents();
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

// A fixture whose window is drawn in the light theme for the parameter false and in the dark one for true,
// with a window background and the margins of a screen.
template <typename Base> class ThemedScreenshotTest : public Base, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Base::SetUp();
        setDarkTheme(this->GetParam());
        controlTheme::follow(this->window.get());
        this->window->setAutoFillBackground(true);
        this->layout->setContentsMargins(20, 20, 20, 20);
        this->layout->setSpacing(14);
    }
    void TearDown() override {
        setDarkTheme(false);
        Base::TearDown();
    }

    void savePicture(const QString &name, const QList<QWidget *> &popups = {}) {
        saveScreenshot(this->window.get(), name, this->GetParam(), popups);
    }
};

} // namespace hv::test
