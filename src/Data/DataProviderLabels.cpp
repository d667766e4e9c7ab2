#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"

namespace hv {

namespace {

// The key of each word's plural; the singular's key is the word's raw value.
const char *pluralKey(DataProvider::ClientLabel label) {
    switch (label) {
    case DataProvider::ClientLabel::client:
        return "clients";
    case DataProvider::ClientLabel::department:
        return "departments";
    case DataProvider::ClientLabel::category:
        return "categories";
    }
    return "";
}

const char *pluralKey(DataProvider::ProjectLabel label) {
    switch (label) {
    case DataProvider::ProjectLabel::project:
        return "projects";
    case DataProvider::ProjectLabel::location:
        return "locations";
    case DataProvider::ProjectLabel::job:
        return "jobs";
    }
    return "";
}

const char *pluralKey(DataProvider::TaskLabel label) {
    switch (label) {
    case DataProvider::TaskLabel::task:
        return "tasks";
    case DataProvider::TaskLabel::activity:
        return "activities";
    case DataProvider::TaskLabel::jobArea:
        return "job areas";
    }
    return "";
}

// A setting the client does not know is a word the workspace chose itself: it is shown as written, in
// singular and plural alike.
template <typename Label> QString singularWord(const QString &setting) {
    const std::optional<Label> label = enumFromRaw<Label>(setting);
    return label ? localized(rawValue(*label)) : setting;
}

template <typename Label> QString pluralWord(const QString &setting) {
    const std::optional<Label> label = enumFromRaw<Label>(setting);
    return label ? localized(pluralKey(*label)) : setting;
}

QString placeholder(const char *key, const QString &word) {
    return stringWithFormat(localized(key), {word});
}

} // namespace

QString DataProvider::clientLabel() const {
    return singularWord<ClientLabel>(m_workspace.settings.projectGroupingLabel);
}

QString DataProvider::clientLabelPlural() const {
    return pluralWord<ClientLabel>(m_workspace.settings.projectGroupingLabel);
}

QString DataProvider::noClientText() const {
    return placeholder("No client", clientLabel());
}

QString DataProvider::projectLabel() const {
    return singularWord<ProjectLabel>(m_workspace.settings.projectLabel);
}

QString DataProvider::projectLabelPlural() const {
    return pluralWord<ProjectLabel>(m_workspace.settings.projectLabel);
}

QString DataProvider::noProjectText() const {
    return placeholder("No project", projectLabel());
}

QString DataProvider::taskLabel() const {
    return singularWord<TaskLabel>(m_workspace.settings.taskLabel);
}

QString DataProvider::taskLabelPlural() const {
    return pluralWord<TaskLabel>(m_workspace.settings.taskLabel);
}

QString DataProvider::noTaskText() const {
    return placeholder("No task", taskLabel());
}

} // namespace hv
