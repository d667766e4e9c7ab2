#pragma once

#include "Scenes/_Components/View+Extensions.h"

#include <QObject>

class QWidget;

namespace hv {

// Keeps a screen in the application's own theme, which may differ from the desktop's: the screen takes the
// palette of the theme in force when the handler is attached and again at every themeChanged. A change of the
// theme preferences without that notification leaves the screen as it is.
class ThemeHandlerModifier : public QObject {
    Q_OBJECT
public:
    ThemeHandlerModifier(QWidget *view, ColorScheme theme);

    ColorScheme theme() const { return m_theme; }

signals:
    // Told at every themeChanged, also when the scheme stays the same.
    void themeChanged(ColorScheme theme);

private:
    void apply();

    QWidget *m_view;
    ColorScheme m_theme;
};

// Attaches the handler, starting in the theme of this moment.
ThemeHandlerModifier *themeHandler(QWidget *view);

} // namespace hv
