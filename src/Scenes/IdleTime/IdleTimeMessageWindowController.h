#pragma once

#include "Models/TimeEntry.h"
#include "Scenes/_Components/BaseNSViews.h"
#include "Services/IdleTimeManager.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace hv {

class DataProvider;
class IdleTimeView;

// The idle prompt's window: titled, without close, minimise or maximise buttons, moved by dragging its
// background. It refuses every close (the window manager's close key too) but the dismissal, which only one of
// the prompt's answers asks for.
class IdleTimeWindow final : public QWidget {
    Q_OBJECT
public:
    explicit IdleTimeWindow(QWidget *parent = nullptr);

    // Raises the window; it takes the keyboard only where the program has it already, and leaves it with another
    // program the user is typing in.
    void showInFront();
    // Closes the window for good.
    void dismiss();
    bool isDismissed() const { return m_dismissed; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_dismissed = false;
};

// Owns the idle prompt's window and the prompt in it. The idle manager makes it through create(), keeps it while
// the prompt is on screen and brings it to the front; the prompt's dismissal closes the window and tells the
// manager, which then lets the controller go. Main thread only.
class IdleTimeMessageWindowController final : public IdleTimePrompt {
    Q_OBJECT
public:
    static constexpr QSize contentSize{382, 484};

    // The window built, not yet shown.
    static IdleTimeMessageWindowController *create(DataProvider &provider, const TimeEntry &timeEntry,
                                                   const QDateTime &idleStartDate, double idleDuration);
    ~IdleTimeMessageWindowController() override;

    void showInFront() override;
    bool isAnswering() const override;

    IdleTimeWindow *window() const { return m_window.get(); }
    IdleTimeView *view() const { return m_view; }

private:
    IdleTimeMessageWindowController(std::unique_ptr<IdleTimeWindow> window, IdleTimeView *view);

    std::unique_ptr<IdleTimeWindow> m_window;
    IdleTimeView *m_view;
    // The window follows the application's theme.
    BaseNSWindowController m_base;
};

} // namespace hv
