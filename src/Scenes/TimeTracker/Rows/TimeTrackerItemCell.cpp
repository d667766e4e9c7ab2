#include "Scenes/TimeTracker/Rows/TimeTrackerItemCell.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QHBoxLayout>

namespace hv {

namespace {

using Corner = CustomRoundedRectangle::Corner;

CustomRoundedRectangle::CornerOptions cornersOf(bool isLast) {
    return isLast ? Corner::bottomLeft | Corner::bottomRight : CustomRoundedRectangle::CornerOptions();
}

} // namespace

TimeTrackerItemCell::TimeTrackerItemCell(Config config, QWidget *parent)
    : TimeTrackerRowSurface(cornersOf(config.isLast), parent), m_config(std::move(config)) {
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(8);
    line->addWidget(new TimeTrackerRowText(timeRangeText(), controlTheme::systemFont(14), viewColors::label, this), 1);
    m_controls =
        new TimeTrackerRowControls(m_config.entry, m_config.duration, m_config.isSynchronised, m_config.options,
                                   m_config.options.isTimeEntrySplitEnabled, m_config.actions, this);
    line->addWidget(m_controls);
    connect(m_controls, &TimeTrackerRowControls::actionRequested, this,
            [this](TimeTrackerRowAction action) { emit actionRequested(action, m_config.entry); });
    connect(this, &TimeTrackerRowSurface::hoverChanged, m_controls, &TimeTrackerRowControls::setHovering);
    connect(this, &TimeTrackerRowSurface::tapped, this, [this] { emit clicked(m_config.entry); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    controlTheme::follow(this);
}

void TimeTrackerItemCell::setDuration(const QString &duration) {
    m_config.duration = duration;
    m_controls->setDuration(duration);
}

} // namespace hv
