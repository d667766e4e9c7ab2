#pragma once

#include "Scenes/Shell/AppDelegateTestSupport.h"

#include "ExtensionsAndHelpers/DurationStatusFormat.h"
#include "Platform/LoginItem.h"
#include "Scenes/Preferences/General/PreferencesGeneralShortcutSection.h"
#include "Scenes/Preferences/General/PreferencesGeneralView.h"
#include "Scenes/Preferences/PreferencesViewController.h"
#include "Scenes/Preferences/PreferencesWindowController.h"
#include "Scenes/_Components/GroupBoxRow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace hv::test {

// The tabs of the window with plain pages standing in for the Timer and Auto Tracker tabs, so that the window's
// behaviour across tabs shows without them.
inline QList<PreferencesTab> tabsWithStandIns() {
    QList<PreferencesTab> tabs = preferencesTabs();
    const auto page = [](const char *name) {
        return [name](DataProvider &, GlobalSettings::AppType) {
            auto *view = new QLabel(QString::fromLatin1(name));
            view->setAlignment(Qt::AlignCenter);
            view->setFixedSize(PreferencesViewController::windowWidth, 200);
            return view;
        };
    };
    // A stand-in only where the build's table has no tab of its own.
    const auto addMissing = [&tabs](PreferencesTab tab) {
        if (std::none_of(tabs.cbegin(), tabs.cend(), [&](const PreferencesTab &t) { return t.tab == tab.tab; })) {
            tabs.append(std::move(tab));
        }
    };
    addMissing({Preferences::timer, QStringLiteral("Timer"), QStringLiteral("timer"), false, page("Timer")});
    addMissing({Preferences::autotracker, QStringLiteral("Auto Tracker"),
                QStringLiteral("menubar.dock.rectangle.badge.record"), true, page("Auto Tracker")});
    return tabs;
}

// A key press as the X server reports it: the key, its modifiers and its X key code.
inline void pressKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers, quint32 keyCode,
                     const QString &text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, keyCode, 0, 0, text);
    QApplication::sendEvent(target, &event);
}

// The whole application, launched to sign-in, with a preferences window of the fixture's provider.
class PreferencesTest : public AppDelegateTest {
protected:
    using Shortcut = PreferencesGeneralShortcutSection::Shortcut;

    void SetUp() override {
        AppDelegateTest::SetUp();
        QFile::remove(LoginItem::entryPath());
    }

    void TearDown() override {
        preferences.reset();
        QFile::remove(LoginItem::entryPath());
        AppDelegateTest::TearDown();
    }

    PreferencesWindowController &open(GlobalSettings::AppType appType = GlobalSettings::AppType::Standalone,
                                      QList<PreferencesTab> tabs = tabsWithStandIns()) {
        preferences = std::make_unique<PreferencesWindowController>(*provider, appType, std::move(tabs));
        preferences->window()->show();
        return *preferences;
    }

    PreferencesGeneralView &general() const {
        return *static_cast<PreferencesGeneralView *>(preferences->viewController()->view(Preferences::general));
    }
    QAbstractButton *toggle(const char *title) const { return general().row(QString::fromUtf8(title))->toggle(); }
    PreferencesGeneralShortcutSection &shortcuts() const { return *general().shortcutSection(); }
    QWidget *preferencesWindow() const { return preferences->window(); }

    std::unique_ptr<PreferencesWindowController> preferences;
};

} // namespace hv::test
