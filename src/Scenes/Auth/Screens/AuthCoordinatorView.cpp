/*
 * Keeps the screens of the sign-in window in step with the coordinator's navigation items. A
 * change of a layered item leads to refreshLayers, which builds or drops screens by item id and
 * brings the topmost to the front; a change of the two-factor item leads to refreshSheet, which
 * does the same for the dialog. The screens' closures do not touch the stack themselves: they set
 * or clear items, or start coordinator operations through perform, and the change signals bring
 * the result back here.
 */
#include "Scenes/Auth/Screens/AuthCoordinatorView.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Auth/Screens/AuthCreateAccountView.h"
#include "Scenes/Auth/Screens/AuthCreateOrganizationView.h"
#include "Scenes/Auth/Screens/AuthCreateWorkspaceView.h"
#include "Scenes/Auth/Screens/AuthSubdomainView.h"
#include "Scenes/Auth/Screens/AuthTwoFactorView.h"
#include "Scenes/Auth/Screens/AuthView.h"
#include "Scenes/Auth/Screens/AuthWorkspacePickerView.h"
#include "Scenes/Auth/Screens/ScreenParts.h"
#include "Scenes/Auth/Screens/ScreenTasks.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/OnFirstAppearModifier.h"
#include "Scenes/_Components/View+Extensions.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace hv {

namespace {

// The name a create screen starts with: the user's, else the one the exchange proposes.
QString defaultName(const AuthUserInfo &info, const AuthResponse::Exchange &exchange) {
    // Only an absent name falls through to the next source; one that is set but empty is kept.
    return info.name.value_or(exchange.defaultUsername.value_or(QString()));
}

// Reduces an item to what showLayer compares: its id, or nullopt when the layer should be empty.
template <typename Item> std::optional<QUuid> idOf(const std::optional<Item> &item) {
    return item ? std::optional<QUuid>(item->id) : std::nullopt;
}

// A step that comes up takes the keyboard on its first text field, in the order Tab walks, so that typing starts
// at once; a step without one (the workspace picker) places the keyboard itself.
void focusFirstField(QWidget *screen) {
    QWidget *focused = QApplication::focusWidget();
    // A line edit of this screen that already has the keyboard is left alone: the call comes from
    // a queued timer, and the user may have picked a field in the meantime.
    if (!screen || !screen->isVisible() || (qobject_cast<QLineEdit *>(focused) && screen->isAncestorOf(focused))) {
        return;
    }
    if (QWidget *field =
            firstTabStop(screen, [](const QWidget *widget) { return qobject_cast<const QLineEdit *>(widget); })) {
        field->setFocus(Qt::TabFocusReason);
    }
}

} // namespace

AuthCoordinatorView::AuthCoordinatorView(AuthCoordinator &coordinator, QWidget *parent)
    : QWidget(parent), m_coordinator(coordinator) {
    setFixedSize(frameSize);
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_authView = new AuthView(
        QString(), nullptr, std::nullopt,
        [this](AuthResponse response, AuthView::Provider provider) {
            perform([this, response, provider] { return m_coordinator.handle(response, provider); });
        },
        [this](QString email, AuthView::Provider provider) {
            // No response and no workspace go with this item, so the code's answer is later routed
            // through handle() rather than enter().
            m_coordinator.setTwoFactorNavItem(
                AuthCoordinator::TwoFactorNavItem(std::move(provider), std::move(email), std::nullopt, std::nullopt));
        });
    m_stack->addWidget(m_authView);
    m_tasks = new ScreenTasks(this, coordinator.tasks());

    // One slot serves all five signals, because the screen to show depends on every layer together
    // and not just on the one that changed.
    for (const auto signal :
         {&AuthCoordinator::workspacePickerNavItemChanged, &AuthCoordinator::subdomainNavItemChanged,
          &AuthCoordinator::createAccountNavItemChanged, &AuthCoordinator::createOrganizationNavItemChanged,
          &AuthCoordinator::createWorkspaceNavItemChanged}) {
        connect(&coordinator, signal, this, &AuthCoordinatorView::refreshLayers);
    }
    connect(&coordinator, &AuthCoordinator::twoFactorNavItemChanged, this, &AuthCoordinatorView::refreshSheet);
    // The focus waits for the next turn of the event loop, and topScreen() is asked only then, so
    // a layer brought up by the redirect is the one that gets the keyboard.
    onFirstAppear(this, [this] {
        m_coordinator.showRedirectOnFirstAppearance();
        QTimer::singleShot(0, this, [this] { focusFirstField(topScreen()); });
    });
    // Items set before this view was connected get their screens here.
    refreshLayers();
}

AuthCoordinatorView::~AuthCoordinatorView() {
    // The sheet's parent is the window, not this view, so it would not go with the view when that
    // sits inside a larger window. Deleting a null pointer does nothing.
    delete m_sheet;
}

QWidget *AuthCoordinatorView::topScreen() const {
    return m_stack->currentWidget();
}

// Brings one layer in line with its item. The same id keeps the screen and whatever was typed in
// it, a new id replaces the screen, and nullopt empties the layer. make runs only when there is an
// id, which is what lets refreshLayers dereference the items inside its closures.
void AuthCoordinatorView::showLayer(Layer layer, std::optional<QUuid> id, const std::function<QWidget *()> &make) {
    Shown &shown = m_layers[size_t(layer)];
    // An emptied layer keeps its old id, so the id alone does not show that a screen is there.
    if (shown.screen && id == shown.id) {
        return;
    }
    if (shown.screen) {
        m_stack->removeWidget(shown.screen);
        shown.screen->hide();
        // The screen's own cancel closure may be what cleared the item, so the screen must outlive
        // the current call.
        shown.screen->deleteLater();
        shown.screen = nullptr;
    }
    if (id) {
        shown = {make(), *id};
        m_stack->addWidget(shown.screen);
    }
}

void AuthCoordinatorView::refreshLayers() {
    const AuthCoordinator &c = m_coordinator;
    showLayer(Layer::workspacePicker, idOf(c.workspacePickerNavItem()),
              [this] { return makeWorkspacePicker(*m_coordinator.workspacePickerNavItem()); });
    showLayer(Layer::subdomain, idOf(c.subdomainNavItem()),
              [this] { return makeSubdomain(*m_coordinator.subdomainNavItem()); });
    showLayer(Layer::createAccount, idOf(c.createAccountNavItem()),
              [this] { return makeCreateAccount(*m_coordinator.createAccountNavItem()); });
    showLayer(Layer::createOrganization, idOf(c.createOrganizationNavItem()),
              [this] { return makeCreateOrganization(*m_coordinator.createOrganizationNavItem()); });
    showLayer(Layer::createWorkspace, idOf(c.createWorkspaceNavItem()),
              [this] { return makeCreateWorkspace(*m_coordinator.createWorkspaceNavItem()); });
    // The last filled layer wins, in the order of the Layer enum. With the picker and create
    // account both set, create account is on top; clearing it uncovers the same picker again, and
    // with no layer left the sign-in screen returns.
    QWidget *top = m_authView;
    for (const Shown &shown : m_layers) {
        if (shown.screen) {
            top = shown.screen;
        }
    }
    const bool changed = m_stack->currentWidget() != top;
    m_stack->setCurrentWidget(top);
    // Screens added since the cover was made would otherwise be stacked above it.
    m_tasks->cover()->raise();
    if (changed) {
        // With top as the timer's context, the call is dropped if the screen is destroyed first.
        QTimer::singleShot(0, top, [top] { focusFirstField(top); });
    }
}

// As in the other make methods, the closures capture the item by value: the coordinator may clear
// or replace its own while the screen or an operation still needs the data.
QWidget *AuthCoordinatorView::makeWorkspacePicker(const AuthCoordinator::WorkspacePickerNavItem &item) {
    return new AuthWorkspacePickerView(
        item.provider, item.info.email, item.organizations, item.response.token(),
        [this, item](Organization::Workspace workspace) {
            perform([this, item, workspace] {
                return m_coordinator.select(workspace, item.info, item.response, item.provider);
            });
        },
        [this, item](QList<Organization> organizations) {
            perform([this, item, organizations] {
                return m_coordinator.route(organizations, item.info, item.response, item.provider);
            });
        },
        [this] { m_coordinator.setWorkspacePickerNavItem(std::nullopt); });
}

QWidget *AuthCoordinatorView::makeSubdomain(const AuthCoordinator::SubdomainNavItem &item) {
    return new AuthSubdomainView(
        item.provider, item.workspace.name, item.info, item.workspace,
        [this, item](AuthResponse response, Organization::Workspace workspace) {
            // This answer asks for a code instead of granting entry. The workspace and the user's
            // info travel with the item, so that the sheet can enter this same workspace once the
            // code is confirmed.
            if (const auto *verification = std::get_if<AuthResponse::SubdomainVerification>(&response.payload())) {
                m_coordinator.setTwoFactorNavItem(AuthCoordinator::TwoFactorNavItem(
                    item.provider, verification->email, response, std::pair(workspace, item.info)));
                return;
            }
            perform([this, item, response, workspace] {
                return m_coordinator.enter(workspace, item.info, response, item.provider, nullptr);
            });
        },
        [this] { m_coordinator.setSubdomainNavItem(std::nullopt); });
}

QWidget *AuthCoordinatorView::makeCreateAccount(const AuthCoordinator::CreateAccountNavItem &item) {
    return new AuthCreateAccountView(
        item.provider, item.globalProvider, item.info.email, item.workspace, Token::exchange(item.exchange.token),
        defaultName(item.info, item.exchange),
        [this, item](AuthResponse::Access access) {
            perform([this, item, access] {
                return m_coordinator.succeed(
                    {.workspaceId = item.workspace.id, .access = access, .provider = item.provider});
            });
        },
        [this] { m_coordinator.setCreateAccountNavItem(std::nullopt); });
}

QWidget *AuthCoordinatorView::makeCreateOrganization(const AuthCoordinator::CreateOrganizationNavItem &item) {
    return new AuthCreateOrganizationView(
        item.provider, item.info.email, item.exchange.token, item.info.hasAcceptedTerms,
        defaultName(item.info, item.exchange),
        [this, item](AuthResponse::Access access) {
            // The item names no workspace to go to, so the id is left empty, unlike in
            // makeCreateAccount.
            perform([this, item, access] {
                return m_coordinator.succeed(
                    {.workspaceId = std::nullopt, .access = access, .provider = item.provider});
            });
        },
        [this] { m_coordinator.setCreateOrganizationNavItem(std::nullopt); });
}

// The first organisation is passed on separately from the list, so the item must hold at least
// one: first() may not be called on an empty list.
QWidget *AuthCoordinatorView::makeCreateWorkspace(const AuthCoordinator::CreateWorkspaceNavItem &item) {
    return new AuthCreateWorkspaceView(
        item.provider, item.info.email, item.info.hasAcceptedTerms, item.exchange.token, item.organizations,
        item.organizations.first(),
        [this, item](AuthResponse::Access access) {
            perform([this, item, access] {
                return m_coordinator.succeed(
                    {.workspaceId = std::nullopt, .access = access, .provider = item.provider});
            });
        },
        [this] { m_coordinator.setCreateWorkspaceNavItem(std::nullopt); });
}

AuthTwoFactorView *AuthCoordinatorView::twoFactorView() const {
    // The view is looked up among the sheet's children, so there is no second pointer to keep in
    // step with m_sheet.
    return m_sheet ? m_sheet->findChild<AuthTwoFactorView *>() : nullptr;
}

void AuthCoordinatorView::closeSheet() {
    if (!m_sheet) {
        return;
    }
    QDialog *sheet = m_sheet;
    // Forgetting the sheet before hiding it makes a nested call return at the check above.
    m_sheet = nullptr;
    // Closed from inside its own screen's callbacks: it goes once they have returned.
    sheet->disconnect(this);
    // With its finished signal disconnected, this sheet can no longer clear the coordinator's
    // item, which may already belong to a newer sheet.
    sheet->hide();
    sheet->deleteLater();
}

// Makes the dialog match the two-factor item: the same id leaves an open sheet as it is, a new id
// closes it and builds another, and no item just closes it.
void AuthCoordinatorView::refreshSheet() {
    const auto &item = m_coordinator.twoFactorNavItem();
    if (m_sheet && item && item->id == m_sheetId) {
        return;
    }
    closeSheet();
    if (!item) {
        return;
    }
    // A copy, because the closures below still read it after the coordinator's item has been
    // cleared.
    const AuthCoordinator::TwoFactorNavItem shown = *item;
    auto *sheet = new QDialog(window());
    sheet->setWindowModality(Qt::WindowModal);
    // Its heading's words, so that the title bar and a reader name the window.
    sheet->setWindowTitle(localized("Check your email"));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new AuthTwoFactorView(
        shown.provider, shown.email, shown.response,
        [this, shown](AuthResponse response) {
            // Clearing the item first takes the sheet away before the operation starts. The sheet
            // is removed through deleteLater, so this closure and its copy of the item are still
            // there for the next call.
            m_coordinator.setTwoFactorNavItem(std::nullopt);
            perform([this, shown, response] {
                // Only a code asked for by the sub-domain screen carries a workspace, which is
                // then entered directly; one from the sign-in screen goes through the general
                // handling of a response.
                if (shown.workspaceInfo) {
                    return m_coordinator.enter(shown.workspaceInfo->first, shown.workspaceInfo->second, response,
                                               shown.provider, nullptr);
                }
                return m_coordinator.handle(response, shown.provider);
            });
        },
        [this] { m_coordinator.setTwoFactorNavItem(std::nullopt); }, sheet));
    controlTheme::follow(sheet);
    screenParts::returnKeyboardOnClose(sheet);
    // A sheet dismissed by the window's own means ends the step too.
    connect(sheet, &QDialog::finished, this, [this] { m_coordinator.setTwoFactorNavItem(std::nullopt); });
    // Both are recorded before show(), so a refresh arriving from then on recognises the sheet.
    m_sheet = sheet;
    m_sheetId = shown.id;
    sheet->show();
}

} // namespace hv
