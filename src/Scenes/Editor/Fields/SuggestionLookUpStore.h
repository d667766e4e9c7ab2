#pragma once

#include "Models/Project.h"
#include "Models/TimeEntryAutocomplete.h"
#include "Scenes/Pickers/Binding.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace hv {

class DataProvider;

// The project and task of a picked description suggestion, from the store or else from the service, written into
// the working copy through its bindings as each is known. Main thread only.
class SuggestionLookUpStore : public QObject {
    Q_OBJECT
public:
    SuggestionLookUpStore(DataProvider *provider, Binding<std::optional<Project>> project,
                          Binding<std::optional<Project::Task>> task, QObject *parent = nullptr);

    // Nothing without a project in the suggestion. The look-up stops at the first answer after which isCurrent
    // is false (the user chose another project or task meanwhile), and a task goes only with its own project: a
    // project that cannot be had takes the task with it. onChange follows every write that ends a step.
    void resolve(const TimeEntry::Autocomplete &suggestion, std::function<bool()> isCurrent,
                 std::function<void()> onChange);

private:
    QPointer<DataProvider> m_provider;
    Binding<std::optional<Project>> m_project;
    Binding<std::optional<Project::Task>> m_task;
};

} // namespace hv
