#include "Scenes/Shell/DeferredIconStyle.h"

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QStyleFactory>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace hv {
namespace {

// The application's own style, counting the standard icons it is asked to make.
class CountingStyle : public QProxyStyle {
public:
    CountingStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option, const QWidget *widget) const override {
        ++made;
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
    mutable int made = 0;
};

QImage picture(const QIcon &icon, qreal scale, int side = 16) {
    return icon.pixmap(QSize(side, side), scale).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(DeferredIconStyle, AnExtensionButtonsIconIsMadeOnceWhenFirstDrawnAndLooksAsThePlatformsOwn) {
    auto *counting = new CountingStyle;
    const DeferredIconStyle style(counting);
    const std::unique_ptr<QStyle> platform(QStyleFactory::create(QApplication::style()->name()));

    for (const QStyle::StandardPixmap extension :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        counting->made = 0;
        const QIcon icon = style.standardIcon(extension);
        EXPECT_EQ(counting->made, 0) << extension;
        const QIcon own = platform->standardIcon(extension);
        for (const int side : {8, 16}) {
            for (const qreal scale : {1.0, 2.0}) {
                const QImage drawn = picture(icon, scale, side);
                EXPECT_FALSE(drawn.isNull()) << extension << " at " << side << " by " << scale;
                EXPECT_EQ(drawn, picture(own, scale, side)) << extension << " at " << side << " by " << scale;
            }
        }
        EXPECT_EQ(icon.actualSize(QSize(64, 64)), own.actualSize(QSize(64, 64))) << extension;
        EXPECT_EQ(counting->made, 1) << extension;
    }

    // Any other icon is the platform's, made at once.
    counting->made = 0;
    EXPECT_EQ(picture(style.standardIcon(QStyle::SP_DialogOkButton), 1.0),
              picture(platform->standardIcon(QStyle::SP_DialogOkButton), 1.0));
    EXPECT_EQ(counting->made, 1);
}

TEST(DeferredIconStyle, AMenuBarMadeUnderTheStyleAsksForNoPictureUntilItsButtonIsDrawn) {
    auto *counting = new CountingStyle;
    const QString previousName = QApplication::style()->name();
    QApplication::setStyle(new DeferredIconStyle(counting));
    {
        QMenuBar bar;
        bar.addMenu(QStringLiteral("File"));
        bar.resize(bar.sizeHint());
        bar.ensurePolished();
        auto *extension = bar.findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
        ASSERT_NE(extension, nullptr);
        (void)extension->sizeHint();
        EXPECT_EQ(counting->made, 0);
        EXPECT_FALSE(picture(extension->icon(), 1.0).isNull());
        EXPECT_EQ(counting->made, 1);
    }
    QApplication::setStyle(previousName);
}

} // namespace
} // namespace hv
