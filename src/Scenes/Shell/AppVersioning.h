#pragma once

#include "ExtensionsAndHelpers/GlobalSettings.h"
#include "ExtensionsAndHelpers/UserDefaults.h"
#include "Scenes/_Components/AppUpdateType.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace hv {

// The application store's public lookup of an application by its identifier. Returns the answer's body, or
// nothing when it could not be loaded.
class AppStoreLookup {
public:
    virtual ~AppStoreLookup() = default;
    virtual QCoro::Task<std::optional<QByteArray>> lookup(QString bundleIdentifier) = 0;
};

// Whether the running version should be updated, and the prompts that ask for it. Only the application-store
// edition checks; the standalone edition is updated by its package and checks nothing.
class AppVersioning {
public:
    using UpdateType = AppUpdateType;

    // Where the user gets a newer version: the desktop's package manager updates an installed package, so the
    // update hands the user to the product's download page in the browser.
    static constexpr const char *downloadPageAddress = "https://www.hourvane.com/download/";
    static constexpr const char *appUpdateCounterKey = "appUpdateCounter";

    // minimumVersion gives the remote configuration's lowest version allowed to keep running.
    explicit AppVersioning(std::function<QString()> minimumVersion,
                           GlobalSettings::AppType appType = GlobalSettings::appType,
                           UserDefaults &defaults = UserDefaults::shared());

    // The store lookup (none: nothing is looked up) and the software-update hand-off of the application (by
    // default, the download page in the browser).
    void setLookup(std::shared_ptr<AppStoreLookup> lookup) { m_lookup = std::move(lookup); }
    void setUpdater(std::function<void()> checkForUpdates) { m_checkForUpdates = std::move(checkForUpdates); }
    void setVersion(QString version) { m_version = std::move(version); }

    // At each activation: looks up in the background and prompts as the outcome asks.
    void checkForAppUpdate(QObject *context);
    // The outcome of one lookup (nothing when it failed); also read by the main screen's update banner.
    QCoro::Task<std::optional<UpdateType>> fetchUpdateType();
    // Acts on an outcome of the check.
    void handle(std::optional<UpdateType> outcome);
    bool isBelowMinimumAppVersion() const;
    // Whole days since the update became outstanding; none when none is.
    std::optional<int> updateNeglectedDays() const;

    std::optional<QDateTime> updateNeglectedDate() const;
    void setUpdateNeglectedDate(std::optional<QDateTime> date);
    int appUpdateCounter() const;
    void setAppUpdateCounter(int counter);

    void showCriticalUpdateAlert();
    void showUpdateAlert();
    void updateApp();

private:
    std::function<QString()> m_minimumVersion;
    GlobalSettings::AppType m_appType;
    UserDefaults &m_defaults;
    std::shared_ptr<AppStoreLookup> m_lookup;
    std::function<void()> m_checkForUpdates;
    QString m_version;
};

} // namespace hv
