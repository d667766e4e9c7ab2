#pragma once

#include "ExtensionsAndHelpers/Clock.h"
#include "ExtensionsAndHelpers/DateTestSupport.h"
#include "ExtensionsAndHelpers/Extensions/DateArithmetic.h"
#include "ExtensionsAndHelpers/Extensions/Image.h"
#include "ExtensionsAndHelpers/TaskTimer.h"
#include "Platform/AccessibilityTrust.h"
#include "Platform/ApplicationScripts.h"
#include "Platform/FrontWindowReader.h"
#include "Platform/InputActivityMonitor.h"
#include "Services/AutotrackerManager.h"
#include "Storage/CoreDataDBAdapter.h"
#include "support/DataProviderFixture.h"

#include <QTimeZone>

#include <memory>

namespace hv::test {

// A tracker over a provider with a real store, the test's own clock (in a zone with summer time), and
// front window, application scripts, input and accessibility answers that the test sets.
class AutotrackerTest : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        FrontWindowReader::setInstance(&reader);
        ApplicationScripts::setInstance(&scripts);
        InputActivityMonitor::setInstance(&input);
        AccessibilityTrust::setInstance(&trust);
        Clock::setSource([this] { return now; });
    }

    void TearDown() override {
        manager.reset();
        Clock::reset();
        setSleepScale(1.0);
        AccessibilityTrust::setInstance(nullptr);
        InputActivityMonitor::setInstance(nullptr);
        ApplicationScripts::setInstance(nullptr);
        FrontWindowReader::setInstance(nullptr);
        DataProviderTest::TearDown();
    }

    static QDateTime berlin(int year, int month, int day, int hour, int minute, int second = 0) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone("Europe/Berlin")).toUTC();
    }

    AutotrackerManager &make(GlobalSettings::AppType appType = GlobalSettings::AppType::Standalone) {
        manager = std::make_unique<AutotrackerManager>(provider.get(), *defaults, appType);
        return *manager;
    }

    void advance(double seconds) { now = now.addMSecs(qint64(seconds * 1000)); }
    void advanceTo(const QDateTime &moment) { now = moment; }

    // One observation, as the window-detail collection hands it over.
    void observe(const QString &name, const QString &title = QStringLiteral("Notes"), const QString &url = {},
                 bool fromUserInteraction = false) {
        manager->handleApplicationChanged(title, name, url, std::nullopt, fromUserInteraction);
    }

    // Every stored item, in the order of their numbers.
    QList<AutotrackerItem> storedItems() {
        return provider->dbAdapter().getAutotrackerItems(QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    }

    AutotrackerItem storedItem(const QString &name, const QDateTime &start, std::optional<QDateTime> end,
                               const QString &color = QStringLiteral("#123456")) {
        AutotrackerItem item =
            AutotrackerItem::make(name, name, QStringLiteral("Notes"), QString(), start, end, color, 0, std::nullopt);
        item.itemId = name + start.toString(Qt::ISODate);
        provider->dbAdapter().add(item);
        return item;
    }

    ScopedTimeZone timeZone{"Europe/Berlin"};
    QDateTime now = berlin(2026, 6, 20, 10, 0);
    ManualFrontWindowReader reader;
    ManualApplicationScripts scripts;
    ManualInputActivityMonitor input;
    ManualAccessibilityTrust trust{true};
    std::unique_ptr<AutotrackerManager> manager;
};

} // namespace hv::test
