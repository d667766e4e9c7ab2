#include "Scenes/_Components/HourvaneDropdownCells.h"

#include "Scenes/_Components/ControlTheme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace hv {

namespace {

constexpr qreal symbolPointSize = 11;

void drawSymbol(QPainter &painter, const QString &name, const QColor &tint, const QRectF &column, qreal ratio) {
    const QPixmap pixmap = controlTheme::symbol(name, tint, symbolPointSize, ratio);
    if (pixmap.isNull()) {
        return;
    }
    const QSizeF size = QSizeF(pixmap.size()) / ratio;
    painter.drawPixmap(QPointF(column.center().x() - size.width() / 2, column.center().y() - size.height() / 2),
                       pixmap);
}

} // namespace

void HourvaneDropdownTypes::GroupCell::paint(QPainter &painter, const QRectF &row) const {
    const QFont font = controlTheme::systemFont(12, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const QRectF text = row.adjusted(12, 7, -12, 0);
    painter.save();
    painter.setFont(font);
    painter.setPen(controlTheme::tertiaryLabel());
    painter.drawText(QPointF(text.left(), text.top() + metrics.ascent()),
                     metrics.elidedText(m_title, Qt::ElideRight, text.width()));
    painter.restore();
}

void HourvaneDropdownTypes::RowCell::configureCommon(bool showSelection,
                                                     const std::optional<LeadingImage> &leadingImage, bool enabled) {
    m_isEnabled = enabled;
    m_checkmarkColumn = showSelection && enabled;
    m_leadingImage = leadingImage;
    m_font = controlTheme::systemFont(13, QFont::Medium);
}

void HourvaneDropdownTypes::RowCell::configure(bool showSelection, const std::optional<LeadingImage> &leadingImage,
                                               const QString &label, bool enabled) {
    configureCommon(showSelection, leadingImage, enabled);
    m_label = StyledText(label);
}

void HourvaneDropdownTypes::RowCell::configure(bool showSelection, const std::optional<LeadingImage> &leadingImage,
                                               const StyledText &attributedLabel, bool enabled) {
    configureCommon(showSelection, leadingImage, enabled);
    m_label = attributedLabel;
}

void HourvaneDropdownTypes::RowCell::setHighlighted(bool highlighted) {
    m_highlighted = highlighted && m_isEnabled;
}

QColor HourvaneDropdownTypes::RowCell::tint() const {
    if (!m_isEnabled) {
        return controlTheme::disabledControlText();
    }
    return m_highlighted ? controlTheme::selectedMenuItemText() : controlTheme::label();
}

StyledText HourvaneDropdownTypes::RowCell::shownLabel() const {
    return m_label.restyled(m_font, tint());
}

qreal HourvaneDropdownTypes::RowCell::labelOffset() const {
    qreal x = sideInset + contentInset;
    if (m_checkmarkColumn) {
        x += columnWidth + spacing;
    }
    if (m_leadingImage) {
        x += columnWidth + spacing;
    }
    return x;
}

void HourvaneDropdownTypes::RowCell::paint(QPainter &painter, const QRectF &row, qreal devicePixelRatio) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF content = row.adjusted(sideInset, 0, -sideInset, 0);
    if (m_highlighted) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(controlTheme::controlAccent());
        painter.drawRoundedRect(content, 5, 5);
    }
    const QColor color = tint();
    qreal x = content.left() + contentInset;
    const auto column = [&] {
        const QRectF rect(x, row.center().y() - columnWidth / 2, columnWidth, columnWidth);
        x += columnWidth + spacing;
        return rect;
    };
    if (m_checkmarkColumn) {
        const QRectF rect = column();
        if (m_checked) {
            drawSymbol(painter, QStringLiteral("checkmark"), color, rect, devicePixelRatio);
        }
    }
    if (m_leadingImage) {
        drawSymbol(painter, m_leadingImage->name, m_leadingImage->color.value_or(color), column(), devicePixelRatio);
    }
    const QRectF text(x, row.top(), content.right() - contentInset - x, row.height());
    drawStyledLine(painter, text, m_label, m_font, color);
    painter.restore();
}

} // namespace hv
