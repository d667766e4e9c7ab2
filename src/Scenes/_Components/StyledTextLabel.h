#pragma once

#include "Scenes/_Components/StyledText.h"

#include <QWidget>

namespace hv {

// A label that shows a styled text as plain text (nothing in it is read as markup), wrapped at word boundaries;
// its height follows its width.
class StyledTextLabel : public QWidget {
    Q_OBJECT
public:
    explicit StyledTextLabel(QWidget *parent = nullptr);

    const StyledText &text() const { return m_text; }
    void setText(const StyledText &text);
    // The colour of the runs without one of their own.
    void setColor(const QColor &color);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StyledText m_text;
    QColor m_color;
};

} // namespace hv
