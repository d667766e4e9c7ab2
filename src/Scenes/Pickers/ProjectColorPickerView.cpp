#include "Scenes/Pickers/ProjectColorPickerView.h"

#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/ColorHex.h"
#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Models/Project.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace hv {

ColorSwatch::ColorSwatch(QString hex, QWidget *parent) : QAbstractButton(parent), m_hex(std::move(hex)) {
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // A swatch shows its colour only: a reader reads its value.
    setAccessibleName(m_hex);
    controlTheme::follow(this, [this] { update(); });
}

void ColorSwatch::setHex(QString hex) {
    m_hex = std::move(hex);
    update();
}

void ColorSwatch::setSelected(bool selected) {
    m_selected = selected;
    update();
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
    painter.drawEllipse(frame.marginsRemoved(QMarginsF(0.5, 0.5, 0.5, 0.5)));
    if (m_selected) {
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(frame.marginsRemoved(QMarginsF(1, 1, 1, 1)));
    }
}

ProjectColorPickerView::ProjectColorPickerView(QString selected, QWidget *parent)
    : QWidget(parent), m_selected(std::move(selected)) {
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(4);
    const QStringList hexes = colorHex::primaryHexes();
    for (const auto &[from, count] : {std::pair(0, 5), std::pair(5, 4)}) {
        auto *row = new QHBoxLayout();
        row->setSpacing(4);
        row->addStretch(1);
        for (const QString &hex : hexes.mid(from, count)) {
            auto *swatch = new ColorSwatch(hex, this);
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
    for (ColorSwatch *swatch : m_swatches) {
        swatch->setSelected(swatch->hex() == m_selected);
    }
}

} // namespace hv
