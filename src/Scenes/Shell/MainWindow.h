#pragma once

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
// What the window manager's frame adds to the window's height (its title bar and edges); none for a frameless one.
int decorationHeight(const QWidget *window);
// Gives the window a frame of the given height, title bar included, keeping its top edge; its minimum height
// becomes the given one first, so that neither it nor the window manager refuses a smaller frame.
void setFrameHeight(QWidget *window, int frameHeight, int minimumHeight);

// What compact mode keeps of a window's regular frame to give it back: where the window's content stands and how
// high it is, which does not depend on the decoration the window manager adds, and where the frame's top-left
// corner stands.
struct RegularFrame {
    QRect content;
    QPoint position;
};
RegularFrame regularFrame(const QWidget *window);
// Gives the window the strip's frame: frameHeight high with any decoration, its top-left corner at the place given.
void setStripFrame(QWidget *window, int frameHeight, QPoint position);
// Gives the window its regular frame back: its content where and as high as it was, the minimum height after it.
void restoreRegularFrame(QWidget *window, const RegularFrame &frame, int minimumHeight);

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
