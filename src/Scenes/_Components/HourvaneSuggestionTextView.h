#pragma once

#include "Scenes/_Components/HourvaneBaseTextView.h"
#include "Scenes/_Components/HourvaneDropdown.h"

#include <QWidget>

#include <memory>
#include <optional>

class QFrame;

namespace hv {

class HourvaneSuggestionTextView;

// The reports of the suggestion text view to its owner. Implementers are QObjects, held weakly; every
// requirement is implemented, as a no-op where the owner does not care.
class HourvaneSuggestionTextViewDelegate {
public:
    virtual ~HourvaneSuggestionTextViewDelegate() = default;
    virtual void suggestionTextViewTextDidChange(HourvaneSuggestionTextView *view) = 0;
    virtual void suggestionTextViewDidRequestSearch(HourvaneSuggestionTextView *view) = 0;
    virtual void suggestionTextViewDidBeginEditing(HourvaneSuggestionTextView *view) = 0;
    virtual void suggestionTextViewDidEndEditing(HourvaneSuggestionTextView *view) = 0;
    virtual void suggestionTextViewDidShowDropdown(HourvaneSuggestionTextView *view) = 0;
    virtual void suggestionTextViewDidCloseDropdown(HourvaneSuggestionTextView *view) = 0;
    virtual void suggestionTextViewDidSelect(HourvaneSuggestionTextView *view,
                                             const std::shared_ptr<const HourvaneDropdown::RowConfig> &row) = 0;
};

// The multi-line text input with a list of suggestions under it: a rounded, filled box with its own border (a
// wide accent ring while it is being edited), a placeholder with an optional red required marker, and the theme
// applied again on every themeChanged. It knows nothing of what it suggests: the owner fills the list.
class HourvaneSuggestionTextView : public QWidget, public HourvaneDropdownDelegate {
    Q_OBJECT
public:
    // The room around the box where the focus ring is drawn.
    static constexpr int ringMargin = 4;

    explicit HourvaneSuggestionTextView(QWidget *parent = nullptr);
    ~HourvaneSuggestionTextView() override;

    QFrame *backgroundView() const { return m_backgroundView; }
    HourvaneBaseTextView *textView() const { return m_textView; }
    // The scrolling view of the text, under which the list is placed.
    QWidget *scrollView() const;
    HourvaneDropdown *dropdown() const { return m_dropdown.get(); }
    HourvaneSuggestionTextViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(HourvaneSuggestionTextViewDelegate *delegate) { m_delegate.set(delegate); }

    QString text() const;
    void setText(const QString &text);
    const std::optional<QString> &placeholder() const { return m_placeholder; }
    void setPlaceholder(const std::optional<QString> &placeholder);
    bool isRequired() const { return m_isRequired; }
    void setRequired(bool required);
    bool isFocused() const { return m_isFocused; }
    bool isFirstResponder() const;

    void setEnabled(bool enabled);
    void setItems(const QList<HourvaneDropdown::Item> &items, bool selectFirst);
    void reloadData();
    void focus();

    QSize sizeHint() const override;

    void dropdownTextDidChange(HourvaneDropdown *dropdown) override;
    void dropdownDidRequestSearch(HourvaneDropdown *dropdown) override;
    void dropdownDidBeginEditing(HourvaneDropdown *dropdown) override;
    void dropdownDidEndEditing(HourvaneDropdown *dropdown) override;
    void dropdownDidShow(HourvaneDropdown *dropdown) override;
    void dropdownDidClose(HourvaneDropdown *dropdown) override;
    void dropdownDidChooseAddProposal(HourvaneDropdown *) override {}
    bool dropdownIsSelected(HourvaneDropdown *, const RowConfig &) override { return false; }
    void dropdownDidSelect(HourvaneDropdown *dropdown, const std::shared_ptr<const RowConfig> &row) override;
    void dropdownDidReachEnd(HourvaneDropdown *) override {}

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTheme();
    void updatePlaceholder();
    void setFocused(bool focused);
    QColor backgroundColor() const;
    QColor borderColor() const;

    QFrame *m_backgroundView = nullptr;
    HourvaneBaseTextView *m_textView = nullptr;
    std::unique_ptr<HourvaneDropdown> m_dropdown;
    bool m_isFocused = false;
    std::optional<QString> m_placeholder;
    WeakDelegate<HourvaneSuggestionTextViewDelegate> m_delegate;
    bool m_isRequired = false;
};

} // namespace hv
