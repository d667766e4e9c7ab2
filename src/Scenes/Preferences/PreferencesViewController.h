#pragma once

#include "ExtensionsAndHelpers/GlobalSettings.h"
#include "Scenes/Preferences/PreferencesTab.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QButtonGroup;
class QStackedLayout;

namespace hv {

class DataProvider;

// The content of the preferences window: a toolbar of tabs over the selected tab's view. It makes every tab's
// view when it is made (each reads its values then), asks the service for the user's work capacity once, and
// takes the height of the selected view, at most maximumTabHeight. Tabs are found by their Preferences value,
// so a tab this edition leaves out is simply not there. Follows the application's theme.
class PreferencesViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr int windowWidth = 500;
    static constexpr int maximumTabHeight = 550;

    explicit PreferencesViewController(DataProvider &provider, GlobalSettings::AppType appType,
                                       QList<PreferencesTab> tabs, QWidget *parent = nullptr);

    // The tabs shown, in order.
    QList<Preferences> tabs() const;
    std::optional<Preferences> selectedTab() const;
    // Shows the tab; one that is not there leaves the selection as it is.
    void selectTab(Preferences tab);
    // The tab's view; none for a tab that is not there.
    QWidget *view(Preferences tab) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override;

signals:
    void selectedTabChanged();

private:
    struct Shown {
        Preferences tab;
        QWidget *view;
    };

    void changeTheme();

    QList<Shown> m_shown;
    QWidget *m_toolbar = nullptr;
    QButtonGroup *m_buttons = nullptr;
    QStackedLayout *m_pages = nullptr;
};

} // namespace hv
