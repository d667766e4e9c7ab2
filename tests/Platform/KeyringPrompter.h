#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

#include <optional>

namespace hv::test {

// The desktop's unlock prompt as the keyring daemon reaches it on the bus. It takes the daemon's requests and
// shows nothing: a prompt stays open until the test answers it as the user would, with a password or by
// closing the dialog.
class KeyringPrompter : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.keyring.internal.Prompter")
public:
    int begun = 0;
    int shown = 0; // password prompts the daemon asked for
    int done = 0;

    // The user types the password and confirms.
    void answer(const QByteArray &password);
    // The user closes the dialog without an answer.
    void dismiss();

public slots:
    Q_SCRIPTABLE void BeginPrompting(const QDBusObjectPath &callback);
    Q_SCRIPTABLE void PerformPrompt(const QDBusObjectPath &callback, const QString &type, const QVariantMap &properties,
                                    const QString &exchange);
    Q_SCRIPTABLE void StopPrompting(const QDBusObjectPath &callback);

private:
    void callBack(const QString &method, const QVariantList &arguments);

    QDBusConnection m_bus{QString()};
    QString m_caller;
    QDBusObjectPath m_callback;
    QByteArray m_daemonExchange;
};

// The prompter's half of the daemon's password hand-over: the text that carries the password, encrypted for the
// daemon whose own text (its public key) is given. Nothing when that text holds no usable key.
std::optional<QByteArray> passwordExchange(const QByteArray &daemonExchange, const QByteArray &password);

} // namespace hv::test
