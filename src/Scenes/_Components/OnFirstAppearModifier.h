#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace hv {

// Runs one action the first time a view is shown and, when given, another at every later showing of the same
// view. A view made anew starts again with its first action.
class OnFirstAppearModifier : public QObject {
    Q_OBJECT
public:
    OnFirstAppearModifier(QWidget *view, std::function<void()> onFirstAppear,
                          std::function<void()> onSubsequentAppear = {});

    bool appeared() const { return m_appeared; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_onFirstAppear;
    std::function<void()> m_onSubsequentAppear;
    bool m_appeared = false;
};

OnFirstAppearModifier *onFirstAppear(QWidget *view, std::function<void()> onFirstAppear,
                                     std::function<void()> onSubsequentAppear = {});

} // namespace hv
