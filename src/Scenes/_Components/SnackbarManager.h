#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace hv {

using TimeInterval = double;

// Short, transient messages at the bottom of the main window, one at a time, each for a fixed time, optionally
// with one button ("Undo"). Texts are shown as given: callers localise them first. Main thread only.
namespace Snackbar {

// How long a message stays on screen, in seconds, counted from the start of its slide-in.
enum class Duration {
    short_, // 2.75 s: the default of a message without a button
    long_   // 5.0 s: the default of a message with a button
};
double rawValue(Duration duration);
// Exactly 2.75 or 5.0; any other number is no duration.
std::optional<Duration> durationFromRaw(double seconds);

struct Button {
    QString title;
    std::function<void()> action;
};

// Waits before a step of the queue: calls the action once, on the main thread, that many seconds from now.
using Scheduler = std::function<void(TimeInterval seconds, std::function<void()> action)>;

class Manager : public QObject {
    Q_OBJECT
public:
    // One message; its fresh random id is its identity, so two items with the same text are two items.
    struct Item {
        Item(Duration duration, QString message, std::optional<Button> button = std::nullopt);

        QUuid id;
        Duration duration;
        QString message;
        std::optional<Button> button;
    };

    // The slide-in and slide-out of a message, and the pause between a dismissal and the next message.
    static constexpr TimeInterval transition = 0.3;

    // Without a scheduler the steps wait on the task timer of the main thread.
    explicit Manager(Scheduler scheduler = {}, QObject *parent = nullptr);

    // True from the moment an item starts to show until the end of its slide-out; no other item shows then.
    bool isPresenting() const { return m_isPresenting; }
    // The queue in arrival order; the item on screen stays first until it is dismissed.
    const QList<Item> &items() const { return m_items; }
    // The item on screen, if any.
    const std::optional<Item> &current() const { return m_current; }

    void show(const QString &message, std::optional<Duration> duration = std::nullopt);
    void show(const QString &message, std::optional<Duration> duration, Button button);
    // Empties the queue and dismisses the item on screen.
    void dismissAll();

    void enqueue(const Item &item);
    // Shows the item unless another one is showing or leaving, and schedules its dismissal.
    void present(const Item &item);
    // Dismisses the item when it is the one on screen; a late timer or a second tap does nothing.
    void dismiss(const Item &item);

signals:
    // The item on screen changed (also to none).
    void currentChanged();

private:
    void setCurrent(std::optional<Item> item);
    void after(TimeInterval seconds, std::function<void()> action);

    Scheduler m_scheduler;
    bool m_isPresenting = false;
    QList<Item> m_items;
    std::optional<Item> m_current;
};

// The process's one manager, made on first use and kept until the process ends.
Manager &manager();

void show(const QString &message, std::optional<Duration> duration = std::nullopt);
void show(const QString &message, std::optional<Duration> duration, Button button);
void dismissAll();

} // namespace Snackbar

} // namespace hv
