#pragma once

#include "Models/TimeEntry.h"
#include "Scenes/IdleTime/IdleTimeState.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace hv {

class DataProvider;
class GroupBoxRow;
class HourvaneBaseTextField;
class LoaderModifier;
class PillScrollView;
class ProjectDropdownView;
class TagDropdownView;
class TaskDropdownView;

// The content of the idle prompt: how long the user was idle, the running entry's description, project, task and
// tags to correct, and the four answers that settle the idle span. It draws its state and hands the user's
// edits and answers to it. Main thread only.
class IdleTimeView : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 382;

    IdleTimeView(DataProvider &provider, TimeEntry timeEntry, QDateTime idleStartDate, double idleDuration,
                 std::function<void()> onDismiss, QWidget *parent = nullptr);
    ~IdleTimeView() override;

    IdleTimeState &state() const { return *m_state; }

    QLabel *titleLabel() const { return m_title; }
    QLabel *questionLabel() const { return m_question; }
    HourvaneBaseTextField *descriptionField() const { return m_descriptionField; }
    GroupBoxRow *projectRow() const { return m_projectRow; }
    GroupBoxRow *taskRow() const { return m_taskRow; }
    GroupBoxRow *tagRow() const { return m_tagRow; }
    ProjectDropdownView *projectPicker() const { return m_projectPicker; }
    // None while no project is chosen.
    TaskDropdownView *taskPicker() const;
    TagDropdownView *tagPicker() const { return m_tagPicker; }
    PillScrollView *pills() const { return m_pills; }
    QPushButton *discardButton() const { return m_discard; }
    QPushButton *discardAndContinueButton() const { return m_discardAndContinue; }
    QPushButton *keepButton() const { return m_keep; }
    QPushButton *addButton() const { return m_add; }
    LoaderModifier *loader() const { return m_loader; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QWidget *makeSection();
    QWidget *makeActions();
    void makeTaskPicker();
    void reload();

    QPointer<DataProvider> m_provider;
    IdleTimeState *m_state;

    QWidget *m_stack = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_question = nullptr;
    HourvaneBaseTextField *m_descriptionField = nullptr;
    GroupBoxRow *m_projectRow = nullptr;
    GroupBoxRow *m_taskRow = nullptr;
    QVBoxLayout *m_taskSlot = nullptr;
    GroupBoxRow *m_tagRow = nullptr;
    ProjectDropdownView *m_projectPicker = nullptr;
    QPointer<TaskDropdownView> m_taskPicker;
    TagDropdownView *m_tagPicker = nullptr;
    PillScrollView *m_pills = nullptr;
    QPushButton *m_discard = nullptr;
    QPushButton *m_discardAndContinue = nullptr;
    QPushButton *m_keep = nullptr;
    QPushButton *m_add = nullptr;
    LoaderModifier *m_loader = nullptr;
};

} // namespace hv
