/*
 * Shows a picture, or initials in its place, and acts as a button when an action is given. Three
 * children fill the widget: the image, the "Edit" band and the focus ring, all of which let the
 * pointer through, so the parent handles hover, press and release itself. Hover and focus changes
 * both end in showMarks(), which alone decides what is visible once the widget is built. Click,
 * key press and accessibility press all run m_onClick.
 */
#include "Scenes/Preferences/Account/AccountProfilePicture.h"

#include "ExtensionsAndHelpers/Extensions/Color.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/AccessibleControls.h"
#include "Scenes/_Components/CachedAsyncImage.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/PressableFrame.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace hv {

namespace {

constexpr qreal cornerRadius = 10;
constexpr qreal initialsSize = 24;
constexpr qreal editSize = 13;
constexpr int editInset = 5;

// Shared by the image, the initials' background and the band, so that their corners coincide.
QPainterPath roundedClip(const QRect &rect) {
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), cornerRadius, cornerRadius);
    return path;
}

// Fitted whole, centred, its proportions kept.
void paintFitted(QPainter &painter, const QRect &rect, const QImage &image) {
    // The clip and hints set below must not leak into the caller's later painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(roundedClip(rect));
    // A 400 by 200 image in the 80 by 80 square becomes 80 by 40, and centring leaves 20 free
    // above and below. Smaller images are enlarged in the same way.
    const QSize fitted = image.size().scaled(rect.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), fitted);
    target.moveCenter(rect.center());
    painter.drawImage(target, image);
    painter.restore();
}

// "Edit" on a band that darkens toward the picture's lower edge.
class EditBand final : public QWidget {
public:
    explicit EditBand(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The font has to be set before fontMetrics() is read, as the band's height follows from
        // it.
        setFont(controlTheme::systemFont(editSize));
        const int height = fontMetrics().height() + 2 * editInset;
        // Placed once, from the parent's size at this moment. With a font height of 16 the band is
        // 16 + 2 * 5 = 26 high and starts at 80 - 26 = 54.
        setGeometry(0, parent->height() - height, parent->width(), height);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The picture's rounded corners, seen from the band.
        painter.setClipPath(roundedClip(parentWidget()->rect()).translated(-pos()));
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        // Black at about half opacity on the lower edge, fading to fully transparent at the top.
        shade.setColorAt(1, QColor(0, 0, 0, 128));
        painter.fillRect(rect(), shade);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, localized("Edit"));
    }
};

// The accent ring round the picture's inner edge, over the image, while the keyboard is on the picture.
class FocusRing final : public QWidget {
public:
    explicit FocusRing(QWidget *parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent->rect());
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        controlTheme::paintFocusRing(painter, rect(), cornerRadius);
    }
};

} // namespace

AccountProfilePicture::AccountProfilePicture(std::optional<QUrl> url, QString name, std::function<void()> onClick,
                                             QWidget *parent)
    : QWidget(parent), m_name(std::move(name)), m_onClick(std::move(onClick)) {
    // Comes before the children are made, since each takes its geometry from this widget's size.
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    // The second painter reads m_name each time it runs, so the initials and their colour follow a
    // later setName().
    m_image = new CachedAsyncImage(
        std::move(url), paintFitted,
        [this](QPainter &painter, const QRect &rect) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(roundedClip(rect), colorHashOf(m_name));
            painter.setPen(Qt::white);
            painter.setFont(controlTheme::systemFont(initialsSize));
            painter.drawText(rect, Qt::AlignCenter, initials(m_name));
            painter.restore();
        },
        this);
    m_image->setGeometry(rect());
    // The picture as a whole takes the pointer.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_editBand = new EditBand(this);
    m_editBand->hide();
    // Created last and therefore stacked above both the image and the band.
    m_focusRing = new FocusRing(this);
    m_focusRing->hide();
    if (m_onClick) {
        // Tab reaches the picture that does something; a click leaves the keyboard where it was.
        setFocusPolicy(Qt::TabFocus);
        accessibility::setPressable(
            this, QAccessible::Button, [] { return localized("Edit profile picture"); },
            [this] {
                if (m_onClick) {
                    m_onClick();
                }
            });
    }
}

void AccountProfilePicture::setUrl(const std::optional<QUrl> &url) {
    m_image->setUrl(url);
}

void AccountProfilePicture::setName(const QString &name) {
    m_name = name;
    // The name is drawn by the image's placeholder painter, so it is the image that needs
    // repainting.
    m_image->update();
}

void AccountProfilePicture::enterEvent(QEnterEvent *event) {
    setHovered(true);
    QWidget::enterEvent(event);
}

void AccountProfilePicture::leaveEvent(QEvent *event) {
    setHovered(false);
    QWidget::leaveEvent(event);
}

void AccountProfilePicture::setHovered(bool hovered) {
    m_hovered = hovered;
    showMarks();
}

// "Edit" tells the keyboard as the pointer what the picture does.
void AccountProfilePicture::showMarks() {
    // Either reason is enough: when the pointer leaves a focused picture, the band stays.
    m_editBand->setVisible(m_hovered || hasFocus());
    m_focusRing->setVisible(hasFocus());
}

void AccountProfilePicture::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    showMarks();
}

void AccountProfilePicture::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    showMarks();
}

void AccountProfilePicture::keyPressEvent(QKeyEvent *event) {
    // Without an action, or for other keys, the event goes on to QWidget, so Tab keeps moving the
    // focus.
    if (m_onClick && isPressKey(event)) {
        event->accept();
        m_onClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AccountProfilePicture::mousePressEvent(QMouseEvent *event) {
    // Only a left press arms the click; a press of another button disarms it.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void AccountProfilePicture::mouseReleaseEvent(QMouseEvent *event) {
    // The flag is cleared whether or not the click counts. Qt delivers the release here even when
    // the pointer has left, so a release at x = 90 falls outside the 80 wide square and does
    // nothing.
    const bool clicked = std::exchange(m_pressed, false) && rect().contains(event->position().toPoint());
    if (clicked && m_onClick) {
        m_onClick();
    }
    event->accept();
}

} // namespace hv
