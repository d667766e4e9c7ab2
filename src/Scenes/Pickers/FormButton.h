#pragma once

#include <QPushButton>

class QPainter;

namespace hv {

// The push buttons of the forms: bordered (a field-coloured face with a hairline border, text in the label
// colour) or prominent (an accent-coloured face with white text, the text at half opacity while disabled).
class FormButton : public QPushButton {
    Q_OBJECT
public:
    enum class Style { bordered, prominent };
    static constexpr int height = 22;

    FormButton(const QString &title, Style style, QWidget *parent = nullptr);

    Style style() const { return m_style; }
    QSize sizeHint() const override;
    // A button whose label gives way to a spinner drawn over it keeps its face and its width.
    bool isLabelHidden() const { return m_labelHidden; }
    void setLabelHidden(bool hidden);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The accent ring of the button the keyboard is on, over the face just drawn.
    void paintFocusMark(QPainter &painter) const;

private:
    Style m_style;
    bool m_labelHidden = false;
};

} // namespace hv
