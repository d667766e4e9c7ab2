#pragma once

#include "Scenes/_Components/BaseNSViews.h"

#include <QColor>

namespace hv {

// A line in the theme's divider colour; whoever places it gives it its thickness and length. The colour is read
// when the view is set up and again at updateColor(), which its owner calls after a change of theme.
class DividerNSView : public BaseNSView {
    Q_OBJECT
public:
    using BaseNSView::BaseNSView;

    virtual QColor color() const;
    void updateColor();
    QColor shownColor() const { return m_color; }

protected:
    void setup() override { updateColor(); }
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

} // namespace hv
