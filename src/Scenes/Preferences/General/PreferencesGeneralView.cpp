#include "Scenes/Preferences/General/PreferencesGeneralView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/AppSharedData.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/NotificationCenter.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Platform/LoginItem.h"
#include "Scenes/Preferences/General/PreferencesGeneralShortcutSection.h"
#include "Scenes/Preferences/PreferencesViewController.h"
#include "Scenes/_Components/GroupBoxSection.h"
#include "Scenes/_Components/ThemeHandlerModifier.h"
#include "Scenes/_Components/ThemedRadioButton.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace hv {

namespace {

constexpr int inset = 20;
constexpr int sectionSpacing = 10;
constexpr int choiceSpacing = 14;
// A change of the taskbar entry re-creates the main window, which may take the focus from this window.
constexpr int activationDelay = 100;

PreferencesGeneralView::Theme storedTheme() {
    if (AppSharedData::useSystemThemeEnabled()) {
        return PreferencesGeneralView::Theme::system;
    }
    return AppSharedData::darkModeEnabled() ? PreferencesGeneralView::Theme::dark
                                            : PreferencesGeneralView::Theme::light;
}

// The application in front again, as it was before its taskbar entry changed: the main window comes up, and the
// window that had the focus gets it back.
void activateApplication(const std::function<QWidget *()> &mainWindow, const QPointer<QWidget> &previouslyActive) {
    QWidget *main = mainWindow ? mainWindow() : nullptr;
    if (!main || !main->isVisible()) {
        return;
    }
    main->raise();
    QWidget *focused = previouslyActive && previouslyActive->isVisible() ? previouslyActive.data() : main;
    focused->raise();
    focused->activateWindow();
}

// A row of radio choices side by side, each at its own size; the group's ids are the choices' values.
QWidget *choices(QButtonGroup *group, const QList<std::pair<QString, int>> &items, std::optional<int> checked) {
    auto *line = new QWidget();
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(choiceSpacing);
    for (const auto &[text, id] : items) {
        auto *choice = new ThemedRadioButton(text, line);
        choice->setChecked(checked == id);
        group->addButton(choice, id);
        layout->addWidget(choice);
    }
    return line;
}

} // namespace

PreferencesGeneralView::PreferencesGeneralView(DataProvider &provider, PreferencesShell shell,
                                               GlobalSettings::AppType appType, QWidget *parent)
    : QWidget(parent), m_shell(std::move(shell)) {
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(inset, inset, inset, inset);
    stack->setSpacing(sectionSpacing);
    m_shortcuts = new PreferencesGeneralShortcutSection(m_shell, this);
    stack->addWidget(m_shortcuts);
    stack->addWidget(makeWindowSection());
    stack->addWidget(makeStatusBarSection(provider, appType));
    stack->addWidget(makeThemeSection());
    stack->addStretch();
    setFixedWidth(PreferencesViewController::windowWidth);
    setMaximumHeight(PreferencesViewController::maximumTabHeight);
    // As the desktop's preference panes: a click leaves the keyboard where it was, for the shortcut recorder.
    for (QAbstractButton *button : findChildren<QAbstractButton *>()) {
        button->setFocusPolicy(Qt::TabFocus);
    }
    themeHandler(this);
}

GroupBoxRow *PreferencesGeneralView::addRow(GroupBoxSection *section, const QString &titleKey, GroupBoxRow *row) {
    section->addChild(row);
    m_rows.append({titleKey, row});
    return row;
}

GroupBoxRow *PreferencesGeneralView::addToggleRow(GroupBoxSection *section, const QString &titleKey, bool isOn,
                                                  std::function<void(bool)> onChange,
                                                  std::optional<QString> formatArgument) {
    GroupBoxRow::Title title = GroupBoxRow::Title::key(titleKey);
    if (formatArgument) {
        title.producer = [titleKey, argument = *formatArgument] {
            return stringWithFormat(localized(titleKey), {argument});
        };
    }
    return addRow(section, titleKey,
                  GroupBoxRow::toggleRow(GroupBoxRow::Horizontal{}, std::move(title), std::nullopt, false, isOn,
                                         std::move(onChange)));
}

QWidget *PreferencesGeneralView::makeWindowSection() {
    auto *section = new GroupBoxSection();
    addToggleRow(section, QStringLiteral("Show in dock"), AppSharedData::shouldPresentInDock(),
                 [this](bool on) { dockChanged(on); });
    GroupBoxRow *icon = addToggleRow(section, QStringLiteral("Change dock icon while timer is running"),
                                     AppSharedData::changeIconWhenTimerIsRunning(),
                                     [](bool on) { AppSharedData::setChangeIconWhenTimerIsRunning(on); });
    icon->setEnabled(AppSharedData::shouldPresentInDock());
    addToggleRow(section, QStringLiteral("Keep Hourvane on top of other windows"),
                 AppSharedData::showAppOnTopOfAllWindowses(), [this](bool on) {
                     AppSharedData::setShowAppOnTopOfAllWindowses(on);
                     if (m_shell.setMainWindowAlwaysOnTop) {
                         m_shell.setMainWindowAlwaysOnTop(on);
                     }
                 });
    // The entry is read by the desktop at the next login: the switch shows on only while both agree.
    addToggleRow(section, QStringLiteral("Start automatically when computer starts"),
                 AppSharedData::shouldAutoStartApp() && LoginItem::isRegistered(),
                 [this](bool on) { startAtLoginChanged(on); });
    return section;
}

void PreferencesGeneralView::startAtLoginChanged(bool on) {
    const std::optional<LoginItem::Failure> failure =
        m_shell.setLoginItemEnabled ? m_shell.setLoginItemEnabled(on) : std::nullopt;
    AppSharedData::setShouldAutoStartApp(on && !failure);
    if (!on || !failure) {
        return;
    }
    // Nothing would start at login: the switch goes back off and says why.
    row(QStringLiteral("Start automatically when computer starts"))->toggle()->setChecked(false);
    const QString message =
        failure->helperMissing
            ? localized(QStringLiteral("HourvaneDesktopHelperSA, the helper that starts Hourvane at login, is missing "
                                       "from Hourvane's folder. Reinstall Hourvane to turn this on."))
            : localized(QStringLiteral("Hourvane could not be set to start at login. The log file says why."));
    AlertService::shared().show(localized(QStringLiteral("Hourvane can't start automatically")), message,
                                AlertService::Action::ok());
}

void PreferencesGeneralView::dockChanged(bool on) {
    AppSharedData::setShouldPresentInDock(on);
    QTimer::singleShot(activationDelay, qApp,
                       [mainWindow = m_shell.mainWindow, active = QPointer<QWidget>(QApplication::activeWindow())] {
                           activateApplication(mainWindow, active);
                       });
    GroupBoxRow *icon = row(QStringLiteral("Change dock icon while timer is running"));
    if (!on) {
        icon->toggle()->setChecked(false);
    }
    icon->setEnabled(on);
}

QWidget *PreferencesGeneralView::makeStatusBarSection(DataProvider &provider, GlobalSettings::AppType appType) {
    auto *section = new GroupBoxSection();
    GroupBoxRow *timer =
        addToggleRow(section, QStringLiteral("Show timer in status bar"), AppSharedData::statusBarTimerEnabled(), {});
    m_timerFormats = new QButtonGroup(this);
    const DurationStatusFormat stored = AppSharedData::statusBarTimeFormat();
    QWidget *formats = choices(m_timerFormats,
                               {{QStringLiteral("hh:mm:ss"), rawValue(DurationStatusFormat::full)},
                                {QStringLiteral("h:mm"), rawValue(DurationStatusFormat::compact)}},
                               rawValue(stored));
    GroupBoxRow *format = addRow(section, QStringLiteral("Status bar timer format"),
                                 new GroupBoxRow(GroupBoxRow::Horizontal{},
                                                 GroupBoxRow::Title::key(QStringLiteral("Status bar timer format")),
                                                 std::nullopt, false, formats));
    format->setEnabled(AppSharedData::statusBarTimerEnabled());
    connect(timer->toggle(), &QAbstractButton::toggled, this, [format](bool on) {
        AppSharedData::setStatusBarTimerEnabled(on);
        format->setEnabled(on);
    });
    connect(m_timerFormats, &QButtonGroup::idClicked, this, [](int raw) {
        if (const std::optional<DurationStatusFormat> chosen = enumFromRaw<DurationStatusFormat>(raw)) {
            AppSharedData::setStatusBarTimeFormat(*chosen);
        }
    });
    if (appType != GlobalSettings::AppType::AppStore) {
        const QString label = provider.projectLabel();
        GroupBoxRow *project = addToggleRow(section, QStringLiteral("Show project in status bar"),
                                            AppSharedData::statusBarProjectEnabled(), {}, label);
        GroupBoxRow *color = addToggleRow(
            section, QStringLiteral("Show project color in status bar"), AppSharedData::statusBarProjectColorEnabled(),
            [](bool on) { AppSharedData::setStatusBarProjectColorEnabled(on); }, label);
        color->setUnavailable(
            localized("The tray shows only an icon, without text or color, so no color can be shown there."));
        connect(project->toggle(), &QAbstractButton::toggled, this,
                [](bool on) { AppSharedData::setStatusBarProjectEnabled(on); });
    }
    return section;
}

QWidget *PreferencesGeneralView::makeThemeSection() {
    auto *section = new GroupBoxSection();
    m_themes = new QButtonGroup(this);
    QWidget *themes = choices(m_themes,
                              {{localized("System default"), int(Theme::system)},
                               {localized("Light"), int(Theme::light)},
                               {localized("Dark"), int(Theme::dark)}},
                              int(storedTheme()));
    addRow(section, QStringLiteral("Theme"),
           new GroupBoxRow(GroupBoxRow::Horizontal{}, GroupBoxRow::Title::key(QStringLiteral("Theme")), std::nullopt,
                           false, themes));
    connect(m_themes, &QButtonGroup::idClicked, this, [this](int id) { themeChosen(Theme(id)); });
    return section;
}

void PreferencesGeneralView::themeChosen(Theme theme) {
    AppSharedData::setUseSystemThemeEnabled(theme == Theme::system);
    AppSharedData::setDarkModeEnabled(theme == Theme::dark);
    NotificationCenter::defaultCenter().post(NotificationName::themeChanged);
}

GroupBoxRow *PreferencesGeneralView::row(const QString &titleKey) const {
    for (const auto &[key, row] : m_rows) {
        if (key == titleKey) {
            return row;
        }
    }
    return nullptr;
}

std::optional<DurationStatusFormat> PreferencesGeneralView::timerFormat() const {
    return enumFromRaw<DurationStatusFormat>(m_timerFormats->checkedId());
}

PreferencesGeneralView::Theme PreferencesGeneralView::theme() const {
    return Theme(m_themes->checkedId());
}

QAbstractButton *PreferencesGeneralView::timerFormatChoice(DurationStatusFormat format) const {
    return m_timerFormats->button(rawValue(format));
}

QAbstractButton *PreferencesGeneralView::themeChoice(Theme theme) const {
    return m_themes->button(int(theme));
}

} // namespace hv
