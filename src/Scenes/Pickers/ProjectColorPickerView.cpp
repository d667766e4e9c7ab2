/*
 * Draws a palette of round colour swatches and lets the mouse or the keyboard choose one. The
 * choice is the swatches' checked state and the keyboard's place is their focus policy and focus;
 * the two are kept apart, so the arrows can move without choosing. A click updates the choice
 * first and then emits colorChosen. The focus ring lies outside a swatch's own rectangle, so the
 * parent paints it, and the event filter repaints the parent when the focus comes or goes.
 */
#include "Scenes/Pickers/ProjectColorPickerView.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/ColorHex.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Models/Project.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/PressableFrame.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cstdlib>
#include <limits>

namespace hv {

// The colours are worked out at each paint, so following the theme takes no more than an update().
ColorSwatch::ColorSwatch(QString hex, QWidget *parent) : QAbstractButton(parent), m_hex(std::move(hex)) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it; a click leaves the keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(colorName(m_hex));
    controlTheme::follow(this, [this] { update(); });
}

// Two values of the enum share each name, so both variants of a hue read alike. The switch has no
// default, which lets a compiler warn of an enum value left out; the return after it covers such a
// value at run time.
QString ColorSwatch::colorName(const QString &hex) {
    const std::optional<ColorHex> color = enumFromRaw<ColorHex>(hex);
    if (!color) {
        return hex;
    }
    switch (*color) {
    case ColorHex::pink500:
    case ColorHex::pink400:
        return localized("Pink");
    case ColorHex::purple400:
    case ColorHex::purple300:
        return localized("Purple");
    case ColorHex::indigo400:
    case ColorHex::indigo300:
        return localized("Indigo");
    case ColorHex::blue700:
    case ColorHex::blue600:
        return localized("Blue");
    case ColorHex::lightBlue600:
    case ColorHex::lightBlue400:
        return localized("Light blue");
    case ColorHex::teal500:
    case ColorHex::teal300:
        return localized("Teal");
    case ColorHex::lightGreen700:
    case ColorHex::lightGreen600:
        return localized("Green");
    case ColorHex::deepOrange500:
    case ColorHex::deepOrange400:
        return localized("Deep orange");
    case ColorHex::brown400:
    case ColorHex::brown300:
        return localized("Brown");
    }
    return hex;
}

void ColorSwatch::setHex(QString hex) {
    m_hex = std::move(hex);
    setAccessibleName(colorName(m_hex));
    update();
}

// QAbstractButton clicks on Space by itself; Return is tried first here. In the picker the arrows
// do not get this far, because the event filter takes them.
void ColorSwatch::keyPressEvent(QKeyEvent *event) {
    if (!clickOnReturn(this, event)) {
        QAbstractButton::keyPressEvent(event);
    }
}

void ColorSwatch::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = rect();
    painter.setPen(Qt::NoPen);
    // The palette's hex gives the themed colour: the dark variant while the dark theme is on.
    painter.setBrush(Project::badgeColorForHex(m_hex));
    painter.drawEllipse(frame);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(viewColors::secondarySystemFill().resolved(AppSharedData::isDarkMode()), 1));
    // A pen is centred on its path, so the path is drawn in by half the pen's width to keep the
    // stroke inside the widget: at side 20 the path is 19 wide and the stroke runs from 18 to 20.
    painter.drawEllipse(frame.marginsRemoved(QMarginsF(0.5, 0.5, 0.5, 0.5)));
    if (isChecked()) {
        // Two wide and drawn in by 1, this stroke runs from 16 to 20 across and so covers the
        // hairline ring beneath it.
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(frame.marginsRemoved(QMarginsF(1, 1, 1, 1)));
    }
}

void ColorSwatch::paintFocusRing(QPainter &painter) const {
    // In an ordinary window focus alone shows the ring. In a popup the window must also carry the
    // mark of a keyboard change.
    if (!hasFocus() || (window()->windowType() == Qt::Popup && !window()->testAttribute(Qt::WA_KeyboardFocusChange))) {
        return;
    }
    // geometry() is in the parent's coordinates, so the painter must be one on the parent. With a
    // side of 20 and room of 2 the ring is 24 across with a radius of 12, a circle.
    const QRectF around = QRectF(geometry()).adjusted(-ringRoom, -ringRoom, ringRoom, ringRoom);
    controlTheme::paintFocusRing(painter, around, around.width() / 2);
}

ProjectColorPickerView::ProjectColorPickerView(QString selected, QWidget *parent)
    : QWidget(parent), m_selected(std::move(selected)), m_group(new QButtonGroup(this)) {
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(4);
    const QStringList hexes = colorHex::primaryHexes();
    // Each pair is a start index and a count: entries 0 to 4, then 5 to 8. The stretches at both
    // ends centre the row of four under the row of five. mid() stops at the end of a shorter list.
    for (const auto &[from, count] : {std::pair(0, 5), std::pair(5, 4)}) {
        auto *row = new QHBoxLayout();
        row->setSpacing(4);
        row->addStretch(1);
        for (const QString &hex : hexes.mid(from, count)) {
            auto *swatch = new ColorSwatch(hex, this);
            swatch->setCheckable(true);
            swatch->installEventFilter(this);
            m_group->addButton(swatch);
            // The hex is captured by value, as the loop's reference ends with the loop. Checking a
            // button from code does not emit clicked, so setSelected() called by the owner raises
            // no colorChosen.
            connect(swatch, &QAbstractButton::clicked, this, [this, hex] {
                setSelected(hex);
                emit colorChosen(hex);
            });
            m_swatches.append(swatch);
            row->addWidget(swatch);
        }
        row->addStretch(1);
        rows->addLayout(row);
    }
    setSelected(m_selected);
}

void ProjectColorPickerView::setSelected(QString hex) {
    m_selected = std::move(hex);
    // An exclusive group keeps its checked button: a text outside the palette leaves every swatch unmarked.
    m_group->setExclusive(false);
    for (ColorSwatch *swatch : m_swatches) {
        // The comparison is exact: the same hex in another letter case marks nothing.
        swatch->setSelected(swatch->hex() == m_selected);
    }
    m_group->setExclusive(true);
    // While a swatch is this view's focus widget, the Tab stop stays where the arrows left it;
    // otherwise it moves to the new choice. The next showing resets it in either case.
    if (!m_swatches.contains(focusWidget())) {
        moveKeyboard(nullptr);
    }
}

ColorSwatch *ProjectColorPickerView::current() const {
    for (ColorSwatch *swatch : m_swatches) {
        if (swatch->isSelected()) {
            return swatch;
        }
    }
    // value() gives null for an empty list, where at() would fail; showEvent() checks for that
    // null.
    return m_swatches.value(0);
}

// Tab stops at one swatch only; the arrows take the keyboard to the others.
void ProjectColorPickerView::moveKeyboard(ColorSwatch *to) {
    // Null means that only the Tab stop is reset, to the chosen swatch, and no focus is taken.
    ColorSwatch *stop = to ? to : current();
    for (ColorSwatch *swatch : m_swatches) {
        swatch->setFocusPolicy(swatch == stop ? Qt::TabFocus : Qt::NoFocus);
    }
    if (to) {
        // Without this mark paintFocusRing() draws nothing in a popup, so a palette opened by a
        // click would move the keyboard unseen.
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        to->setFocus(Qt::OtherFocusReason);
    }
}

void ProjectColorPickerView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    for (ColorSwatch *swatch : m_swatches) {
        swatch->paintFocusRing(painter);
    }
}

void ProjectColorPickerView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    moveKeyboard(nullptr);
    if (ColorSwatch *swatch = current()) {
        swatch->setFocus(Qt::PopupFocusReason);
    }
}

ColorSwatch *ProjectColorPickerView::neighbour(ColorSwatch *from, int key) const {
    const qsizetype at = m_swatches.indexOf(from);
    const qsizetype count = m_swatches.size();
    if (at < 0 || count == 0) {
        return from;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // Right goes forward and Left back, reversed in a right-to-left layout, so that the
        // keyboard moves the way the arrow points.
        const bool forward = (key == Qt::Key_Right) != (layoutDirection() == Qt::RightToLeft);
        // Adding count - 1 steps back without a negative operand, whose remainder would be
        // negative. With nine swatches Right from 8 gives 9 % 9 = 0, and Left from 0 gives 8 % 9 =
        // 8.
        return m_swatches.at((at + (forward ? 1 : count - 1)) % count);
    }
    const int y = from->geometry().center().y();
    const int x = from->geometry().center().x();
    ColorSwatch *nearest = from;
    int best = std::numeric_limits<int>::max();
    for (ColorSwatch *swatch : m_swatches) {
        const QPoint centre = swatch->geometry().center();
        const bool beyond = key == Qt::Key_Down ? centre.y() > y : centre.y() < y;
        // The next row only, and in it the swatch nearest across; the earlier one of two as near.
        const int distance = std::abs(centre.y() - y) * 1000 + std::abs(centre.x() - x);
        // At the natural size, Down from index 2 finds indexes 6 and 7 both one row (24) down and
        // 12 across, a distance of 24 * 1000 + 12 = 24012 each; the strict comparison keeps 6.
        if (beyond && distance < best) {
            best = distance;
            nearest = swatch;
        }
    }
    return nearest;
}

bool ProjectColorPickerView::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // The ring round a swatch is the picker's to draw.
        update();
    }
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto *swatch = qobject_cast<ColorSwatch *>(watched);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (!swatch || (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)) {
        return QWidget::eventFilter(watched, event);
    }
    // The arrows only move the keyboard: choosing closes the palette, which is for Space and Return.
    moveKeyboard(neighbour(swatch, key));
    // The key is used up even where the keyboard has nowhere to go, so QAbstractButton's own arrow
    // handling never sees it.
    return true;
}

} // namespace hv
