#pragma once

#include <QPushButton>

namespace hv {

// The buttons of the sign-in screens: prominent (accent face, white title), bordered (field face, hairline
// border) or plain (the title alone, in the accent colour). Prominent and bordered ones stretch to the full
// width with 10 points around the title; a disabled one is drawn at half strength. The one the keyboard is on wears
// the accent ring.
class AuthButton : public QPushButton {
    Q_OBJECT
public:
    enum class Style { prominent, bordered, plain };
    static constexpr int padding = 10;
    // Between an icon, when the button has one, and the title.
    static constexpr int iconSpacing = 8;

    AuthButton(const QString &title, Style style, QWidget *parent = nullptr);

    Style style() const { return m_style; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
};

} // namespace hv
