#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QAbstractButton;
class QFont;
class QPainter;
class QRect;

namespace hv {

// The icon and title of a provider's button side by side, 15 points apart, the icon in a 14-point square
// whatever its own size; the pair is centred in the rectangle it is given.
struct ThirdPartyLabelStyle {
    static constexpr int iconSide = 14;
    static constexpr int spacing = 15;

    static QSize size(const QFont &font, const QString &title);
    static void paint(QPainter &painter, const QRect &rect, const QIcon &icon, const QString &title);
};

// The button that starts sign-in with an outside account: full width, white, black semibold text, a thin black
// border and rounded corners, the same in the light and the dark theme; pressed, its label fades to half. While the
// keyboard is on it, it wears the accent ring of the other buttons.
class ThirdPartyButtonStyle : public QObject {
    Q_OBJECT
public:
    static constexpr qreal padding = 9.5;

    static ThirdPartyButtonStyle *apply(QAbstractButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ThirdPartyButtonStyle(QAbstractButton *button);
    void paint();

    QAbstractButton *m_button;
};

} // namespace hv
