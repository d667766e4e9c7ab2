/*
 * The words for clients, projects and tasks are chosen by the workspace's settings. Each setting
 * is matched against its label enum: a known value is translated, through its raw value for the
 * singular and through a key table for the plural, and any other text is used unchanged. The texts
 * for a missing client, project or task put the singular word into a translated pattern, so they
 * follow the same choice.
 */
#include "Data/DataProvider.h"

#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"

#include <array>
#include <utility>

namespace hv {

namespace {

// The key of each word's plural, one table per kind of label; the singular's key is the word's raw value.
template <typename Label> struct PluralKeys;

// The primary template has no definition, so asking for the plural of a label type without its own
// table does not compile.
template <> struct PluralKeys<DataProvider::ClientLabel> {
    using L = DataProvider::ClientLabel;
    static constexpr std::array keys{std::pair{L::client, "clients"}, std::pair{L::department, "departments"},
                                     std::pair{L::category, "categories"}};
};

template <> struct PluralKeys<DataProvider::ProjectLabel> {
    using L = DataProvider::ProjectLabel;
    static constexpr std::array keys{std::pair{L::project, "projects"}, std::pair{L::location, "locations"},
                                     std::pair{L::job, "jobs"}};
};

template <> struct PluralKeys<DataProvider::TaskLabel> {
    using L = DataProvider::TaskLabel;
    static constexpr std::array keys{std::pair{L::task, "tasks"}, std::pair{L::activity, "activities"},
                                     std::pair{L::jobArea, "job areas"}};
};

// Searches the table of the label's type; for L::category it gives "categories", a plural that
// adding an "s" would not form.
template <typename Label> const char *pluralKey(Label label) {
    for (const auto &[each, key] : PluralKeys<Label>::keys) {
        if (each == label) {
            return key;
        }
    }
    // Reached only by a label that has no row in its table, so a new enum value needs a row as
    // well.
    return "";
}

// A setting the client does not know is a word the workspace chose itself: it is shown as written, in
// singular and plural alike.
template <typename Label> QString singularWord(const QString &setting) {
    const std::optional<Label> label = enumFromRaw<Label>(setting);
    // With a setting such as "Customer" that matches no label, the singular and the plural are
    // both "Customer".
    return label ? localized(rawValue(*label)) : setting;
}

template <typename Label> QString pluralWord(const QString &setting) {
    const std::optional<Label> label = enumFromRaw<Label>(setting);
    return label ? localized(pluralKey(*label)) : setting;
}

QString placeholder(const char *key, const QString &word) {
    // The translated text of the key serves as the format that takes the word, so each translation
    // decides where the word stands.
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
