/*
 * Measures and paints a styled text through the shared paragraph functions, so the height promised
 * to the layout comes from the same line breaking as the painting.
 */
#include "Scenes/_Components/StyledTextLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace hv {

StyledTextLabel::StyledTextLabel(QWidget *parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void StyledTextLabel::setText(const StyledText &text) {
    m_text = text;
    // A new text can change the size hints, so the layout is asked again; setColor() only
    // repaints.
    updateGeometry();
    update();
}

void StyledTextLabel::setColor(const QColor &color) {
    m_color = color;
    update();
}

int StyledTextLabel::heightForWidth(int width) const {
    return int(styledParagraphHeight(m_text, font(), width));
}

QSize StyledTextLabel::sizeHint() const {
    // The 8 extra pixels leave slack beyond the measured text before it has to wrap.
    const int width = QFontMetrics(font()).horizontalAdvance(m_text.plainText()) + 8;
    return {width, heightForWidth(width)};
}

QSize StyledTextLabel::minimumSizeHint() const {
    return {std::min(sizeHint().width(), 40), QFontMetrics(font()).height()};
}

void StyledTextLabel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    drawStyledParagraph(painter, rect(), m_text, font(),
                        m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
}

} // namespace hv
