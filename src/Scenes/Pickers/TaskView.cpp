/*
 * Collects a name and an hour estimate and creates a task from them. m_estimate is the value that
 * counts: typing updates it through setEstimateText(), the stepper changes it directly, and
 * showEstimate() writes it back to the field. createTask() checks the estimate, then the name, and
 * only then builds the task and passes it to the store.
 */
#include "Scenes/Pickers/TaskView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Models/NumberFormat.h"
#include "Scenes/Pickers/ClientView.h"
#include "Scenes/_Components/TextFieldWithStepper.h"
#include "Scenes/_Components/VersionedTextField.h"

#include <QHBoxLayout>
#include <QLabel>

namespace hv {

TaskView::TaskView(DataProvider *provider, const QString &name, Project project,
                   std::function<void(const Project::Task &)> onSave, std::function<void()> onDismiss, QWidget *parent)
    : CreateForm(*provider, stringWithFormat(localized("{task} name"), {capitalizedWords(provider->taskLabel())}), name,
                 stringWithFormat(localized("Add {task}"), {provider->taskLabel()}), std::move(onDismiss), parent),
      m_provider(provider), m_project(std::move(project)), m_onSave(std::move(onSave)) {
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(secondaryLabel(localized("Time estimate")));
    layout->addSpacing(8);
    layout->addStretch(1);
    m_estimateField = TextFieldWithStepper::withPlainLabel(
        localized("abbreviation.hour"), estimateText(), TextFieldWithStepper::Options{true, 70, Qt::AlignLeft},
        [this] { incrementEstimate(); }, [this] { decrementEstimate(); }, row);
    // Its label stands apart from it: a reader hears the field by that label.
    m_estimateField->field()->setAccessibleName(localized("Time estimate"));
    connect(m_estimateField, &TextFieldWithStepper::textChanged, this,
            [this](const QString &typed) { setEstimateText(typed); });
    // What the user typed stays while typing; leaving the field shows the number as the workspace writes it.
    connect(m_estimateField->field(), &QLineEdit::editingFinished, this, [this] { showEstimate(); });
    layout->addWidget(m_estimateField);
    addRow(row, makeDivider());
    // Called from this constructor because the base constructor cannot reach the isAddDisabled()
    // override.
    updateAddButton();
}

TaskView::Item TaskView::item() const {
    return {nameField()->text(), m_estimate};
}

bool TaskView::isNameEmpty() const {
    return nameField()->text().isEmpty();
}

QString TaskView::estimateText() const {
    // Once the provider is gone the number is still written, in the commaPeriod format.
    return format(m_provider ? m_provider->numberFormat() : NumberFormat::commaPeriod, m_estimate, 2);
}

void TaskView::setEstimateText(const QString &text) {
    // Text that is no number leaves the last accepted estimate in place, and leaving the field
    // brings that one back.
    if (!isValidNumberText(text)) {
        return;
    }
    // Negative values are dropped here, which keeps m_estimate at 0 or above.
    if (const double hours = parseNumber(text); hours >= 0) {
        m_estimate = hours;
    }
}

void TaskView::incrementEstimate() {
    // No upper bound applies while stepping; estimateLimit is checked when the task is created.
    m_estimate += 1;
    showEstimate();
}

void TaskView::decrementEstimate() {
    // Stepping down never crosses zero: 1.5 becomes 0.5, and 0.5 then stays 0.5 rather than
    // turning into -0.5.
    if (m_estimate >= 1) {
        m_estimate -= 1;
    }
    showEstimate();
}

void TaskView::showEstimate() {
    m_estimateField->setText(estimateText());
}

void TaskView::createTask() {
    if (!m_provider) {
        return;
    }
    const Item current = item();
    const QString taskWord = m_provider->taskLabel();
    const QString title = stringWithFormat(localized("Create task"), {taskWord});
    // The limit itself is refused: 499,999 passes, 500,000 does not.
    if (current.estimate >= estimateLimit) {
        showRefusal(title, localized("Estimation is too large. It must be less than 500,000h."));
        return;
    }
    if (m_provider->taskExists(current.name, m_project.id)) {
        showRefusal(title, stringWithFormat(localized("Task with the same name already exists"), {taskWord}));
        return;
    }
    const Project::Task task = m_provider->newTask(m_project, current.name, current.estimate);
    // Task and project are both captured by value, so the closure does not depend on the form's
    // members.
    store().save<Project::Task>(
        [task, project = m_project](DataProvider &provider) { return provider.createTask(task, project); },
        thenDismiss<Project::Task>(m_onSave));
}

} // namespace hv
