#pragma once

#include <QProxyStyle>

namespace hv {

// The platform's own style, except that the icons of the buttons that menu bars and tool bars make for what does
// not fit are drawn from the platform's pictures only when first shown. A menu bar makes its button, and asks
// the style for its icon, as it is made: reading that picture loads every image plugin there is, before the
// window can be shown, for a button that appears only when the menus do not fit.
class DeferredIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace hv
