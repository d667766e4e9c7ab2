/*
 * Gives a view the application's palette when attached and again at each theme notification; the
 * handler is a child of the view and goes with it.
 */
#include "Scenes/_Components/ThemeHandlerModifier.h"

#include "ExtensionsAndHelpers/Extensions/View.h"
#include "ExtensionsAndHelpers/NotificationNames.h"
#include "Scenes/_Components/ControlTheme.h"

#include <QWidget>

namespace hv {

ThemeHandlerModifier::ThemeHandlerModifier(QWidget *view, ColorScheme theme)
    : QObject(view), m_view(view), m_theme(theme) {
    apply();
    onReceiveOnMainActor(this, NotificationName::themeChanged, [this](const Notification &) {
        // Stored before the signal, so slots that call theme() see the new scheme.
        m_theme = currentColorScheme();
        apply();
        emit themeChanged(m_theme);
    });
}

void ThemeHandlerModifier::apply() {
    m_view->setPalette(controlTheme::palette());
    m_view->update();
}

ThemeHandlerModifier *themeHandler(QWidget *view) {
    return new ThemeHandlerModifier(view, currentColorScheme());
}

} // namespace hv
