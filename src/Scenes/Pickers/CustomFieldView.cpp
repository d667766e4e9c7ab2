#include "Scenes/Pickers/CustomFieldView.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Pickers/CustomFieldDropdownView.h"
#include "Scenes/Pickers/CustomFieldLinkView.h"
#include "Scenes/Pickers/FormButton.h"
#include "Scenes/_Components/GroupBoxRow.h"
#include "Scenes/_Components/PillScrollView.h"
#include "Scenes/_Components/TextFieldWithStepper.h"
#include "Scenes/_Components/VersionedTextField.h"
#include "Scenes/_Components/View+Extensions.h"

#include <QApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

namespace hv {

namespace {

const GroupBoxRow::Layout compact = GroupBoxRow::Horizontal{16, std::nullopt};
const GroupBoxRow::Layout standard = GroupBoxRow::Horizontal{};
// As wide as the option pickers of the other rows.
constexpr int textFieldWidth = 200;

QString shortestText(double number) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    QString text = QString::fromLatin1(buffer, int(end - buffer));
    if (std::isfinite(number) && !text.contains(u'.') && !text.contains(u'e')) {
        text += QStringLiteral(".0");
    }
    return text;
}

} // namespace

QString numberFieldText(const CustomFieldValue &value, bool focused) {
    const auto number = value.kind() == CustomFieldValue::Kind::double_ ? value.doublePayload() : std::nullopt;
    if (!number) {
        return QString();
    }
    if (focused && std::fmod(*number, 1.0) == 0) {
        return QString::asprintf("%.0f", *number);
    }
    return shortestText(*number);
}

std::optional<double> typedNumber(const QString &text) {
    static const QRegularExpression plainNumber(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == u' ') {
        ++from;
    }
    while (to > from && text.at(to - 1) == u' ') {
        --to;
    }
    const QString number = text.mid(from, to - from).replace(u',', u'.');
    if (!plainNumber.match(number).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double read = number.toDouble(&ok);
    return ok ? std::optional(read) : std::nullopt;
}

CustomFieldView::CustomFieldView(Binding<CustomFieldPresentation> field, bool disabled, QWidget *parent)
    : QWidget(parent), m_field(std::move(field)), m_disabled(disabled) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    reload();
}

void CustomFieldView::reload() {
    // A row rebuilt under the keyboard ("Add" pressed with Space) hands it on to the control that replaces it,
    // not to whatever control follows.
    const QWidget *focused = QApplication::focusWidget();
    const bool hadKeyboard = m_shown && focused && m_shown->isAncestorOf(focused);
    // The row may be rebuilt from a click of its own button, which must outlive the click.
    if (m_shown) {
        m_layout->removeWidget(m_shown);
        m_shown->hide();
        m_shown->deleteLater();
    }
    m_row = nullptr;
    m_control = nullptr;
    m_pills = nullptr;
    m_shown = makeRow(m_field.get());
    m_layout->addWidget(m_shown);
    if (hadKeyboard && isVisible()) {
        m_shown->show();
        if (QWidget *control = firstTabStop(m_shown)) {
            control->setFocus(Qt::OtherFocusReason);
        }
    }
}

TextFieldWithStepper *CustomFieldView::numberField() const {
    return qobject_cast<TextFieldWithStepper *>(m_control);
}

CustomFieldLinkView *CustomFieldView::linkView() const {
    return qobject_cast<CustomFieldLinkView *>(m_control);
}

CustomFieldDropdownView *CustomFieldView::optionPicker() const {
    return qobject_cast<CustomFieldDropdownView *>(m_control);
}

QWidget *CustomFieldView::makeRow(const CustomFieldPresentation &field) {
    if (!field.isIncludedInTimeEntry) {
        return makeAddRow(field);
    }
    const auto title = GroupBoxRow::Title::plain(field.name());
    switch (field.type()) {
    case CustomFieldType::text: {
        auto *text = new VersionedTextField(field.placeholder(), field.value.stringPayload().value_or(QString()));
        text->setMinimumWidth(textFieldWidth);
        connect(text, &QLineEdit::textEdited, this,
                [this](const QString &typed) { editValue(CustomFieldValue::string(typed)); });
        m_control = text;
        m_row = new GroupBoxRow(compact, title, std::nullopt, field.isRequired(), text);
        m_row->setEnabled(!m_disabled);
        return m_row;
    }
    case CustomFieldType::number:
        return makeNumberRow(field);
    case CustomFieldType::link: {
        auto *link = new CustomFieldLinkView(m_field, m_disabled);
        connect(link, &CustomFieldLinkView::edited, this, &CustomFieldView::edited);
        m_control = link;
        m_row = link->row();
        return link;
    }
    case CustomFieldType::switch_:
        m_row = GroupBoxRow::toggleRow(compact, title, std::nullopt, field.isRequired(),
                                       field.value.boolPayload().value_or(false),
                                       [this](bool on) { editValue(CustomFieldValue::bool_(on)); });
        m_control = m_row->toggle();
        m_row->setEnabled(!m_disabled);
        return m_row;
    case CustomFieldType::singleSelection:
    case CustomFieldType::multipleSelection:
        return makeOptionsRow(field);
    }
    return makeAddRow(field);
}

QWidget *CustomFieldView::makeAddRow(const CustomFieldPresentation &field) {
    auto *add = new FormButton(localized("Add"), FormButton::Style::bordered);
    add->setEnabled(!m_disabled);
    connect(add, &QPushButton::clicked, this, [this] {
        CustomFieldPresentation included = m_field.get();
        included.isIncludedInTimeEntry = true;
        write(included);
        reload();
    });
    m_control = add;
    m_row = new GroupBoxRow(standard, GroupBoxRow::Title::plain(field.name()),
                            GroupBoxRow::Title::key(QStringLiteral("Add this custom field on this time entry")),
                            field.isRequired(), add);
    return m_row;
}

QWidget *CustomFieldView::makeNumberRow(const CustomFieldPresentation &field) {
    auto *number = new TextFieldWithStepper(
        std::nullopt, numberFieldText(field.value, false), TextFieldWithStepper::Options{false, 70, Qt::AlignLeft},
        [this] { step(1); }, [this] { step(-1); });
    connect(number, &TextFieldWithStepper::textChanged, this, [this](const QString &typed) {
        const auto read = typedNumber(typed);
        editValue(CustomFieldValue::double_(read));
    });
    // The focus decides only how a whole number is shown.
    number->field()->installEventFilter(this);
    m_control = number;
    m_row =
        new GroupBoxRow(standard, GroupBoxRow::Title::plain(field.name()), std::nullopt, field.isRequired(), number);
    m_row->setEnabled(!m_disabled);
    return m_row;
}

QWidget *CustomFieldView::makeOptionsRow(const CustomFieldPresentation &field) {
    auto *picker = new CustomFieldDropdownView(m_field);
    connect(picker, &CustomFieldDropdownView::edited, this, [this] {
        updatePills();
        emit edited();
    });
    m_control = picker;
    m_row = new GroupBoxRow(compact, GroupBoxRow::Title::plain(field.name()), std::nullopt, field.isRequired(), picker);
    m_row->setEnabled(!m_disabled);
    if (field.type() == CustomFieldType::singleSelection) {
        return m_row;
    }
    auto *stack = new QWidget();
    auto *layout = new QVBoxLayout(stack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(m_row);
    m_pills = new PillScrollView(
        QStringList(), m_disabled, [](const QString &value) { return value; }, [](const QString &) {});
    layout->addWidget(m_pills);
    updatePills();
    return stack;
}

void CustomFieldView::updatePills() {
    if (!m_pills) {
        return;
    }
    const QStringList values = m_field.get().value.kind() == CustomFieldValue::Kind::array
                                   ? m_field.get().value.arrayPayload().value_or(QStringList())
                                   : QStringList();
    m_pills->setItems(
        values, m_disabled, [](const QString &value) { return value; },
        [this, values](const QString &removed) {
            QStringList kept = values;
            kept.removeAll(removed);
            // The pill row is rebuilt from inside its own button: rebuild once the click is over.
            QMetaObject::invokeMethod(
                this,
                [this, kept] {
                    editValue(CustomFieldValue::array(kept));
                    if (auto *picker = optionPicker()) {
                        picker->refresh();
                    }
                    updatePills();
                },
                Qt::QueuedConnection);
        });
    m_pills->setVisible(!values.isEmpty());
}

bool CustomFieldView::eventFilter(QObject *watched, QEvent *event) {
    auto *number = numberField();
    if (number && watched == number->field() &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        number->setText(numberFieldText(m_field.get().value, event->type() == QEvent::FocusIn));
    }
    return QWidget::eventFilter(watched, event);
}

void CustomFieldView::write(const CustomFieldPresentation &field) {
    m_field.set(field);
    emit edited();
}

void CustomFieldView::editValue(CustomFieldValue value) {
    CustomFieldPresentation field = m_field.get();
    field.setEditedValue(std::move(value));
    write(field);
}

// The steps change the number alone: where the value came from stays as it was.
void CustomFieldView::step(double by) {
    CustomFieldPresentation field = m_field.get();
    const auto number =
        field.value.kind() == CustomFieldValue::Kind::double_ ? field.value.doublePayload() : std::nullopt;
    field.value = CustomFieldValue::double_(number.value_or(0) + by);
    write(field);
    if (auto *control = numberField()) {
        control->setText(numberFieldText(field.value, control->field()->hasFocus()));
    }
}

} // namespace hv
