#pragma once

#include "Models/Project.h"
#include "Scenes/Pickers/CreateForm.h"

#include <QPointer>

namespace hv {

class DataProvider;
class TextFieldWithStepper;

// The form that creates a task in one project, with a time estimate in hours: on the service, or offline in the
// store for the next synchronisation. An estimate of 500,000 hours or more, and a name that a stored task of the
// project already bears, are refused. The created task goes to onSave, then onDismiss closes the form.
class TaskView : public CreateForm {
    Q_OBJECT
public:
    struct Item {
        QString name;
        // Hours; 0 is no estimate. Never below 0.
        double estimate = 0;
    };
    static constexpr double estimateLimit = 500'000;

    TaskView(DataProvider *provider, const QString &name, Project project,
             std::function<void(const Project::Task &)> onSave, std::function<void()> onDismiss,
             QWidget *parent = nullptr);

    // The form's values; the name is the field's text.
    Item item() const;
    bool isNameEmpty() const;

    // The estimate as the workspace writes numbers; typed text of digits and separators sets it.
    QString estimateText() const;
    void setEstimateText(const QString &text);
    // One hour more; one hour less while at least one hour is left.
    void incrementEstimate();
    void decrementEstimate();

    TextFieldWithStepper *estimateField() const { return m_estimateField; }

protected:
    bool isAddDisabled() const override { return isNameEmpty(); }
    void add() override { createTask(); }

private:
    void showEstimate();
    void createTask();

    QPointer<DataProvider> m_provider;
    const Project m_project;
    double m_estimate = 0;
    std::function<void(const Project::Task &)> m_onSave;
    TextFieldWithStepper *m_estimateField = nullptr;
};

} // namespace hv
