#pragma once

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

namespace hv {

// One tool of the list header: a white icon in a 24-point square, fully opaque while the pointer is over it and
// half otherwise, that can turn once a second and carry a badge dot at its top-trailing corner. Without an action
// it is an indicator: no button, no hover, always half opaque. The title is its tool tip.
class TimeTrackerHeaderButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int side = 24;

    // The title is a localisation key.
    TimeTrackerHeaderButton(const QString &title, const QString &image, bool badge = false, bool isRotating = false,
                            std::function<void()> action = {}, QWidget *parent = nullptr);

    bool hasAction() const { return bool(m_action); }
    bool hovering() const { return m_hovering; }
    bool badge() const { return m_badge; }
    void setBadge(bool badge);
    bool isRotating() const { return m_isRotating; }
    void setRotating(bool rotating);
    // The icon's angle now, in degrees.
    qreal angle() const { return m_angle; }
    qreal iconOpacity() const { return m_hovering ? 1.0 : 0.5; }

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void followRotation();

    QString m_image;
    bool m_badge;
    bool m_isRotating;
    std::function<void()> m_action;
    bool m_hovering = false;
    qreal m_angle = 0;
    QVariantAnimation *m_rotation = nullptr;
};

} // namespace hv
