#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

class QVariantAnimation;

namespace hv {

// The busy indicator: the spinner image in a square 20 points larger than the image, centred on a half-transparent
// cover of the theme's background, turning once every 3 seconds while it animates; hidden while it does not.
// The image and the cover are those of the theme at set-up. Whoever places the view gives it its size; the square
// stays in its middle.
class HourvaneLoaderView : public QWidget {
    Q_OBJECT
public:
    explicit HourvaneLoaderView(QWidget *parent = nullptr);

    // The side of the image in points (40 unless changed); the square is 20 points larger.
    qreal size() const { return m_size; }
    void setSize(qreal size);
    QSize containerSize() const;
    QSize imageSize() const;

    // Shows the view and starts the turning from the top; a second start begins the turn again.
    void startAnimating();
    // Hides the view and stops the turning.
    void stopAnimating();
    bool isAnimating() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_size = 40;
    QColor m_background;
    QIcon m_image;
    QVariantAnimation *m_rotation = nullptr;
};

} // namespace hv
