#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerColors.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerDayCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerPeriodCell.h"
#include "Scenes/TimeTracker/Rows/TimeTrackerRowParts.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace hv {

namespace {

// A system symbol at 12 points centred in a 16-point square, in a colour the palette decides.
QLabel *symbolLabel(const QString &name, std::function<QColor(const QPalette &)> tint, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setFixedSize(16, 16);
    label->setAlignment(Qt::AlignCenter);
    controlTheme::follow(label, [label, name, tint = std::move(tint)] {
        label->setPixmap(controlTheme::symbol(name, tint(label->palette()), 12, label->devicePixelRatioF()));
    });
    return label;
}

} // namespace

TimeTrackerDayCell::TimeTrackerDayCell(const QString &period, const QString &time, bool isFirst, QWidget *parent)
    : QWidget(parent) {
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, isFirst ? 4 : 8, 0, 4);
    line->setSpacing(4);
    m_symbol = symbolLabel(QStringLiteral("calendar"), viewColors::secondaryLabel, this);
    line->addWidget(m_symbol);
    m_period = new TimeTrackerRowText(period, controlTheme::systemFont(14), viewColors::secondaryLabel, this);
    line->addWidget(m_period, 1);
    m_time = new TimeTrackerRowText(time, controlTheme::systemFont(14), viewColors::secondaryLabel, this);
    m_time->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    line->addWidget(m_time);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    controlTheme::follow(this);
}

TimeTrackerPeriodCell::TimeTrackerPeriodCell(const QString &period, const QString &time, bool forUnsynchronized,
                                             QWidget *parent)
    : QWidget(parent) {
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(sideInset, 6, sideInset, 6);
    line->setSpacing(8);
    if (forUnsynchronized) {
        m_symbol = symbolLabel(
            QStringLiteral("exclamationmark.arrow.triangle.2.circlepath"),
            [](const QPalette &palette) { return timeTrackerColors::entryUnsynchronized().resolved(palette); }, this);
        line->addWidget(m_symbol);
    }
    const QFont semibold = controlTheme::systemFont(14, QFont::DemiBold);
    m_period = new TimeTrackerRowText(period, semibold, viewColors::secondaryLabel, this);
    line->addWidget(m_period, 1);
    line->addSpacing(8);
    m_time = new TimeTrackerRowText(time, semibold, viewColors::secondaryLabel, this);
    m_time->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    line->addWidget(m_time);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    controlTheme::follow(this);
}

void TimeTrackerPeriodCell::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), timeTrackerColors::background().resolved(palette()));
    paintSeparatorAbove(painter, height(), width(), timeTrackerColors::cellBorder().resolved(palette()));
}

} // namespace hv
