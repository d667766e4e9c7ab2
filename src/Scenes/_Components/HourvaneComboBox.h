#pragma once

#include "Scenes/_Components/HourvaneBaseTextField.h"
#include "Scenes/_Components/HourvaneDropdown.h"

#include <QPushButton>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace hv {

class HourvaneComboBox;

// The reports of a combo box to its owner, one for each report of its dropdown. Implementers are QObjects, held
// weakly; every requirement is implemented, as a no-op where the owner does not care.
class HourvaneComboBoxDelegate {
public:
    using RowConfig = HourvaneDropdownTypes::RowConfig;

    virtual ~HourvaneComboBoxDelegate() = default;

    virtual void comboBoxTextDidChange(HourvaneComboBox *comboBox) = 0;
    virtual void comboBoxDidRequestSearch(HourvaneComboBox *comboBox) = 0;
    virtual void comboBoxDidBeginEditing(HourvaneComboBox *comboBox) = 0;
    virtual void comboBoxDidEndEditing(HourvaneComboBox *comboBox) = 0;
    virtual void comboBoxDidShow(HourvaneComboBox *comboBox) = 0;
    virtual void comboBoxDidClose(HourvaneComboBox *comboBox) = 0;
    virtual void comboBoxDidChooseAddProposal(HourvaneComboBox *comboBox) = 0;
    virtual bool comboBoxIsSelected(HourvaneComboBox *comboBox, const RowConfig &row) = 0;
    virtual void comboBoxDidSelect(HourvaneComboBox *comboBox, const std::shared_ptr<const RowConfig> &row) = 0;
    virtual void comboBoxDidReachEnd(HourvaneComboBox *comboBox) = 0;
};

// The field of the combo box: its text keeps clear of the leading icon and of the chevron.
class HourvanePaddedTextField : public HourvaneBaseTextField {
    Q_OBJECT
public:
    static constexpr int bezelPadding = 6;
    static constexpr int trailingInset = 12;
    static constexpr int iconInset = 16;

    explicit HourvanePaddedTextField(QWidget *parent = nullptr);

    bool offsetLeading() const { return m_offsetLeading; }
    void setOffsetLeading(bool offset);
    int leadingInset() const { return m_offsetLeading ? iconInset : 0; }

private:
    bool m_offsetLeading = false;
};

// The chevron: the arrow pointer over it, never the text pointer of the field underneath, and it never takes the
// keyboard.
class HourvaneArrowCursorButton : public QPushButton {
    Q_OBJECT
public:
    explicit HourvaneArrowCursorButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The one-line picker: a field with an optional leading symbol and an optional chevron, which opens a list under
// the field. It holds neither items nor a selection: the owner fills the list and acts on the reports, which come
// through HourvaneComboBoxDelegate with the combo box as sender.
class HourvaneComboBox : public QWidget, public HourvaneDropdownDelegate {
    Q_OBJECT
public:
    struct Config {
        std::optional<QString> leadingIconName;
        bool inputEnabled = false;
        bool showDisclosureButton = true;
        bool shouldOpenDropdownOnTextChange = true;
        bool showSelection = true;
        bool selectOnAppear = true;

        // Typed input with a search, for the pickers that search.
        static Config searchable(std::optional<QString> leadingIconName);
    };

    // The default configuration: the pickers without a search.
    explicit HourvaneComboBox(QWidget *parent = nullptr);
    explicit HourvaneComboBox(Config config, QWidget *parent = nullptr);
    ~HourvaneComboBox() override;

    const Config &config() const { return m_config; }
    HourvaneDropdown *dropdown() const { return m_dropdown.get(); }
    HourvaneComboBoxDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(HourvaneComboBoxDelegate *delegate) { m_delegate.set(delegate); }

    QString stringValue() const;
    // Sets the text from code: no report, and the field's change flag is cleared.
    void setStringValue(const QString &value);
    std::optional<QString> placeholder() const;
    void setPlaceholder(const std::optional<QString> &placeholder);

    void setItems(const QList<HourvaneDropdown::Item> &items, bool selectFirst);
    void setAddProposal(const std::optional<QString> &title);
    void setLoading(bool loading);
    void reloadData();
    // Enables or disables the field, the chevron and the list's opening; a disabled icon is dimmed.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_isEnabled; }
    // The icon's colour; none gives the secondary label colour.
    void setIconTint(const std::optional<QColor> &tint);
    void focus();

    HourvanePaddedTextField *field() const { return m_field; }
    QLabel *iconView() const { return m_imageView; }
    HourvaneArrowCursorButton *disclosureButton() const { return m_button; }

    QSize sizeHint() const override;

    void dropdownTextDidChange(HourvaneDropdown *dropdown) override;
    void dropdownDidRequestSearch(HourvaneDropdown *dropdown) override;
    void dropdownDidBeginEditing(HourvaneDropdown *dropdown) override;
    void dropdownDidEndEditing(HourvaneDropdown *dropdown) override;
    void dropdownDidShow(HourvaneDropdown *dropdown) override;
    void dropdownDidClose(HourvaneDropdown *dropdown) override;
    void dropdownDidChooseAddProposal(HourvaneDropdown *dropdown) override;
    bool dropdownIsSelected(HourvaneDropdown *dropdown, const RowConfig &row) override;
    void dropdownDidSelect(HourvaneDropdown *dropdown, const std::shared_ptr<const RowConfig> &row) override;
    void dropdownDidReachEnd(HourvaneDropdown *dropdown) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buttonAction();
    void applyTheme();
    void updateChevron();
    void layOutAccessories();

    Config m_config;
    std::unique_ptr<HourvaneDropdown> m_dropdown;
    WeakDelegate<HourvaneComboBoxDelegate> m_delegate;
    bool m_isEnabled = true;
    std::optional<QColor> m_iconTint;
    HourvanePaddedTextField *m_field = nullptr;
    QLabel *m_imageView = nullptr;
    HourvaneArrowCursorButton *m_button = nullptr;
};

} // namespace hv
