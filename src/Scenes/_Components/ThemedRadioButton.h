#pragma once

#include <QRadioButton>

namespace hv {

// A radio button drawn in the application's own colours, light and dark alike: an empty ring on the field colour
// while off, an accent disc with a white dot while on. The desktop style fills the ring with the text field's
// colour and the dot with the text's, which in the dark theme reads the wrong way round.
class ThemedRadioButton : public QRadioButton {
    Q_OBJECT
public:
    static constexpr qreal indicatorSide = 14;

    explicit ThemedRadioButton(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace hv
