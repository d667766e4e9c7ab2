#pragma once

#include <QAbstractButton>

#include <functional>
#include <memory>

class QMenu;

namespace hv {

// The round play button at a row's trailing side: it continues the row's entry. Its image turns to the hover
// artwork while the pointer is over it. The row gives it a slot of frameHeight only: the image, and the area a
// click hits, stand out of that slot above and below.
class TimeTrackerCellContinueButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int imageSide = 22;
    static constexpr int frameHeight = 16;

    explicit TimeTrackerCellContinueButton(std::function<void()> action, QWidget *parent = nullptr);

    bool isHovering() const { return m_isHovering; }
    QSize sizeHint() const override { return {imageSide, imageSide}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_isHovering = false;
};

// The row's "more" button: each press pops up a menu of the row's actions at the pointer. An action that is not
// given is offered disabled, never hidden; "Split" is left out altogether unless showSplit.
class TimeTrackerCellMoreButton : public QAbstractButton {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    static constexpr int side = 16;

    TimeTrackerCellMoreButton(bool showSplit, Action onContinue, Action onDuplicate, Action onSplit, Action onDelete,
                              QWidget *parent = nullptr);

    // The menu a press shows, built afresh with the actions as they are now.
    std::unique_ptr<QMenu> makeMenu() const;
    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What the menu's items run: the actions the row handed over.
    struct Delegate {
        bool showSplit = false;
        Action onContinue;
        Action onDuplicate;
        Action onSplit;
        Action onDelete;
    };
    Delegate m_delegate;
};

} // namespace hv
