#include "Scenes/Settings/SettingsView.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "ExtensionsAndHelpers/Logger.h"
#include "Models/AuthUserInfo.h"
#include "Networking/ReachabilityManager.h"
#include "Scenes/Auth/AuthCoordinator.h"
#include "Scenes/Auth/AuthProvider.h"
#include "Scenes/Settings/SettingsAvatarView.h"
#include "Scenes/Settings/SettingsViewDropdownView.h"
#include "Scenes/Settings/WorkspaceSwitch.h"
#include "Scenes/Shell/AccountWebPages.h"
#include "Scenes/Shell/MainWindowController.h"
#include "Scenes/Shell/MenuController.h"
#include "Scenes/_Components/ButtonMenuStyle.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/DividerNSView.h"
#include "Scenes/_Components/ThemeHandlerModifier.h"

#include <QDesktopServices>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace hv {

namespace {

QWidget *divider(QWidget *parent) {
    auto *holder = new QWidget(parent);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(10, 4, 10, 4);
    auto *line = new DividerNSView(holder);
    line->setFixedHeight(1);
    layout->addWidget(line);
    return holder;
}

QVBoxLayout *column(QWidget *owner, const QMargins &margins, int spacing = 0) {
    auto *layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    return layout;
}

void setTextColor(QWidget *widget, const QColor &color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

// What follows the choice of a workspace, after the session has moved: the new workspace's data, the sheet's
// list, and the survey the new workspace may ask for. A failed synchronisation is not the switch's failure. The hold
// marks the session as switching until all of it has ended.
QCoro::Task<> completeSwitch(QPointer<SettingsView> sheet, QPointer<DataProvider> provider,
                             QPointer<MainWindowController> shell, Organization::Workspace workspace,
                             [[maybe_unused]] std::shared_ptr<WorkspaceSwitch::Progress::Hold> hold) {
    const bool switched = co_await WorkspaceSwitch::run(provider, std::move(workspace), shell);
    if (!switched || !provider) {
        co_return;
    }
    try {
        co_await provider->synchronize();
    } catch (const std::exception &) {
        // The main screen shows what it has; the next synchronisation tries again.
    }
    if (sheet && provider) {
        sheet->updateItems(provider->organizations());
    }
    if (shell) {
        co_await shell->showSurveyIfNeeded();
    }
}

} // namespace

SettingsView::SettingsView(DataProvider &provider, MainWindowController *shell, QWidget *parent)
    : QWidget(parent), m_provider(&provider), m_shell(shell) {
    m_dismiss = [this] {
        if (window() != this) {
            window()->hide();
        }
    };
    setFixedWidth(sheetWidth);
    auto *outer = column(this, {});
    m_content = new QWidget(this);
    outer->addWidget(m_content);
    auto *layout = column(m_content, {});

    connect(&WorkspaceSwitch::Progress::of(provider), &WorkspaceSwitch::Progress::changed, this,
            &SettingsView::refresh);
    layout->addWidget(makeHeader());
    layout->addWidget(divider(m_content));
    layout->addWidget(makeWorkspaceSection());
    layout->addWidget(divider(m_content));

    auto *links = new QWidget(m_content);
    auto *linkRows = column(links, QMargins(4, 0, 4, 0));
    addRow(linkRows, QStringLiteral("Reports"), [this] { openPage(DataProvider::RedirectURL::reports); });
    addRow(linkRows, QStringLiteral("Manage projects"),
           [this] { openPage(DataProvider::RedirectURL::manageProjects); });
    addRow(linkRows, QStringLiteral("Screenshots"), [this] { openPage(DataProvider::RedirectURL::screenshots); });
    addRow(linkRows, QStringLiteral("Preferences"), [this] {
        if (m_shell) {
            m_shell->openPreferences(Preferences::general);
        }
    });
    layout->addWidget(links);
    layout->addWidget(divider(m_content));

    auto *support = new QWidget(m_content);
    auto *supportRows = column(support, QMargins(4, 0, 4, 0));
    addRow(supportRows, QStringLiteral("Help"), [] { open(helpPageURL()); });
    addRow(supportRows, QStringLiteral("Share feedback"), [this] {
        if (m_shell) {
            m_shell->showFeedback();
        }
    });
    layout->addWidget(support);
    layout->addWidget(divider(m_content));

    auto *end = new QWidget(m_content);
    auto *endRows = column(end, QMargins(4, 0, 4, 8));
    addRow(endRows, QStringLiteral("Log out"), [this] { logOut(); });
    layout->addWidget(end);

    connect(&provider, &DataProvider::userChanged, this, &SettingsView::refresh);
    connect(&provider, &DataProvider::workspaceChanged, this, &SettingsView::refresh);
    connect(&provider.reachability(), &ReachabilityManager::statusChanged, this, &SettingsView::refresh);
    themeHandler(this);
    controlTheme::follow(this, [this] { applyColors(); });
    refresh();
}

SettingsView::~SettingsView() = default;

QWidget *SettingsView::makeHeader() {
    auto *header = new QWidget(m_content);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(10, 10, 10, 8);
    row->setSpacing(8);
    m_avatar = new SettingsAvatarView(header);
    row->addWidget(m_avatar, 0, Qt::AlignTop);

    auto *details = new QWidget(header);
    auto *lines = column(details, {});
    m_name = new QLabel(details);
    m_name->setFont(controlTheme::systemFont(13, QFont::DemiBold));
    m_email = new QLabel(details);
    m_email->setFont(controlTheme::systemFont(10));
    for (QLabel *label : {m_name, m_email}) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
    }
    auto *account = new QPushButton(localized("Account settings"), details);
    account->setFlat(true);
    account->setCursor(Qt::PointingHandCursor);
    account->setFont(controlTheme::systemFont(13));
    account->installEventFilter(this);

    connect(account, &QPushButton::clicked, this, [this] {
        if (m_shell) {
            m_shell->openPreferences(Preferences::account);
        }
    });
    m_rows.insert(QStringLiteral("Account settings"), account);
    m_rowOrder.append(QStringLiteral("Account settings"));
    lines->addWidget(m_name);
    lines->addWidget(m_email);
    lines->addWidget(account, 0, Qt::AlignLeft);
    row->addWidget(details, 1, Qt::AlignTop);
    return header;
}

QWidget *SettingsView::makeWorkspaceSection() {
    auto *section = new QWidget(m_content);
    auto *layout = column(section, QMargins(10, 4, 10, 8), 4);
    m_caption = new QLabel(localized("Workspace"), section);
    m_caption->setFont(controlTheme::systemFont(10));
    layout->addWidget(m_caption);
    m_dropdown = new SettingsViewDropdownView(
        Binding<bool>([this] { return m_dropdownIsOpen; }, [this](const bool &open) { setDropdownOpen(open); }),
        localized("Workspace"), m_provider->workspace(), m_items,
        [this](const Organization::Workspace &workspace) { selectWorkspace(workspace); }, section);
    layout->addWidget(m_dropdown);
    return section;
}

QAbstractButton *SettingsView::addRow(QLayout *layout, const QString &key, std::function<void()> action) {
    auto *button = new QPushButton(localized(key), layout->parentWidget());
    ButtonMenuStyle::apply(button);
    connect(button, &QPushButton::clicked, this, std::move(action));
    layout->addWidget(button);
    m_rows.insert(key, button);
    m_rowOrder.append(key);
    return button;
}

QStringList SettingsView::shownRows() const {
    QStringList shown;
    for (const QString &key : m_rowOrder) {
        if (!m_rows.value(key)->isHidden()) {
            shown.append(key);
        }
    }
    return shown;
}

bool SettingsView::isDropdownDisabled() const {
    return !m_provider || !m_provider->reachability().isReachable() || m_items.isEmpty() || isSwitching();
}

bool SettingsView::isSwitching() const {
    return m_provider && WorkspaceSwitch::Progress::of(*m_provider).isSwitching();
}

QList<HourvaneDropdown::Item> SettingsView::makeItems(const QList<Organization> &organizations) {
    QList<HourvaneDropdown::Item> items;
    for (const Organization &organization : organizations) {
        if (!organization.name.isEmpty()) {
            items.append(HourvaneDropdown::Item::group(organization.name));
        }
        for (const Organization::Workspace &workspace : organization.workspaces) {
            const bool active = workspace.status == Organization::Workspace::Status::active;
            std::optional<HourvaneDropdown::LeadingImage> lock;
            if (!active) {
                lock = HourvaneDropdown::LeadingImage{QStringLiteral("lock.fill"), std::nullopt};
            }
            items.append(HourvaneDropdown::Item::row(workspace, lock, workspace.name, active));
        }
    }
    return items;
}

void SettingsView::updateItems(const QList<Organization> &organizations) {
    m_items = makeItems(organizations);
    refresh();
    emit itemsChanged();
}

void SettingsView::refresh() {
    if (!m_provider) {
        return;
    }
    const User &user = m_provider->user();
    m_name->setText(user.name);
    m_email->setText(user.email);
    if (user.profilePicture != m_avatarAddress || !m_avatar->hasPicture()) {
        m_avatarAddress = user.profilePicture;
        m_avatar->load(m_avatarAddress);
    }
    const Workspace &workspace = m_provider->workspace();
    m_rows.value(QStringLiteral("Manage projects"))
        ->setText(stringWithFormat(localized("Manage projects"), {m_provider->projectLabelPlural()}));
    m_rows.value(QStringLiteral("Screenshots"))->setVisible(workspace.settings.screenshotsEnabled);
    m_caption->setText(isSwitching() ? localized("Switching workspace…") : localized("Workspace"));
    m_dropdown->setEnabled(!isDropdownDisabled());
    m_dropdown->setInputs(workspace, m_items);
}

void SettingsView::applyColors() {
    setTextColor(m_name, controlTheme::label());
    setTextColor(m_email, controlTheme::secondaryLabel());
    setTextColor(m_caption, controlTheme::secondaryLabel());
    m_rows.value(QStringLiteral("Account settings"))
        ->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; text-align: left; color: %1; }")
                            .arg(controlTheme::controlAccent().name()));
    for (DividerNSView *line : findChildren<DividerNSView *>()) {
        line->updateColor();
    }
}

void SettingsView::setDropdownOpen(bool open) {
    m_dropdownIsOpen = open;
    // Every row waits until the list closes. The picker itself stays enabled: disabling its field would close
    // the open list, whose rows can still be chosen.
    for (QAbstractButton *row : std::as_const(m_rows)) {
        row->setEnabled(!open);
    }
}

// The link the keyboard moved to is underlined, as a link under the pointer of a web page is; the focus the sheet
// hands it on opening, or a click, marks nothing.
bool SettingsView::eventFilter(QObject *watched, QEvent *event) {
    QAbstractButton *link = m_rows.value(QStringLiteral("Account settings"));
    if (watched == link && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        QFont font = link->font();
        font.setUnderline(
            event->type() == QEvent::FocusIn &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason));
        link->setFont(font);
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsView::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        refreshOrganizations();
    }
}

void SettingsView::refreshOrganizations() {
    if (!m_provider) {
        return;
    }
    updateItems(m_provider->organizations());
    const QPointer<SettingsView> self(this);
    const QPointer<DataProvider> provider(m_provider);
    launch(
        [self, provider]() -> QCoro::Task<> {
            if (!provider) {
                co_return;
            }
            try {
                const QList<Organization> organizations = co_await provider->fetchOrganizations();
                if (self) {
                    self->updateItems(organizations);
                }
            } catch (const std::exception &) {
                // The held list stays.
            }
        },
        m_provider);
}

void SettingsView::openPage(DataProvider::RedirectURL page) {
    launch([provider = QPointer<DataProvider>(m_provider), page] { return openAccountPage(provider, page); },
           m_provider);
}

void SettingsView::open(const std::optional<QUrl> &url) {
    if (!url) {
        return;
    }
    if (QDesktopServices::openUrl(*url)) {
        Logger::log(QStringLiteral("opened url: ") + WorkspaceSwitch::loggableURL(*url), Logger::Level::info);
    }
}

QUrl SettingsView::helpPageURL() {
    return QUrl(QString::fromLatin1(MenuController::helpPageAddress)).resolved(QUrl(QString::fromLatin1(helpPagePath)));
}

void SettingsView::logOut() {
    if (m_dismiss) {
        m_dismiss();
    }
    const QPointer<MainWindowController> shell(m_shell);
    if (!shell) {
        return;
    }
    // The sign-out ends the main screen and this sheet with it: it runs once the click has been handled.
    QMetaObject::invokeMethod(
        shell,
        [shell] {
            shell->confirmLogOut([shell] {
                if (shell) {
                    shell->logOut(nullptr, true, std::nullopt);
                }
            });
        },
        Qt::QueuedConnection);
}

void SettingsView::selectWorkspace(const Organization::Workspace &workspace) {
    if (!workspace.requireSSO) {
        launch(
            [self = QPointer<SettingsView>(this), workspace]() -> QCoro::Task<> {
                if (self) {
                    co_await self->switchWorkspace(workspace);
                }
            },
            m_provider);
        return;
    }
    const QPointer<SettingsView> self(this);
    AlertService::shared().show(
        localized("Switch workspace?"),
        localized("Switching workspaces will log you out. To proceed, you will have to log in again."),
        AlertService::Action{localized("Proceed"),
                             [self, workspace] {
                                 if (!self || !self->m_shell) {
                                     return;
                                 }
                                 self->m_shell->confirmLogOut([self, workspace] {
                                     if (self) {
                                         launch([self, workspace] { return self->relogin(workspace); },
                                                self->m_provider);
                                     }
                                 });
                             }},
        AlertService::Action::cancel());
}

QCoro::Task<> SettingsView::switchWorkspace(Organization::Workspace workspace) {
    const QPointer<SettingsView> self(this);
    const QPointer<DataProvider> provider(m_provider);
    const QPointer<MainWindowController> shell(m_shell);
    if (!provider) {
        co_return;
    }
    // A workspace whose server may not have the session's tokens is refused before anything is done or asked.
    if (!WorkspaceSwitch::admitsHost(workspace, shell)) {
        co_return;
    }
    // One switch at a time: a second choice while one runs is dropped. The hold ends with the switch, or with
    // the question below when it is answered no.
    std::shared_ptr<WorkspaceSwitch::Progress::Hold> hold = WorkspaceSwitch::Progress::begin(*provider);
    if (!hold) {
        co_return;
    }
    // Whatever the old workspace still holds goes to the service before the session leaves it.
    try {
        co_await provider->synchronize();
    } catch (const std::exception &) {
        // What could not be sent is asked about below.
    }
    if (!provider) {
        co_return;
    }
    const auto proceed = [self, provider, shell, workspace, hold] {
        launch([=] { return completeSwitch(self, provider, shell, workspace, hold); }, provider);
    };
    if (shell) {
        shell->confirmLogOut(proceed);
    } else if (!provider->hasUnsynchronizedData()) {
        proceed();
    }
}

QCoro::Task<> SettingsView::relogin(Organization::Workspace workspace) {
    const QPointer<DataProvider> provider(m_provider);
    const QPointer<MainWindowController> shell(m_shell);
    std::shared_ptr<AuthProvider> authProvider;
    try {
        authProvider = co_await AuthProvider::make(workspace.url);
    } catch (const HourvaneError &error) {
        AlertService::shared().show(error);
        co_return;
    } catch (const std::exception &) {
        co_return;
    }
    if (!shell || !provider) {
        co_return;
    }
    const User &user = provider->user();
    const AuthUserInfo info{user.email, user.name, true};
    shell->logOut(nullptr, true,
                  AuthCoordinator::Redirect{AuthCoordinator::SubdomainNavItem(authProvider, info, workspace)});
}

} // namespace hv
