#pragma once

#include <QWidget>

namespace hv {

// The box around one input of the sign-in screens: 36 points high, 8 points of side padding, a light fill,
// rounded corners and a faint shadow; with applyFocus its border thickens and takes the accent colour while the
// control inside has the keyboard. Disabled, the whole box is dimmed and loses its shadow.
class AuthControlWrapperView : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxHeight = 36;

    explicit AuthControlWrapperView(QWidget *content, bool applyFocus = false, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    bool focused() const { return m_focused; }
    qreal borderWidth() const { return m_focused ? 2.0 : 0.5; }
    QColor borderColor() const;
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void focusChanged(QWidget *now);

    QWidget *m_content;
    bool m_focused = false;
};

} // namespace hv
