#pragma once

#include "Scenes/Auth/Screens/AuthStore.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace hv {

class AuthButton;
class AuthScreenWrapperView;
class AuthTextField;
class DevConfigView;
class NetworkManager;
class ScreenTasks;

// The first screen of the sign-in window, for signing up and logging in alike: the Google, Microsoft and Apple
// sign-ins and the first step of the e-mail sign-in, which asks the service to send a code. It boots the
// configured front end when it first appears, and five clicks on its logo open the developer's switch to
// another front end, from which "Back to cloud version?" returns.
class AuthView : public QWidget {
    Q_OBJECT
public:
    using Provider = AuthStore::Provider;
    using OnSuccess = std::function<void(AuthResponse, Provider)>;
    using OnPasswordless = std::function<void(QString email, Provider)>;

    // Without a provider, one for the configured front end, not booted yet.
    AuthView(QString email, Provider provider, std::optional<QString> subtitle, OnSuccess onSuccess,
             OnPasswordless onPasswordless, QWidget *parent = nullptr);
    ~AuthView() override;

    // The error under the e-mail field for a text: none while it is empty or an address.
    static std::optional<QString> emailError(const QString &email);

    AuthStore &store() const { return *m_store; }

    // Each starts a task of the screen's store and returns at once.
    void useServer(const QString &frontendURL);
    void applyDeveloperEnvironment(std::shared_ptr<NetworkManager> networkManager);
    void continueWithEmail();
    void signInWithGoogle();
    void signInWithMicrosoft();
    void signInWithApple();
    void toggleDevConfigView();

    bool isSignup() const { return m_isSignup; }
    const Provider &provider() const { return m_store->provider(); }
    bool hasAuthManager() const { return m_store->hasAuthManager(); }
    const std::optional<QString> &subtitle() const { return m_store->subtitle(); }
    AuthScreenWrapperView *wrapper() const { return m_wrapper; }
    AuthTextField *emailField() const { return m_email; }
    AuthButton *continueButton() const { return m_continue; }
    QPushButton *googleButton() const { return m_google; }
    QPushButton *microsoftButton() const { return m_microsoft; }
    QPushButton *appleButton() const { return m_apple; }
    QLabel *footerQuestion() const { return m_footerQuestion; }
    AuthButton *footerLink() const { return m_footerLink; }
    // The developer's sheet while it is open.
    QDialog *devConfigSheet() const { return m_devConfigSheet; }
    DevConfigView *devConfigView() const;
    ScreenTasks *tasks() const { return m_tasks; }

private:
    QWidget *makeContent();
    void rebuildFrame();
    void updateMode();
    void emailChanged();

    bool m_isSignup = true;
    AuthStore *m_store;

    QWidget *m_content = nullptr;
    AuthScreenWrapperView *m_wrapper = nullptr;
    AuthTextField *m_email = nullptr;
    AuthButton *m_continue = nullptr;
    QPushButton *m_google = nullptr;
    QPushButton *m_microsoft = nullptr;
    QPushButton *m_apple = nullptr;
    QLabel *m_footerQuestion = nullptr;
    AuthButton *m_footerLink = nullptr;
    QPointer<QDialog> m_devConfigSheet;
    ScreenTasks *m_tasks = nullptr;
};

} // namespace hv
