#pragma once

#include "Models/Project.h"

#include "Scenes/TimerBar/TimerBarButton.h"

#include <functional>
#include <optional>

namespace hv {

// The timer bar's project line: a dot in the project's colour and the project, task and client of the running
// entry, or "No project yet" in the workspace's own word for a project. It draws on one line, cut at its end
// where the bar gives it less room; a click runs the bar's action.
class TimeTrackerRunningProjectButton : public TimerBarButton {
    Q_OBJECT

public:
    static constexpr int dotFrame = 14;
    static constexpr qreal dotSize = 7;
    static constexpr int spacing = 2;
    static constexpr qreal fontSize = 14;

    TimeTrackerRunningProjectButton(std::optional<Project> project, std::optional<Project::Task> task,
                                    std::function<void()> action, std::function<QString()> projectSingularLabel,
                                    QWidget *parent = nullptr);

    void setProject(std::optional<Project> project, std::optional<Project::Task> task);
    // The opacity the whole button is drawn with.
    qreal opacity() const { return isHovering() ? 1.0 : 0.85; }

    // Project name, ": " and the task's, " - " and the client's; without a named project, the "No project yet"
    // text in the workspace's word.
    static QString title(const std::optional<Project> &project, const std::optional<Project::Task> &task,
                         const std::function<QString()> &projectSingularLabel);
    QString title() const { return title(m_project, m_task, m_projectSingularLabel); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<Project> m_project;
    std::optional<Project::Task> m_task;
    std::function<QString()> m_projectSingularLabel;
};

} // namespace hv
