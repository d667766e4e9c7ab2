#pragma once

#include <QProxyStyle>

namespace hv {

// The platform's own style, except that the icons of the buttons that menu bars and tool bars make for what does
// not fit are drawn from the platform's pictures only when first shown. A menu bar makes its button, and asks
// the style for its icon, as it is made: reading that picture loads every image plugin there is, before the
// window can be shown, for a button that appears only when the menus do not fit. Alt pressed and released alone
// moves the keyboard into the menu bar, as it does in the desktop's other programs, whichever style is beneath.
class DeferredIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

} // namespace hv
