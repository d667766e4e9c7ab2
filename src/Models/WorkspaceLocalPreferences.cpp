#include "Models/WorkspaceLocalPreferences.h"

namespace hv {

WorkspaceLocalPreferences::DefaultProject
WorkspaceLocalPreferences::DefaultProject::replacingProjectId(const QString &projectId) const {
    switch (m_type) {
    case DefaultProjectType::lastUsed:
        return lastUsed(projectId);
    case DefaultProjectType::specific:
        return specific(projectId);
    case DefaultProjectType::none:
        break;
    }
    return none();
}

} // namespace hv
