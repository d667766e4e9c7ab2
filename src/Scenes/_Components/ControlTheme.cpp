/*
 * Supplies the colours, palettes, fonts, pixmaps and painted outlines of the controls for the
 * effective theme. Colours are worked out at each call, and palette() lays them over the desktop's
 * palette. themeApplication and follow apply that palette at once and again on themeChanged, the
 * first to the application, the second to one widget. symbol tints what image draws, and both keep
 * their results in QPixmapCache under keys that hold everything the pixels depend on. The paint
 * functions restore the painter's state before they return.
 */
#include "Scenes/_Components/ControlTheme.h"

#include "ExtensionsAndHelpers/AlertPresenter.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace hv::controlTheme {

namespace {

QColor gray(int value, double alpha) {
    QColor color(value, value, value);
    color.setAlphaF(float(alpha));
    return color;
}

// The light theme gets black and the dark one white, each at its own alpha, so the colour blends
// with whatever ground lies beneath. separator(), for example, is black at 0.1 or white at 0.12.
QColor blackOrWhite(double lightAlpha, double darkAlpha) {
    return themed(gray(0, lightAlpha), gray(255, darkAlpha));
}

// The desktop's palette, read before the theme first replaces the application's: what the theme leaves alone
// stays the desktop's, in either scheme.
const QPalette &desktopPalette() {
    // The static is filled by the first call only. Were the application's palette read afresh each
    // time, palette() would build on its own earlier result, and the dark button faces would
    // remain after a change back to light.
    static const QPalette desktop = QApplication::palette();
    return desktop;
}

} // namespace

QColor label() {
    return blackOrWhite(0.85, 0.85);
}

QColor secondaryLabel() {
    return blackOrWhite(0.5, 0.55);
}

QColor tertiaryLabel() {
    return blackOrWhite(0.4, 0.4);
}

QColor placeholderText() {
    return blackOrWhite(0.3, 0.3);
}

QColor disabledControlText() {
    return blackOrWhite(0.25, 0.25);
}

QColor selectedMenuItemText() {
    return QColor(Qt::white);
}

QColor controlAccent() {
    return colors::primaryBlue();
}

QColor systemRed() {
    return viewColors::systemRed().resolved(AppSharedData::isDarkMode());
}

QColor windowBackground() {
    return themed(colorFromHex(QStringLiteral("#ECECEC")), colorFromHex(QStringLiteral("#323232")));
}

QColor textBackground() {
    return themed(QColor(Qt::white), colorFromHex(QStringLiteral("#1E1E1E")));
}

QColor popoverBackground() {
    return themed(QColor(Qt::white), colorFromHex(QStringLiteral("#2C2C2C")));
}

QColor popoverBorder() {
    return blackOrWhite(0.14, 0.16);
}

QColor fieldBackground() {
    return themed(QColor(Qt::white), gray(255, 0.07));
}

QColor fieldBorder() {
    return blackOrWhite(0.16, 0.16);
}

QColor separator() {
    return blackOrWhite(0.1, 0.12);
}

QColor groupBoxBackground() {
    return blackOrWhite(0.03, 0.04);
}

QColor groupBoxBorder() {
    return blackOrWhite(0.08, 0.1);
}

QPalette palette() {
    QPalette result = desktopPalette();
    const QColor text = label();
    // Active and Inactive get the same colours, so a control looks alike whether or not its window
    // has the focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        result.setColor(group, QPalette::Window, windowBackground());
        result.setColor(group, QPalette::WindowText, text);
        result.setColor(group, QPalette::Base, textBackground());
        result.setColor(group, QPalette::Text, text);
        result.setColor(group, QPalette::ButtonText, text);
        result.setColor(group, QPalette::PlaceholderText, placeholderText());
        result.setColor(group, QPalette::Highlight, controlAccent());
        result.setColor(group, QPalette::HighlightedText, selectedMenuItemText());
    }
    // Disabled text is set apart from the loop above, which leaves that group untouched. Roles not
    // named here, such as the disabled Highlight, keep the desktop's colour.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        result.setColor(QPalette::Disabled, role, disabledControlText());
    }
    result.setColor(QPalette::Disabled, QPalette::Window, windowBackground());
    result.setColor(QPalette::Disabled, QPalette::Base, textBackground());
    result.setColor(QPalette::Disabled, QPalette::PlaceholderText, disabledControlText());
    if (AppSharedData::isDarkMode()) {
        // The desktop's light button faces would carry the light label colour: push buttons get dark ones.
        const auto shade = [](int value) { return QColor(value, value, value + 2); };
        // Without a group, setColor sets the role for all three groups, so disabled buttons get
        // the dark face too. shade(70) gives 70, 70, 72.
        result.setColor(QPalette::Button, shade(70));
        result.setColor(QPalette::Light, shade(100));
        result.setColor(QPalette::Midlight, shade(85));
        result.setColor(QPalette::Mid, shade(50));
        result.setColor(QPalette::Dark, shade(35));
        result.setColor(QPalette::Shadow, shade(0));
    }
    return result;
}

void themeApplication() {
    desktopPalette();
    auto apply = [] { QApplication::setPalette(palette()); };
    apply();
    NotificationCenter::defaultCenter().replaceObserver(qApp, NotificationName::themeChanged,
                                                        [apply](const Notification &) { apply(); });
}

void themeAlerts() {
    MessageBoxAlertPresenter::setAppearance([](QWidget &box) { follow(&box); });
}

void follow(QWidget *control, std::function<void()> reapply) {
    // The lambda holds copies of the pointer and of reapply because the observer runs it long
    // after this call has returned. The palette is set before reapply, which can therefore read
    // the new one, and the repaint is asked for last.
    auto apply = [control, reapply = std::move(reapply)] {
        control->setPalette(palette());
        if (reapply) {
            reapply();
        }
        control->update();
    };
    // reapply already runs here, inside follow, so whatever it touches must exist before follow is
    // called.
    apply();
    NotificationCenter::defaultCenter().replaceObserver(control, NotificationName::themeChanged,
                                                        [apply](const Notification &) { apply(); });
}

QFont systemFont(qreal size, QFont::Weight weight) {
    QFont font = QApplication::font();
    // The size is set in pixels, so the desktop's font resolution does not scale it again. It is
    // rounded to a whole number: 12.5 becomes 13.
    font.setPixelSize(int(std::lround(size)));
    font.setWeight(weight);
    return font;
}

QPixmap image(const QString &name, QSizeF bounds, qreal devicePixelRatio) {
    // Rounding up keeps a fractional size from losing its last pixel: 13 points at a ratio of 1.25
    // are 16.25, so 17 pixels.
    const QSize pixels(int(std::ceil(bounds.width() * devicePixelRatio)),
                       int(std::ceil(bounds.height() * devicePixelRatio)));
    // The ratio is part of the key beside the pixel size: 16 points at ratio 1 and 8 points at
    // ratio 2 both need 16 pixels, but their pixmaps carry different ratios.
    const QString key =
        QStringLiteral("hv-image/%1/%2x%3/%4").arg(name).arg(pixels.width()).arg(pixels.height()).arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    const std::optional<QImage> drawn = drawnImage(name, pixels);
    // A missing image is not cached, so each call for such a name asks drawnImage again.
    if (!drawn) {
        return {};
    }
    pixmap = QPixmap::fromImage(*drawn);
    // The ratio makes 32 pixels at ratio 2 measure 16 points when drawn. It is set before the
    // insertion so that later cache hits carry it as well.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// Every row of the main list draws the same few symbols in a few colours: each is drawn from its artwork once per
// size, and tinted once per colour.
QPixmap symbol(const QString &name, const QColor &tint, qreal pointSize, qreal devicePixelRatio) {
    const int side = int(std::ceil(pointSize * devicePixelRatio));
    // The tint goes in as hexadecimal with its alpha, opaque white being ffffffff, so two tints
    // that differ only in opacity get separate entries.
    const QString key =
        QStringLiteral("hv-symbol/%1/%2/%3/%4").arg(name).arg(tint.rgba(), 8, 16).arg(side).arg(devicePixelRatio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    const QPixmap shape = image(name, QSizeF(pointSize, pointSize), devicePixelRatio);
    if (shape.isNull()) {
        return {};
    }
    // The tint is painted on a copy, which leaves the image cached by image() in its own colours.
    pixmap = shape.copy();
    {
        // The painter lives in its own block so that it has finished with the pixmap before the
        // pixmap is cached and returned.
        QPainter painter(&pixmap);
        // SourceIn replaces the colour and multiplies the alphas: a half-transparent edge pixel
        // under a tint of alpha 0.5 ends at 0.25, and empty pixels stay empty.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), tint);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void paintFieldBezel(QPainter &painter, const QRectF &rect, qreal radius, bool focused, bool enabled) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!enabled) {
        painter.setOpacity(0.6);
    }
    // A pen straddles its path, so the half-unit inset makes the 1-wide border cover the band from
    // 0 to 1 inside the rect, without spilling over the edge.
    const QRectF outline = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fieldBackground());
    painter.drawRoundedRect(outline, radius, radius);
    if (focused) {
        QColor ring = controlAccent();
        ring.setAlphaF(0.65f);
        painter.setPen(QPen(ring, 2.0));
        painter.setBrush(Qt::NoBrush);
        // The 2-wide ring is centred 1 inside the edge and covers 0 to 2. It lies half a unit
        // further in than the outline, hence the radius smaller by 0.5.
        painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius - 0.5, radius - 0.5);
    } else {
        painter.setPen(QPen(fieldBorder(), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(outline, radius, radius);
    }
    painter.restore();
}

QColor focusRingColor(bool onAccent) {
    if (onAccent) {
        return selectedMenuItemText();
    }
    QColor ring = controlAccent();
    ring.setAlphaF(0.6f);
    return ring;
}

void paintFocusRing(QPainter &painter, const QRectF &rect, qreal radius, bool onAccent) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring is drawn at full strength even if the caller has dimmed the painter for a disabled
    // face; restore() brings the caller's opacity back.
    painter.setOpacity(1);
    painter.setBrush(Qt::NoBrush);
    if (onAccent) {
        // Inset, so a band of the face stays round it: at the very edge the ring would melt into a light window.
        painter.setPen(QPen(focusRingColor(true), 2));
        // An inset of 3 with a pen of 2 covers 2 to 4 from the edge, leaving a band of 2. The
        // radius is held at zero or more: a radius of 1 would otherwise become -1.
        painter.drawRoundedRect(rect.adjusted(3, 3, -3, -3), std::max(0.0, radius - 2), std::max(0.0, radius - 2));
    } else {
        painter.setPen(QPen(focusRingColor(), 2));
        painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
        // A line of the ground inside the ring parts it from a face of another colour (a red one), where the
        // accent alone would hardly show.
        painter.setPen(QPen(textBackground(), 1));
        // This line covers 2 to 3 from the edge, directly against the ring, which covers 0 to 2.
        painter.drawRoundedRect(rect.adjusted(2.5, 2.5, -2.5, -2.5), std::max(0.0, radius - 1.5),
                                std::max(0.0, radius - 1.5));
    }
    painter.restore();
}

} // namespace hv::controlTheme
