/*
 * Builds the project line's title from project, task and client and paints it after a coloured
 * dot. The title is not stored: painting, measuring and naming each build it anew from the
 * members, so they agree as long as setProject() renews the name and the geometry after a change.
 * Hover and the enabled state affect only the opacity.
 */
#include "Scenes/TimerBar/TimeTrackerRunningProjectButton.h"

#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace hv {

TimeTrackerRunningProjectButton::TimeTrackerRunningProjectButton(std::optional<Project> project,
                                                                 std::optional<Project::Task> task,
                                                                 std::function<void()> action,
                                                                 std::function<QString()> projectSingularLabel,
                                                                 QWidget *parent)
    : TimerBarButton(std::move(action), parent), m_project(std::move(project)), m_task(std::move(task)),
      m_projectSingularLabel(std::move(projectSingularLabel)) {
    setFont(controlTheme::systemFont(fontSize));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The title is painted: a reader reads it as the button's name.
    setAccessibleName(title());
}

void TimeTrackerRunningProjectButton::setProject(std::optional<Project> project, std::optional<Project::Task> task) {
    // An unchanged pair returns early, which spares a new layout and a repeated accessible name.
    if (m_project == project && m_task == task) {
        return;
    }
    m_project = std::move(project);
    m_task = std::move(task);
    setAccessibleName(title());
    updateGeometry();
    update();
}

QString TimeTrackerRunningProjectButton::title(const std::optional<Project> &project,
                                               const std::optional<Project::Task> &task,
                                               const std::function<QString()> &projectSingularLabel) {
    // A project without a name counts as none, and its task and client are then left out too.
    // Without a label callback the placeholder is filled with an empty string.
    if (!project || !project->name) {
        return stringWithFormat(localized("No project yet"),
                                {projectSingularLabel ? projectSingularLabel() : QString()});
    }
    // Each name is cut before it is joined, so that a very long one costs no more than the line shows.
    QString text = shownText(*project->name);
    if (task && task->name) {
        text += QStringLiteral(": ") + shownText(*task->name);
    }
    if (project->client) {
        text += QStringLiteral(" - ") + shownText(project->client->name);
    }
    // Cut once more, because up to three cut names joined can again be too long. For example,
    // "Website", "Design" and "North" give "Website: Design - North".
    return shownText(text);
}

QSize TimeTrackerRunningProjectButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // A title 100 pixels wide asks for 14 + 2 + 100 + 1 = 117. The height never falls below the
    // dot's frame, however small the font.
    return {dotFrame + spacing + metrics.horizontalAdvance(title()) + 1, std::max(dotFrame, metrics.height())};
}

// The bar may squeeze the line down to its dot.
QSize TimeTrackerRunningProjectButton::minimumSizeHint() const {
    return {dotFrame, sizeHint().height()};
}

void TimeTrackerRunningProjectButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Disabled scales the hover opacity instead of replacing it: 0.85 becomes 0.51. It applies to
    // everything painted below.
    painter.setOpacity(isEnabled() ? opacity() : opacity() * 0.6);
    const QColor dotColor = m_project ? m_project->badgeColor : controlTheme::secondaryLabel();
    const QPixmap dot = controlTheme::symbol(QStringLiteral("circle.fill"), dotColor, dotSize, devicePixelRatioF());
    const QRectF dotRect(0, (height() - dotFrame) / 2.0, dotFrame, dotFrame);
    const QSizeF dotPixels = dot.deviceIndependentSize();
    painter.drawPixmap(
        QPointF(dotRect.center().x() - dotPixels.width() / 2, dotRect.center().y() - dotPixels.height() / 2), dot);
    // The text starts at x = 16, so a button 100 wide leaves 84 for it, and the title is elided to
    // that.
    const QRect textRect(dotFrame + spacing, 0, width() - dotFrame - spacing, height());
    painter.setFont(font());
    painter.setPen(controlTheme::secondaryLabel());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     QFontMetrics(font()).elidedText(title(), Qt::ElideRight, textRect.width()));
    paintFocusMark(painter, 4);
}

} // namespace hv
