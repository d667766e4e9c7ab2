#pragma once

#include "Scenes/Auth/Screens/DevConfigStore.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;

namespace hv {

class AuthButton;
class AuthTextField;
class GroupBoxRow;
class NetworkManager;
class ScreenTasks;

// The developer's switch of the sign-in to another front end: the typed host, after "https://", is booted,
// and a front end that is no company sub-domain is handed over with its booted client. Outside production
// builds it also holds the "Use short token" switch, kept for the rest of the run.
class DevConfigView : public QWidget {
    Q_OBJECT
public:
    using OnSuccess = DevConfigStore::OnSuccess;
    using NetworkManagerFactory = DevConfigStore::NetworkManagerFactory;

    static constexpr int fixedWidth = 380;
    static constexpr const char *prefix = "https://";

    DevConfigView(OnSuccess onSuccess, std::function<void()> onCancel, QWidget *parent = nullptr);

    // The address the typed text stands for, its host, and whether that host can be a front end.
    static QString address(const QString &input);
    static std::optional<QString> host(const QString &input);
    static bool isValid(const QString &input);

    // Nothing restores the default but another call with an empty factory.
    static void setNetworkManagerFactory(NetworkManagerFactory factory) {
        DevConfigStore::setNetworkManagerFactory(std::move(factory));
    }

    DevConfigStore &store() const { return *m_store; }

    // The Continue action of the button and of Return in the field.
    void continueAction();

    AuthTextField *field() const { return m_field; }
    AuthButton *continueButton() const { return m_continue; }
    AuthButton *backButton() const { return m_back; }
    // Absent in production builds.
    GroupBoxRow *shortTokenRow() const { return m_shortToken; }
    ScreenTasks *tasks() const { return m_tasks; }

private:
    void inputChanged();

    DevConfigStore *m_store;
    std::function<void()> m_onCancel;
    AuthTextField *m_field;
    AuthButton *m_continue;
    AuthButton *m_back;
    GroupBoxRow *m_shortToken = nullptr;
    ScreenTasks *m_tasks;
};

} // namespace hv
