#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/Appearance.h"
#include "ExtensionsAndHelpers/Extensions/View.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "ExtensionsAndHelpers/SystemNotificationBridge.h"
#include "Platform/DesktopAppearance.h"
#include "Platform/SessionEvents.h"

#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

using hv::Notification;
using hv::NotificationCenter;
namespace Name = hv::NotificationName;

namespace {

// Collects what one observer heard.
struct Heard {
    QStringList names;
    QList<Notification> notifications;
    QList<QThread *> threads;

    NotificationCenter::Handler handler() {
        return [this](const Notification &notification) {
            names << notification.name;
            notifications << notification;
            threads << QThread::currentThread();
        };
    }
};

} // namespace

TEST(NotificationCenter, PostCallsEachObserverOfTheNameOnceBeforeItReturns) {
    NotificationCenter center;
    QObject view;
    Heard first;
    Heard second;
    Heard other;
    center.addObserver(&view, Name::refreshUI, first.handler());
    center.addObserver(&view, Name::refreshUI, second.handler());
    center.addObserver(&view, Name::syncFinished, other.handler());

    center.post(Name::refreshUI, QVariant(), {{hv::NotificationUserInfoKey::message, "text"}});
    EXPECT_EQ(first.names, QStringList{"refreshUI"});
    EXPECT_EQ(second.names, QStringList{"refreshUI"});
    EXPECT_TRUE(other.names.isEmpty());
    EXPECT_EQ(first.notifications[0].userInfo.value("message"), QVariant("text"));
    EXPECT_FALSE(first.notifications[0].object.isValid());
}

TEST(NotificationCenter, ReplacingAnObserverKeepsOneRegistration) {
    NotificationCenter center;
    QObject view;
    Heard added;
    Heard replaced;
    center.addObserver(&view, Name::themeChanged, added.handler());
    center.addObserver(&view, Name::themeChanged, added.handler());
    QObject other;
    center.replaceObserver(&other, Name::themeChanged, replaced.handler());
    center.replaceObserver(&other, Name::themeChanged, replaced.handler());

    center.post(Name::themeChanged);
    EXPECT_EQ(added.names.size(), 2);
    EXPECT_EQ(replaced.names.size(), 1);

    // The member-function form, as window controllers use it.
    struct Window : QObject {
        int calls = 0;
        void applyTheme(const Notification &) { ++calls; }
    } window;
    center.replaceObserver(&window, &Window::applyTheme, Name::themeChanged);
    center.replaceObserver(&window, &Window::applyTheme, Name::themeChanged);
    center.post(Name::themeChanged);
    EXPECT_EQ(window.calls, 1);
}

TEST(NotificationCenter, AnObserverOfAnObjectHearsOnlyThatObject) {
    NotificationCenter center;
    QObject view;
    QTimer sender; // a QObject of a class of its own
    QObject stranger;
    Heard ofSender;
    Heard ofAnyone;
    Heard ofText;
    center.addObserver(&view, Name::preferencesWindowKeydownEvent, ofSender.handler(),
                       QVariant::fromValue(static_cast<QObject *>(&sender)));
    center.addObserver(&view, Name::preferencesWindowKeydownEvent, ofAnyone.handler());
    center.addObserver(&view, Name::preferencesWindowKeydownEvent, ofText.handler(), QVariant("k"));

    center.post(Name::preferencesWindowKeydownEvent, QVariant::fromValue(&sender));
    center.post(Name::preferencesWindowKeydownEvent, QVariant::fromValue(&stranger));
    center.post(Name::preferencesWindowKeydownEvent, QVariant("k"));
    center.post(Name::preferencesWindowKeydownEvent);
    EXPECT_EQ(ofSender.names.size(), 1);
    EXPECT_EQ(ofSender.notifications[0].object.value<QTimer *>(), &sender);
    EXPECT_EQ(ofText.names.size(), 1);
    EXPECT_EQ(ofAnyone.names.size(), 4);
}

TEST(NotificationCenter, RegistrationsEndWithTheirContextOrWhenRemoved) {
    NotificationCenter center;
    Heard heard;
    auto view = std::make_unique<QObject>();
    center.addObserver(view.get(), Name::refreshUI, heard.handler());
    center.addObserver(view.get(), Name::syncInProgress, heard.handler());
    view.reset();
    center.post(Name::refreshUI);
    center.post(Name::syncInProgress);
    EXPECT_TRUE(heard.names.isEmpty());

    QObject kept;
    const auto id = center.addObserver(&kept, Name::refreshUI, heard.handler());
    center.addObserver(&kept, Name::syncInProgress, heard.handler());
    center.addObserver(&kept, Name::syncFinished, heard.handler());
    center.removeObserver(id);
    center.removeObserver(&kept, Name::syncInProgress);
    center.post(Name::refreshUI);
    center.post(Name::syncInProgress);
    center.post(Name::syncFinished);
    EXPECT_EQ(heard.names, QStringList{"syncFinished"});
    center.removeObservers(&kept);
    center.post(Name::syncFinished);
    EXPECT_EQ(heard.names.size(), 1);

    // A centre that goes first leaves its observers' contexts unharmed.
    auto shortLived = std::make_unique<NotificationCenter>();
    auto survivor = std::make_unique<QObject>();
    shortLived->addObserver(survivor.get(), Name::refreshUI, heard.handler());
    shortLived.reset();
    survivor.reset();
}

TEST(NotificationCenter, ChangesMadeWhileAPostIsDeliveredApplyFromTheNextPost) {
    NotificationCenter center;
    QObject view;
    Heard late;
    Heard removed;
    auto victim = std::make_unique<QObject>();
    int nested = 0;
    center.addObserver(&view, Name::refreshUI, [&](const Notification &) {
        center.addObserver(&view, Name::refreshUI, late.handler());
        victim.reset(); // its observer, registered after this one, must not run
        if (nested++ == 0) {
            center.post(Name::refreshUI); // a post from inside a post is delivered at once
        }
    });
    center.addObserver(victim.get(), Name::refreshUI, removed.handler());

    center.post(Name::refreshUI);
    EXPECT_TRUE(removed.names.isEmpty());
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(late.names.size(), 1); // added by the outer delivery, heard the nested post only
}

TEST(NotificationCenter, DeliveryHappensOnThePostingThread) {
    NotificationCenter center;
    QObject view;
    Heard heard;
    center.addObserver(&view, Name::EntryCounterFiredNotification, heard.handler());
    QThread *poster = nullptr;
    std::thread([&] {
        poster = QThread::currentThread();
        center.post(Name::EntryCounterFiredNotification);
        // Already delivered when post returns.
        EXPECT_EQ(heard.names.size(), 1);
    }).join();
    ASSERT_EQ(heard.threads.size(), 1);
    EXPECT_EQ(heard.threads[0], poster);
}

TEST(NotificationCenter, AMainThreadHandlerReachedFromAnotherThreadIsReported) {
    const auto reports = [] {
        hv::Logger::waitForPendingWork();
        return hv::Logger::logLines().filter("reached a main-thread handler on another thread");
    };
    const qsizetype earlier = reports().size();
    NotificationCenter center;
    QObject view;
    int onMain = 0;
    int elsewhere = 0;
    hv::onReceiveOnMainActor(&view, Name::syncFinished, center, [&](const Notification &) { ++onMain; });
    hv::onReceive(&view, Name::syncInProgress, center, [&](const Notification &) { ++elsewhere; });
    center.post(Name::syncFinished);
    std::thread([&] { center.post(Name::syncFinished); }).join();
    std::thread([&] { center.post(Name::syncInProgress); }).join();
    EXPECT_EQ(onMain, 2); // reported, and still handled
    EXPECT_EQ(elsewhere, 1);

    const QStringList lines = reports();
    ASSERT_EQ(lines.size(), earlier + 1);
    EXPECT_TRUE(lines.last().contains("\"syncFinished\"")) << lines.last().toStdString();
    EXPECT_TRUE(lines.last().contains("NotificationCenterTests.")) << lines.last().toStdString();
}

TEST(SystemNotificationBridge, PostsEachSystemEventOnceOnItsCentre) {
    NotificationCenter distributed;
    NotificationCenter workspace;
    hv::SessionEvents events;
    hv::FixedDesktopAppearance appearance;
    hv::SystemNotificationBridge bridge(events, appearance, distributed, workspace);
    QObject observer;
    Heard onDistributed;
    Heard onWorkspace;
    for (const QString &name :
         {Name::screenIsLocked, Name::screenIsUnlocked, Name::AppleInterfaceThemeChangedNotification,
          Name::screensDidWake, Name::willSleep, Name::willPowerOff}) {
        distributed.addObserver(&observer, name, onDistributed.handler());
        workspace.addObserver(&observer, name, onWorkspace.handler());
    }

    emit events.willSleep();
    emit events.didWake();
    emit events.willPowerOff();
    emit events.screenLocked();
    emit events.screenUnlocked();
    appearance.setColorScheme(hv::DesktopAppearance::ColorScheme::preferDark);
    EXPECT_EQ(onWorkspace.names,
              (QStringList{"NSWorkspaceWillSleepNotification", "NSWorkspaceScreensDidWakeNotification",
                           "NSWorkspaceWillPowerOffNotification"}));
    EXPECT_EQ(onDistributed.names, (QStringList{"com.apple.screenIsLocked", "com.apple.screenIsUnlocked",
                                                "AppleInterfaceThemeChangedNotification"}));
}

TEST(Appearance, ForCurrentThemeFollowsTheEffectiveTheme) {
    hv::FixedDesktopAppearance desktop(hv::DesktopAppearance::ColorScheme::preferLight);
    hv::DesktopAppearance::setInstance(&desktop);
    hv::AppSharedData::setUseSystemThemeEnabled(true);
    hv::AppSharedData::setDarkModeEnabled(false);
    EXPECT_EQ(hv::forCurrentTheme(), hv::Appearance::light);
    desktop.setColorScheme(hv::DesktopAppearance::ColorScheme::preferDark);
    EXPECT_EQ(hv::forCurrentTheme(), hv::Appearance::dark);
    // The user's own choice wins once the application no longer follows the desktop.
    hv::AppSharedData::setUseSystemThemeEnabled(false);
    EXPECT_EQ(hv::forCurrentTheme(), hv::Appearance::light);
    hv::AppSharedData::setDarkModeEnabled(true);
    EXPECT_EQ(hv::forCurrentTheme(), hv::Appearance::dark);
    hv::DesktopAppearance::setInstance(nullptr);
    hv::AppSharedData::setUseSystemThemeEnabled(true);
    hv::AppSharedData::setDarkModeEnabled(false);
}
