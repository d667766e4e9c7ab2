#pragma once

#include <QPushButton>

namespace hv {

// The last row of the list while more pages may exist: an underlined "Load more" that asks for the next page,
// reading "Loading..." and ignoring presses while a page loads. Guarding against a second load is the caller's.
class TimeTrackerLoadMoreCell : public QPushButton {
    Q_OBJECT
public:
    explicit TimeTrackerLoadMoreCell(bool isLoading = false, QWidget *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    void setLoading(bool loading);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isLoading = false;
};

} // namespace hv
