#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace hv {

// The channel through which a second start of the program hands its arguments (a callback address of the
// application's URL scheme, opened by the browser) to the instance that runs. The channel is a local socket in
// the user's runtime folder that only the same user may open; a peer of another user is dropped unheard.
class SingleInstanceChannel : public QObject {
    Q_OBJECT

public:
    explicit SingleInstanceChannel(QString name = defaultName(), QObject *parent = nullptr);
    ~SingleInstanceChannel() override;

    // The socket of this application for this user.
    static QString defaultName();

    // Takes the channel for this process; false when another instance holds it.
    bool listen();
    // Hands the arguments to the instance that holds the channel; false when none took them in time.
    static bool forward(const QStringList &arguments, const QString &name = defaultName(), int timeoutMs = 3000);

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
