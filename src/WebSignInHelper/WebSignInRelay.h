#pragma once

#include "Platform/WebSignInMessages.h"
#include "Platform/WebSignInWindow.h"

#include <QCborMap>
#include <QList>
#include <QObject>
#include <QSocketNotifier>

#include <map>
#include <memory>

namespace hv {

class WebEngineSignInWindow;

// The helper's side of the channel to the program: it makes, shows and lets go the web engine's sign-in windows
// as the program's messages say, and reports what the user and the pages do. A navigation waits for the
// program's decision, as a web view waits for its own policy: the web engine asks synchronously.
class WebSignInRelay final : public QObject {
    Q_OBJECT

public:
    // Reads the program's messages from the input descriptor and writes its own to the output descriptor.
    WebSignInRelay(int input, int output, QObject *parent = nullptr);
    ~WebSignInRelay() override;

signals:
    // The program closed the channel, or it broke: the helper has no more to do.
    void ended();

private:
    void readAvailable();
    // Reads what the input holds without waiting; false once it has ended.
    bool readSome();
    void handleQueued();
    void handle(const QCborMap &message);
    void write(const QCborMap &message);
    void end();
    WebSignInWindow::Policy decide(qint64 window, const WebSignInWindow::Navigation &navigation);

    const int m_input;
    const int m_output;
    QSocketNotifier m_notifier;
    webSignIn::MessageReader m_reader;
    // Messages read while a navigation waited for its decision, to be handled in their order after it.
    QList<QCborMap> m_queued;
    std::map<qint64, std::unique_ptr<WebEngineSignInWindow>> m_windows;
    qint64 m_lastRequest = 0;
    bool m_ended = false;
};

} // namespace hv
