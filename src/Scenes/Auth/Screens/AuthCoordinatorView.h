#pragma once

#include "Scenes/Auth/AuthCoordinator.h"

#include <QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <array>
#include <functional>

class QStackedLayout;

namespace hv {

class AuthTwoFactorView;
class AuthView;
class ScreenTasks;

// The root of the sign-in window, shown by the shell in its 400 × 600 frame while nobody is signed in. It
// turns the coordinator's navigation items into screens: the sign-in screen always at the bottom, over it the
// screen of every layered item that is set (picker, sub-domain, create account, organisation, workspace, in
// that order), and the e-mail code as a sheet. The screens report through closures; the root sets or clears
// an item at once, or runs a coordinator operation under its loader and shows its failure.
class AuthCoordinatorView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize frameSize{400, 600};

    explicit AuthCoordinatorView(AuthCoordinator &coordinator, QWidget *parent = nullptr);
    ~AuthCoordinatorView() override;

    // Runs a coordinator operation (or the session start) under the loader; a HourvaneError is shown.
    void perform(std::function<QCoro::Task<>()> action) { m_coordinator.perform(std::move(action)); }

    AuthView *authView() const { return m_authView; }
    // The screen the user sees under the sheet.
    QWidget *topScreen() const;
    // The layered screen of an item, while the item is set.
    enum class Layer { workspacePicker, subdomain, createAccount, createOrganization, createWorkspace };
    QWidget *screen(Layer layer) const { return m_layers[size_t(layer)].screen; }
    QDialog *twoFactorSheet() const { return m_sheet; }
    AuthTwoFactorView *twoFactorView() const;
    ScreenTasks *tasks() const { return m_tasks; }

private:
    struct Shown {
        QPointer<QWidget> screen;
        QUuid id;
    };

    void refreshLayers();
    void refreshSheet();
    void showLayer(Layer layer, std::optional<QUuid> id, const std::function<QWidget *()> &make);
    QWidget *makeWorkspacePicker(const AuthCoordinator::WorkspacePickerNavItem &item);
    QWidget *makeSubdomain(const AuthCoordinator::SubdomainNavItem &item);
    QWidget *makeCreateAccount(const AuthCoordinator::CreateAccountNavItem &item);
    QWidget *makeCreateOrganization(const AuthCoordinator::CreateOrganizationNavItem &item);
    QWidget *makeCreateWorkspace(const AuthCoordinator::CreateWorkspaceNavItem &item);
    void closeSheet();

    AuthCoordinator &m_coordinator;
    AuthView *m_authView;
    QStackedLayout *m_stack;
    std::array<Shown, 5> m_layers{};
    QPointer<QDialog> m_sheet;
    QUuid m_sheetId;
    ScreenTasks *m_tasks;
};

} // namespace hv
