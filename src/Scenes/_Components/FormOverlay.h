#pragma once

#include <QPointer>

class QPropertyAnimation;
#include <QWidget>

namespace hv {

// A create form shown as a floating card over a form: while there is a card, the form beneath is disabled and
// dimmed, and the card sits in its middle on the window's background with rounded corners, a hairline outline and
// a soft shadow. The card fades in and out in 0.1 s; the card itself stays enabled.
class FormOverlay : public QWidget {
    Q_OBJECT
public:
    explicit FormOverlay(QWidget *form);

    QWidget *card() const { return m_card; }
    // Shows the card (the overlay takes it), or removes the one shown when given none.
    void setCard(QWidget *card);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();
    // An animation, not yet started, of the overlay's opacity to `to`.
    QPropertyAnimation *fade(qreal to);

    QWidget *m_form;
    QWidget *m_frame = nullptr;
    QPointer<QWidget> m_card;
};

// Attaches the overlay to the form, for the form's lifetime.
FormOverlay *formOverlay(QWidget *form);

} // namespace hv
