#pragma once

namespace hv {

class CoreDataDBAdapter;
class UserDefaults;

// The one-time conversion of the marks and links of stores written by earlier versions. Runs once for the
// whole application: afterwards the defaults hold "dbAdapter_migration_v2.0" and later calls do nothing. The
// flag is set also when single steps failed (they are logged), but not when the store could not run the
// conversion at all, which leaves it unchanged for the next launch. True when the conversion ran now.
struct StoreMigration {
    static constexpr const char *defaultsKey = "dbAdapter_migration_v2.0";

    static bool migrateIfNeeded(CoreDataDBAdapter &adapter, UserDefaults &defaults);
};

} // namespace hv
