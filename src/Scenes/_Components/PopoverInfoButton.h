#pragma once

#include "Scenes/_Components/InfoPopover.h"

#include <QPointer>
#include <QToolButton>

#include <functional>

namespace hv {

// The small info symbol beside a label: pressed, it opens a popover with its text at its trailing side, and stays
// disabled until the popover closes.
class PopoverInfoButton : public QToolButton {
    Q_OBJECT
public:
    // The text of the key in the application's string table, looked up each time the popover opens.
    static PopoverInfoButton *withKey(const QString &key, QWidget *parent = nullptr);
    // The text as it stands.
    explicit PopoverInfoButton(const QString &text, QWidget *parent = nullptr);
    ~PopoverInfoButton() override;

    bool isShown() const;
    PopoverFrame *popover() const { return m_popover; }

private:
    PopoverInfoButton(std::function<QString()> title, QWidget *parent);
    void open();
    void applyTheme();

    std::function<QString()> m_title;
    QPointer<PopoverFrame> m_popover;
};

} // namespace hv
