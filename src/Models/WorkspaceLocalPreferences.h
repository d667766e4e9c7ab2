#pragma once

#include "ExtensionsAndHelpers/RawValue.h"

#include <QString>

#include <optional>

namespace hv {

// Preferences of one workspace that live only on this machine: the project a new time entry gets.
struct WorkspaceLocalPreferences {
    // The kind of a default-project choice, as the store keeps it.
    enum class DefaultProjectType { lastUsed, specific, none };

    // The project of the last entry (its id once known), one specific project, or no project.
    class DefaultProject {
    public:
        static DefaultProject lastUsed(std::optional<QString> projectId = std::nullopt) {
            return {DefaultProjectType::lastUsed, std::move(projectId)};
        }
        static DefaultProject specific(QString projectId) {
            return {DefaultProjectType::specific, std::move(projectId)};
        }
        static DefaultProject none() { return {DefaultProjectType::none, std::nullopt}; }

        DefaultProjectType type() const { return m_type; }
        const std::optional<QString> &projectId() const { return m_projectId; }
        bool isEnabled() const { return m_type != DefaultProjectType::none; }
        bool isLastUsed() const { return m_type == DefaultProjectType::lastUsed; }
        // The same kind of choice carrying the given project; `none` stays `none`.
        DefaultProject replacingProjectId(const QString &projectId) const;

        // A last-used choice without an id differs from one whose id is the empty text.
        friend bool operator==(const DefaultProject &, const DefaultProject &) = default;

    private:
        DefaultProject(DefaultProjectType type, std::optional<QString> projectId)
            : m_type(type), m_projectId(std::move(projectId)) {}

        DefaultProjectType m_type;
        std::optional<QString> m_projectId;
    };

    QString workspaceId;
    DefaultProject defaultProject = DefaultProject::none();
};

template <> struct RawValues<WorkspaceLocalPreferences::DefaultProjectType> {
    using T = WorkspaceLocalPreferences::DefaultProjectType;
    static constexpr std::array cases{std::pair{T::lastUsed, "LAST_USED"}, std::pair{T::specific, "SPECIFIC"},
                                      std::pair{T::none, "NONE"}};
};

} // namespace hv
