#include "Scenes/Pickers/CreateForm.h"

#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/Pickers/FormButton.h"
#include "Scenes/_Components/ControlTheme.h"
#include "Scenes/_Components/DividerNSView.h"
#include "Scenes/_Components/ListAtFocus.h"
#include "Scenes/_Components/VersionedTextField.h"
#include "Scenes/_Components/View+Extensions.h"
#include "Scenes/_Components/ViewConstruction.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace hv {

namespace {

// The line between the rows of a form, in the separator colour of the controls: the divider colour of the
// lists would vanish on the window's background.
class FormDivider final : public DividerNSView {
public:
    QColor color() const override { return controlTheme::separator(); }
};

} // namespace

CreateForm::CreateForm(DataProvider &provider, const QString &namePlaceholder, const QString &name,
                       const QString &addTitle, std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent), m_store(new CreateRecordStore(provider, this)), m_onDismiss(std::move(onDismiss)),
      m_opener(QApplication::focusWidget()) {
    setFixedWidth(width);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(edgeInsets(20, 16));
    m_layout->setSpacing(8);

    m_nameRow = new QHBoxLayout();
    m_nameRow->setSpacing(8);
    m_nameField = new VersionedTextField(namePlaceholder, name, this);
    // A reader names a field by its label, and the form shows the placeholder alone, which goes once a name is typed.
    m_nameField->setAccessibleName(namePlaceholder);
    m_nameRow->addWidget(m_nameField, 1);
    m_layout->addLayout(m_nameRow);
    m_layout->addWidget(makeDivider());

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(0);
    m_cancelButton = new FormButton(localized("Cancel"), FormButton::Style::bordered, this);
    m_addButton = new FormButton(addTitle, FormButton::Style::prominent, this);
    buttons->addWidget(m_cancelButton);
    buttons->addSpacing(16);
    buttons->addStretch(1);
    buttons->addWidget(m_addButton);
    m_layout->addLayout(buttons);

    connect(m_nameField, &QLineEdit::textChanged, this, [this] { updateAddButton(); });
    connect(m_store, &CreateRecordStore::savingChanged, this, [this] { updateAddButton(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        if (!isSaving() && !isAddDisabled()) {
            add();
        }
    });
    controlTheme::follow(this, [this] {
        for (auto *divider : findChildren<DividerNSView *>()) {
            divider->updateColor();
        }
    });
}

QWidget *CreateForm::makeDivider() {
    auto *divider = new FormDivider();
    divider->setFixedHeight(1);
    return divider;
}

QLabel *CreateForm::secondaryLabel(const QString &text) {
    return label<QLabel>(text, [](QLabel *view) {
        view->setFont(controlTheme::systemFont(13));
        controlTheme::follow(view, [view] {
            QPalette palette = view->palette();
            palette.setColor(QPalette::WindowText, controlTheme::secondaryLabel());
            view->setPalette(palette);
        });
    });
}

void CreateForm::showRefusal(const QString &title, const QString &message) {
    AlertService::shared().show(title, message, AlertService::Action::ok());
}

void CreateForm::addRow(QWidget *row, QWidget *divider) {
    // Above the button row, which is the last item.
    const int at = m_layout->count() - 1;
    m_layout->insertWidget(at, row);
    m_layout->insertWidget(at + 1, divider);
}

void CreateForm::updateAddButton() {
    m_addButton->setEnabled(!isSaving() && !isAddDisabled());
}

void CreateForm::cancel() {
    m_store->cancel();
    dismiss();
}

void CreateForm::dismiss() {
    const QPointer<QWidget> opener = m_opener;
    if (m_onDismiss) {
        m_onDismiss();
    }
    // The keyboard goes back to the picker the form was opened from, once the owner has given it back its keys.
    if (opener && opener->isEnabled() && opener->isVisible()) {
        opener->setFocus(Qt::OtherFocusReason);
    }
}

void CreateForm::keyPressEvent(QKeyEvent *event) {
    // Escape closes the innermost thing open: a list under the form's own picker, else the form, as Cancel does.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier) &&
        !isListOpenAt(QApplication::focusWidget())) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CreateForm::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        QTimer::singleShot(0, m_nameField, [field = QPointer(m_nameField)] {
            if (field) {
                field->setFocus(Qt::OtherFocusReason);
            }
        });
    }
}

} // namespace hv
