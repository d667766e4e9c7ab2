#pragma once

#include <QWidget>

class QVariantAnimation;

namespace hv {

// The spinner: a ring with a gap that turns once every 3 seconds while it animates; hidden while it does not.
class HourvaneLoaderView : public QWidget {
    Q_OBJECT
public:
    explicit HourvaneLoaderView(QWidget *parent = nullptr);

    qreal size() const { return m_size; }
    void setSize(qreal size);

    // Shows the view and starts the turning from the top.
    void startAnimating();
    // Hides the view and stops the turning.
    void stopAnimating();
    bool isAnimating() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_size = 20;
    QVariantAnimation *m_rotation = nullptr;
};

} // namespace hv
