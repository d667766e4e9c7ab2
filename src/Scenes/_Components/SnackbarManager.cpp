/*
 * Runs a queue of messages that are shown one at a time. enqueue() stores an item, present() makes
 * it current and starts its timer, and dismiss() removes it and presents the next one after a
 * pause. m_current is cleared when the slide-out begins, but m_isPresenting holds until the pause
 * ends, so an item arriving in between waits in the queue.
 */
#include "Scenes/_Components/SnackbarManager.h"

#include "ExtensionsAndHelpers/TaskTimer.h"

#include <QCoreApplication>
#include <QThread>

namespace hv::Snackbar {

double rawValue(Duration duration) {
    return duration == Duration::short_ ? 2.75 : 5.0;
}

std::optional<Duration> durationFromRaw(double seconds) {
    for (const Duration duration : {Duration::short_, Duration::long_}) {
        // Exact comparison works because 2.75 and 5.0 both have exact binary forms.
        if (rawValue(duration) == seconds) {
            return duration;
        }
    }
    return std::nullopt;
}

Manager::Item::Item(Duration duration, QString message, std::optional<Button> button)
    : id(QUuid::createUuid()), duration(duration), message(std::move(message)), button(std::move(button)) {}

Manager::Manager(Scheduler scheduler, QObject *parent) : QObject(parent), m_scheduler(std::move(scheduler)) {}

void Manager::show(const QString &message, std::optional<Duration> duration) {
    enqueue(Item(duration.value_or(Duration::short_), message));
}

void Manager::show(const QString &message, std::optional<Duration> duration, Button button) {
    enqueue(Item(duration.value_or(Duration::long_), message, std::move(button)));
}

void Manager::dismissAll() {
    m_items.clear();
    if (m_current) {
        dismiss(*m_current);
    }
}

void Manager::enqueue(const Item &item) {
    m_items.append(item);
    if (!m_current) {
        present(item);
    }
}

void Manager::present(const Item &item) {
    if (m_isPresenting) {
        return; // shown when the one leaving has gone
    }
    m_isPresenting = true;
    setCurrent(item);
    // Never cancelled: once the item is gone, dismiss() ignores it.
    after(rawValue(item.duration), [this, item] { dismiss(item); });
}

void Manager::dismiss(const Item &item) {
    // The timer of a message tapped away at 1 s still fires at 2.75 s, when another may be
    // current; comparing ids keeps it from cutting that one short.
    if (!m_current || m_current->id != item.id) {
        return;
    }
    // The item may refer into m_current, as it does from dismissAll(), so its id is used before
    // setCurrent() destroys it.
    m_items.removeIf([&](const Item &queued) { return queued.id == item.id; });
    setCurrent(std::nullopt);
    // A short message shown at 0 s leaves at 2.75 s, and the next appears at about 3.05 s.
    after(transition, [this] {
        m_isPresenting = false;
        if (!m_items.isEmpty()) {
            present(m_items.first());
        }
    });
}

void Manager::setCurrent(std::optional<Item> item) {
    m_current = std::move(item);
    emit currentChanged();
}

void Manager::after(TimeInterval seconds, std::function<void()> action) {
    // The queue has no lock, so its steps belong on the application's main thread; Q_ASSERT checks
    // this in debug builds.
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    if (m_scheduler) {
        m_scheduler(seconds, std::move(action));
    } else {
        timer(seconds, false, std::move(action), this);
    }
}

Manager &manager() {
    static Manager *shared = new Manager();
    return *shared;
}

void show(const QString &message, std::optional<Duration> duration) {
    manager().show(message, duration);
}

void show(const QString &message, std::optional<Duration> duration, Button button) {
    manager().show(message, duration, std::move(button));
}

void dismissAll() {
    manager().dismissAll();
}

} // namespace hv::Snackbar
