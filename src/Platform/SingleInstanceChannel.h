#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace hv {

// The channel through which a second start of the program hands its arguments (a callback address of the
// application's URL scheme, opened by the browser) to the instance that runs. The channel is a local socket in
// a folder of this user's that nobody else may enter: a peer of another user is dropped unheard, and a second
// start writes only to a server of this user whose socket file is this user's.
class SingleInstanceChannel : public QObject {
    Q_OBJECT

public:
    explicit SingleInstanceChannel(QString name, QObject *parent = nullptr);
    ~SingleInstanceChannel() override;

    // The socket of this application for this user (singleInstanceSocket::name, where the login-item helper looks
    // too); nothing when its folder is not privateFolder, and then there is no channel.
    static std::optional<QString> defaultName();
    // Whether the folder, made 0700 when it is missing, is a folder (not a link) of this user that nobody else
    // may read, write or enter.
    static bool privateFolder(const QString &path);

    // Takes the channel for this process; false when another instance holds it.
    bool listen();
    // Hands the arguments to the instance that holds the channel; false when none took them in time, or when
    // the server or its socket file is not this user's.
    static bool forward(const QStringList &arguments, const QString &name, int timeoutMs = 3000);

    // One message: the arguments as a JSON array of texts on one line, and the arguments such a line gives
    // (its texts; other values are skipped), nothing for a line that is not an array.
    static QByteArray message(const QStringList &arguments);
    static std::optional<QStringList> readMessage(const QByteArray &line);

    // What a message may hold at most; a longer one is dropped.
    static constexpr qint64 maximumMessageSize = 64 * 1024;

signals:
    void received(const QStringList &arguments);

private:
    void accept();
    void read(QLocalSocket *socket);

    QString m_name;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace hv
