#include "ExtensionsAndHelpers/IdleTimeMode.h"

#include "ExtensionsAndHelpers/Localization.h"

namespace hv {

QString label(IdleTimeMode mode) {
    switch (mode) {
    case IdleTimeMode::ask:
        return localized("Ask me before saving");
    case IdleTimeMode::keep:
        return localized("Always keep idle time when saving an entry");
    case IdleTimeMode::deduct:
        return localized("Auto deduct idle time from entry duration");
    case IdleTimeMode::separate:
        return localized("Always save idle time as a separate entry");
    }
    return QString();
}

} // namespace hv
