#pragma once

#include "Scenes/_Components/SnackbarManager.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace hv {

// One message: its title, wrapped, and the optional underlined button at the trailing edge, on a rounded
// surface of the colour scheme opposite to the window's (dark over a light window, light over a dark one).
// A click anywhere dismisses it; the button runs its action first. After the first of these the view takes no
// more input, so an action runs once even while the view slides out. Tab reaches the button, which Space and Return
// click, and the surface draws the accent ring round it while the keyboard is on it.
class SnackbarView : public QWidget {
    Q_OBJECT
public:
    SnackbarView(const QString &title, std::optional<Snackbar::Button> button, std::function<void()> onDismiss,
                 QWidget *parent = nullptr);

    QPushButton *button() const { return m_button; }
    // Whether the surface is drawn dark: the window it stands on is light.
    bool drawsDark() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();
    void applyColors();

    QLabel *m_title = nullptr;
    QPushButton *m_button = nullptr;
    std::optional<Snackbar::Button> m_buttonConfig;
    std::function<void()> m_onDismiss;
    bool m_finished = false;
};

} // namespace hv
