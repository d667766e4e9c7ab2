#pragma once

#include "Scenes/_Components/WindowFrame.h"

#include <QMainWindow>

namespace hv {

// The application's one main window. It is created hidden, centred on its screen once it first shows, and its
// close button hides the application instead of closing it: the session, the sheet and a running timer go on,
// and showing the application again shows the same window.
class MainWindow final : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int minimumWidth = 400;
    static constexpr int minimumHeight = 500;

    explicit MainWindow(QWidget *parent = nullptr);

    // The close, minimise and maximise buttons of the title bar.
    static constexpr Qt::WindowFlags titleBarButtons =
        Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_centred = false;
};

// Sets or clears window flags; a shown window stays shown where it is.
void setWindowFlags(QWidget *window, Qt::WindowFlags flags, bool on);
// The application's windows as one: hidden together and shown together, as the desktop's notion of an
// application being hidden.
namespace applicationWindows {

// Shows the window, restored when it is minimised, above the others and with the focus.
void bringToFront(QWidget *window);
// Puts the window in the middle of the screen it is on.
void centreOnScreen(QWidget *window);
// Hides every shown top-level window and remembers them.
void hide();
// Shows the windows that hide() took away and the main window, brings the main window to the front and gives it
// the focus; a minimised main window is restored.
void activate(QWidget *mainWindow);
// The application counts as hidden while its main window is not on screen.
bool isHidden(const QWidget *mainWindow);

} // namespace applicationWindows

} // namespace hv
