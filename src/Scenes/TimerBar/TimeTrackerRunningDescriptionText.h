#pragma once

#include "Scenes/TimerBar/TimerBarButton.h"

namespace hv {

// The running entry's description in the timer bar: one line that ends with an ellipsis where it does not fit
// and never widens the bar. It is the entry row's tap made a control, so that the keyboard and a reader reach
// the running entry's editor: Tab reaches it, Space or Return opens the editor as a click does, and it wears the
// ring round its text meanwhile. The text is shown as it stands: no mnemonic is taken from it.
class TimeTrackerRunningDescriptionText final : public TimerBarButton {
    Q_OBJECT

public:
    explicit TimeTrackerRunningDescriptionText(std::function<void()> tap, QWidget *parent = nullptr);

    // The description as far as it is shown: a very long one is cut when it is set.
    QString description() const { return m_description; }
    void setDescription(const QString &description);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_description;
};

} // namespace hv
