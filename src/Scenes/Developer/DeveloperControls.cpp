/*
 * Builds the common controls of the console tabs: an empty bar layout, a search field and a flat
 * tool button. The functions keep no state and do not join the pieces; placing the controls in the
 * bar is left to the caller.
 */
#include "Scenes/Developer/DeveloperControls.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/HourvaneBaseSearchField.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace hv::developerControls {

// The layout has no parent yet, so it belongs to the caller until it is put into a widget or
// another layout.
QHBoxLayout *topBar() {
    auto *bar = new QHBoxLayout();
    bar->setContentsMargins(12, 10, 12, 10);
    bar->setSpacing(8);
    return bar;
}

HourvaneBaseSearchField *searchField(QWidget *parent) {
    auto *field = new HourvaneBaseSearchField(parent);
    field->setPlaceholderText(localized("Search"));
    field->setMinimumWidth(220);
    field->setMaximumWidth(320);
    return field;
}

// The size stays the same when focus comes: padding of 3 and 8 pixels becomes 1 and 6 plus a
// border of 2.
QToolButton *toolButton(const QString &title, const QString &symbolName, QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setText(title);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFont(controlTheme::systemFont(13));
    button->setCursor(Qt::PointingHandCursor);
    // Colours are fixed in the pixmaps and the style text, so a new theme needs both built again.
    // The captures are by value because the lambda may outlive this call. The style's placeholders
    // go by number, not position: %4, the focus ring, stands before %3.
    controlTheme::follow(button, [button, symbolName] {
        QIcon icon;
        icon.addPixmap(controlTheme::symbol(symbolName, controlTheme::label(), 14, button->devicePixelRatioF()),
                       QIcon::Normal);
        // Without a pixmap of its own, the disabled state would get one that QIcon derives from
        // the normal one.
        icon.addPixmap(
            controlTheme::symbol(symbolName, controlTheme::disabledControlText(), 14, button->devicePixelRatioF()),
            QIcon::Disabled);
        button->setIcon(icon);
        // The keyboard's stop wears the accent ring, in the room the padding gave up for it.
        button->setStyleSheet(QStringLiteral("QToolButton { color: %1; padding: 3px 8px; border-radius: 6px; "
                                             "border: none; } QToolButton:hover { background: %2; } "
                                             "QToolButton:focus { border: 2px solid %4; padding: 1px 6px; "
                                             "outline: none; } "
                                             "QToolButton:disabled { color: %3; } "
                                             "QToolButton::menu-indicator { image: none; width: 0; }")
                                  .arg(controlTheme::label().name(QColor::HexArgb),
                                       controlTheme::fieldBackground().name(QColor::HexArgb),
                                       controlTheme::disabledControlText().name(QColor::HexArgb),
                                       controlTheme::focusRingColor().name(QColor::HexArgb)));
    });
    return button;
}

} // namespace hv::developerControls
