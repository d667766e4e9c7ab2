#pragma once

#include "Scenes/Pickers/Binding.h"
#include "Scenes/Pickers/CustomFieldPresentation.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace hv {

class CustomFieldDropdownView;
class CustomFieldLinkView;
class GroupBoxRow;
class PillScrollView;
class TextFieldWithStepper;

// The text a number field shows: nothing without a number; a whole number without a fraction while the field
// is being edited; otherwise the shortest text that reads back as the number, with ".0" on whole numbers.
QString numberFieldText(const CustomFieldValue &value, bool focused);
// A typed number: spaces at both ends are dropped and "," reads as "."; anything but a plain decimal number
// (an optional sign, digits, an optional fraction and exponent) is no number.
std::optional<double> typedNumber(const QString &text);

// One custom field of a time entry in the editor: an "Add" row while the field is not on the entry, then the
// control of its type (text, number with a stepper, link, switch, one option, several options with their
// pills). Every edit goes straight into the presentation through the binding.
class CustomFieldView : public QWidget {
    Q_OBJECT
public:
    CustomFieldView(Binding<CustomFieldPresentation> field, bool disabled, QWidget *parent = nullptr);

    // The row shown: the "Add" row or the row of the type.
    GroupBoxRow *row() const { return m_row; }
    QWidget *control() const { return m_control; }
    TextFieldWithStepper *numberField() const;
    CustomFieldLinkView *linkView() const;
    CustomFieldDropdownView *optionPicker() const;
    PillScrollView *pills() const { return m_pills; }

    // Builds the row again from the presentation, after the owner changed it.
    void reload();

signals:
    // The user changed the presentation.
    void edited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeRow(const CustomFieldPresentation &field);
    QWidget *makeAddRow(const CustomFieldPresentation &field);
    QWidget *makeNumberRow(const CustomFieldPresentation &field);
    QWidget *makeOptionsRow(const CustomFieldPresentation &field);
    void write(const CustomFieldPresentation &field);
    void editValue(CustomFieldValue value);
    void step(double by);
    void updatePills();

    Binding<CustomFieldPresentation> m_field;
    bool m_disabled;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_shown = nullptr;
    GroupBoxRow *m_row = nullptr;
    QWidget *m_control = nullptr;
    PillScrollView *m_pills = nullptr;
};

} // namespace hv
