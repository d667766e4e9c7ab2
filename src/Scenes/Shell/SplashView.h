#pragma once

#include <QWidget>

namespace hv {

// The first screen of every start, until the session restore has chosen between sign-in and the main screen:
// the product logo in the middle.
class SplashView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize logoSize{150, 37};

    explicit SplashView(QWidget *parent = nullptr);

    // Where the logo is drawn.
    QRect logoRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace hv
