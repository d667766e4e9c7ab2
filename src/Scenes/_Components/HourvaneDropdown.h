#pragma once

#include "Scenes/_Components/HourvaneDropdownDelegates.h"
#include "Scenes/_Components/HourvaneDropdownTypes.h"
#include "Scenes/_Components/HourvaneTextInputDelegates.h"
#include "Scenes/_Components/WeakDelegate.h"

#include "ExtensionsAndHelpers/TaskTimer.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

namespace hv {

class HourvaneDropdownPopover;

// The dropdown under a text input: a frameless window anchored under the input that holds the list. It listens
// to the input's editing and key events (it is the input's hourvaneDelegate), decides when the list opens and
// closes, turns pauses in typing into search requests and reports everything to its owner. The input keeps the
// keyboard while the list is open, unless the configuration has no typed input, in which case the list takes it.
class HourvaneDropdown : public QObject,
                         public HourvaneDropdownTypes,
                         public HourvaneTextFieldDelegate,
                         public HourvaneTextViewDelegate,
                         public HourvaneDropdownViewControllerDelegate {
    Q_OBJECT
public:
    using Item = HourvaneDropdownTypes::Item;
    using RowConfig = HourvaneDropdownTypes::RowConfig;
    using ViewController = HourvaneDropdownTypes::ViewController;

    static constexpr TimeInterval searchDebounceInterval = 0.3;
    static constexpr TimeInterval closeCheckDelay = 0.2;

    explicit HourvaneDropdown(Config config = Config(), QObject *parent = nullptr);
    ~HourvaneDropdown() override;

    HourvaneDropdownDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(HourvaneDropdownDelegate *delegate) { m_delegate.set(delegate); }
    // The input the dropdown serves: a QLineEdit or a QPlainTextEdit.
    QWidget *view() const { return m_view; }
    void setView(QWidget *view);
    // The view under which the list is placed and whose width it takes; the input when none.
    QWidget *positioningRect() const { return m_positioningRect; }
    void setPositioningRect(QWidget *view) { m_positioningRect = view; }

    const Config &config() const { return m_config; }
    // The list and its window are made when first asked for: most inputs are never opened in a session.
    ViewController *controller() const;
    bool isShown() const;
    qsizetype itemCount() const;
    // The window that holds the list.
    QWidget *popover() const;
    bool isOpening() const { return m_isOpening; }
    bool isSelecting() const { return m_isSelecting; }

    void open();
    void close();
    void toggle();

    // Whether a close may happen now: never while the primary mouse button is held.
    bool popoverShouldClose() const;

    // The input's events.
    void textFieldTextDidChange(QLineEdit *field) override;
    void textFieldDidBecomeFirstResponder(QLineEdit *field) override;
    void textFieldDidEndEditing(QLineEdit *field) override;
    void textFieldDidPressDownArrow(QLineEdit *field) override;
    void textFieldDidPressUpArrow(QLineEdit *field) override;
    void textFieldDidPressEnter(QLineEdit *field) override;
    void textFieldDidPressEscape(QLineEdit *field) override;
    void textViewTextDidChange(HourvaneBaseTextView *textView) override;
    void textViewDidBecomeFirstResponder(HourvaneBaseTextView *textView) override;
    void textViewDidEndEditing(HourvaneBaseTextView *textView) override;
    void textViewDidPressUpArrow(HourvaneBaseTextView *textView) override;
    void textViewDidPressDownArrow(HourvaneBaseTextView *textView) override;
    void textViewDidPressEnter(HourvaneBaseTextView *textView) override;
    void textViewDidPressEscape(HourvaneBaseTextView *textView) override;

    // The list's reports.
    void dropdownViewControllerDidAppear(ViewController *controller) override;
    void dropdownViewControllerDidDisappear(ViewController *controller) override;
    void dropdownViewControllerDidCancel(ViewController *controller) override;
    void dropdownViewControllerDidChooseAddProposal(ViewController *controller) override;
    bool dropdownViewControllerIsSelected(ViewController *controller, const RowConfig &row) override;
    void dropdownViewControllerDidSelect(ViewController *controller,
                                         const std::shared_ptr<const RowConfig> &row) override;
    void dropdownViewControllerDidReachEnd(ViewController *controller) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class HourvaneDropdownPopover;

    void textDidChange();
    void editingBegan();
    void editingEnded();
    void downArrow();
    void upArrow();
    void enter();
    void placeKeyboardInAnchor();
    void finishOpening();
    void popoverDidShow();
    void popoverDidClose();
    void placePopover();
    void build();

    const Config m_config;
    ViewController *m_controller = nullptr;
    HourvaneDropdownPopover *m_popover = nullptr;
    bool m_isOpening = false;
    bool m_isSelecting = false;
    std::optional<TaskHandle> m_searchDebounce;
    WeakDelegate<HourvaneDropdownDelegate> m_delegate;
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_positioningRect;
    bool m_primaryButtonDown = false;
    bool m_destroying = false;
    bool m_closeWhenReleased = false;
};

} // namespace hv
