#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QString>

#include <functional>

class QObject;
class QPainter;
class QRectF;
class QWidget;

// The colours, fonts and symbols of the input controls. Colours are the design's light and dark pairs, chosen
// by the effective theme at the moment of the call (themed()), so every control applies them again on
// themeChanged; the controls never rely on the desktop's palette, which may not follow the application's theme.
namespace hv::controlTheme {

QColor label();
QColor secondaryLabel();
QColor tertiaryLabel();
QColor placeholderText();
QColor disabledControlText();
// Text drawn on the accent colour: a highlighted list row.
QColor selectedMenuItemText();
QColor controlAccent();
QColor systemRed();
QColor windowBackground();
QColor textBackground();
QColor popoverBackground();
QColor popoverBorder();
QColor fieldBackground();
QColor fieldBorder();
QColor separator();
QColor groupBoxBackground();
QColor groupBoxBorder();

// The palette of a control for the effective theme: window, base, text, placeholder and highlight colours.
QPalette palette();
// Sets the control's palette for the effective theme now and again on every themeChanged, then calls
// reapply (when given) so the control can recolour what the palette does not cover.
void follow(QWidget *control, std::function<void()> reapply = {});

// Gives the application the palette of the effective theme, now and again on every themeChanged, so that what
// no view themes itself (menus, the menu bar, dialogs, the lists of combo boxes) follows the theme too.
void themeApplication();

// Themes the application's alert boxes as its controls, from now on.
void themeAlerts();

// The system font at a size in points (one point is one device-independent pixel).
QFont systemFont(qreal size, QFont::Weight weight = QFont::Normal);

// The application's image of that name in its own colours, as large as fits the bounds in points (its proportions
// kept), for the device pixel ratio: drawn from its artwork once per size and kept, so a view may ask at every
// paint. An empty pixmap when the application has no such image.
QPixmap image(const QString &name, QSizeF bounds, qreal devicePixelRatio = 1.0);

// The symbol of that name drawn in one colour, at a point size (the symbol fills a square of that many points,
// slightly more for bold weights), for the device pixel ratio; an empty pixmap when the application has no such
// symbol.
QPixmap symbol(const QString &name, const QColor &tint, qreal pointSize, qreal devicePixelRatio = 1.0);

// The rounded field of the one-line inputs: a filled rounded rectangle with a hairline border, the border in
// the accent colour while the field has the keyboard.
void paintFieldBezel(QPainter &painter, const QRectF &rect, qreal radius, bool focused, bool enabled);

// The colour of the ring below: the accent toned down beside the controls' own lines, or on a face of the accent's
// own colour the colour of the face's text, so that it still shows.
QColor focusRingColor(bool onAccent = false);

// The accent ring of the control the keyboard is on, 2 points wide just inside the edge of `rect` and following its
// rounded corners (a radius of half the side rings a circle), with a line of the ground inside it that parts it from
// a coloured face. On a face of the accent's own colour the ring is of the face's text colour, set in from the edge.
void paintFocusRing(QPainter &painter, const QRectF &rect, qreal radius, bool onAccent = false);

} // namespace hv::controlTheme
