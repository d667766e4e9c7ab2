#pragma once

#include "Scenes/_Components/ControlsTestSupport.h"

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
void saveScreenshot(QWidget *window, const QString &name, bool dark, const QList<QWidget *> &popups = {},
                    const QMargins &popupMargin = QMargins(0, 0, 0, 20));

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
