#pragma once

#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace hv {

// What the main window asks of the window manager beyond its flags, kept over every show, since the window manager
// forgets some of it when a window is hidden and Qt rewrites the rest when it shows one:
// - without a taskbar entry, the window is left out of the task bar and the pager (a tool window alone stays in
//   some desktops' task lists);
// - while the window is kept on top of the others, the program's other windows (preferences, console, tracker,
//   prompts) are marked transient for it, so that they stay above it instead of behind it.
class MainWindowHints final : public QObject {
    Q_OBJECT
public:
    static MainWindowHints &shared();

    void setMainWindow(QWidget *window);
    // Without a taskbar entry the window is a tool window that asks to be left out of the task bar and the pager
    // (a tool window alone stays in some task lists), and its main menu goes; a shown window stays shown where it
    // is.
    void setShownInTaskbar(QMainWindow *window, bool shown);
    void setKeptOnTop(bool onTop);
    bool isKeptOnTop() const { return m_keptOnTop; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainWindowHints();
    // A top-level window of the program's own that the window manager stacks as an ordinary one.
    bool isOtherWindow(const QWidget *widget) const;
    void applyTaskbar();
    void applyStacking(QWidget *window);
    void applyStackingToAll();

    QPointer<QWidget> m_main;
    bool m_shownInTaskbar = true;
    bool m_keptOnTop = false;
    bool m_taskbarAskedSinceShow = true;
};

} // namespace hv
