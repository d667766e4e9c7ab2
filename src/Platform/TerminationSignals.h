#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace hv {

// The end of the desktop session, or a kill, arrives as SIGTERM (an interrupt from a terminal as SIGINT): turned
// into a signal on the main loop, so that the application quits as from its menu, with its log written and its
// feed closed, instead of dying with what it had not yet written. One at a time; the signals' earlier handling
// comes back when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received();

private:
    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_previousTerm {};
    struct sigaction m_previousInt {};
};

} // namespace hv
