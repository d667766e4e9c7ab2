#pragma once

#include "Scenes/_Components/HourvaneDropdownTypes.h"

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

namespace hv {

// A group header: its text in 12-point semibold tertiary label colour, 12 points from the left edge and 7 below
// the top of its row.
class HourvaneDropdownTypes::GroupCell {
public:
    void setTitle(const QString &title) { m_title = title; }
    const QString &title() const { return m_title; }

    void paint(QPainter &painter, const QRectF &row) const;

private:
    QString m_title;
};

// One row: an optional checkmark column, an optional leading symbol and the label, in its normal, highlighted or
// disabled look. The row's content is a rounded rectangle 5 points in from both sides, filled with the accent
// colour while highlighted.
class HourvaneDropdownTypes::RowCell {
public:
    static constexpr qreal sideInset = 5;
    static constexpr qreal contentInset = 7;
    static constexpr qreal columnWidth = 16;
    static constexpr qreal spacing = 2;

    void configure(bool showSelection, const std::optional<LeadingImage> &leadingImage, const QString &label,
                   bool enabled);
    void configure(bool showSelection, const std::optional<LeadingImage> &leadingImage,
                   const StyledText &attributedLabel, bool enabled);
    // A disabled row is never drawn highlighted.
    void setHighlighted(bool highlighted);
    void setChecked(bool checked) { m_checked = checked; }

    bool isHighlighted() const { return m_highlighted; }
    bool showsCheckmarkColumn() const { return m_checkmarkColumn; }
    bool isChecked() const { return m_checked; }
    // The colour of the label's unstyled text and of the symbols in the current state.
    QColor tint() const;
    // The label as it is drawn: unstyled runs in the row's font and tint, styled runs as they are.
    StyledText shownLabel() const;
    // Where the label starts, from the row's left edge.
    qreal labelOffset() const;

    void paint(QPainter &painter, const QRectF &row, qreal devicePixelRatio) const;

private:
    void configureCommon(bool showSelection, const std::optional<LeadingImage> &leadingImage, bool enabled);

    bool m_isEnabled = true;
    bool m_checkmarkColumn = false;
    bool m_checked = false;
    bool m_highlighted = false;
    std::optional<LeadingImage> m_leadingImage;
    StyledText m_label;
    QFont m_font;
};

} // namespace hv
