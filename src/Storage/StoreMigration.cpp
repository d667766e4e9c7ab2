/*
 * Runs the adapter's conversion unless the defaults flag is set, and sets the flag only after the
 * adapter reports success.
 */
#include "Storage/StoreMigration.h"

#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Storage/CoreDataDBAdapter.h"

namespace hv {

bool StoreMigration::migrateIfNeeded(CoreDataDBAdapter &adapter, UserDefaults &defaults) {
    const QString key = QString::fromLatin1(defaultsKey);
    if (defaults.boolForKey(key)) {
        return false;
    }
    if (!adapter.migrateStoreToVersion2()) {
        Logger::log(QStringLiteral("The store migration did not run; it is tried again at the next launch."),
                    Logger::Level::error);
        // False therefore means either converted earlier or not run now; only the log tells them
        // apart.
        return false;
    }
    defaults.setBool(true, key);
    return true;
}

} // namespace hv
