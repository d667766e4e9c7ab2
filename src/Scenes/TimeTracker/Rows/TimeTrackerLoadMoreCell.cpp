#include "Scenes/TimeTracker/Rows/TimeTrackerLoadMoreCell.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QPainter>

namespace hv {

TimeTrackerLoadMoreCell::TimeTrackerLoadMoreCell(bool isLoading, QWidget *parent) : QPushButton(parent) {
    QFont font = controlTheme::systemFont(14);
    font.setUnderline(true);
    setFont(font);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    controlTheme::follow(this);
    setLoading(isLoading);
}

void TimeTrackerLoadMoreCell::setLoading(bool loading) {
    m_isLoading = loading;
    setText(localized(loading ? "Loading..." : "Load more"));
    setEnabled(!loading);
    updateGeometry();
}

QSize TimeTrackerLoadMoreCell::sizeHint() const {
    return {fontMetrics().horizontalAdvance(text()) + 32, fontMetrics().height() + 24};
}

void TimeTrackerLoadMoreCell::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(viewColors::label(palette()));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace hv
