#pragma once

#include "Scenes/Pickers/CreateRecordStore.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace hv {

class DataProvider;
class FormButton;
class VersionedTextField;

// The frame of the forms that create a record: the name row (the name field takes the keyboard when the form
// is shown), the form's own rows, a divider and the buttons "Cancel" and the add button, 320 points wide.
//
// The form's store saves the record: while it saves, the add button shows it is not available; "Cancel" cancels
// the save that is still under way, so the owner hears of no record.
class CreateForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 320;

    VersionedTextField *nameField() const { return m_nameField; }
    FormButton *cancelButton() const { return m_cancelButton; }
    FormButton *addButton() const { return m_addButton; }
    bool isSaving() const { return m_store->isSaving(); }

protected:
    CreateForm(DataProvider &provider, const QString &namePlaceholder, const QString &name, const QString &addTitle,
               std::function<void()> onDismiss, QWidget *parent);

    // The row that holds the name field, for a form that puts something before it.
    QHBoxLayout *nameRow() const { return m_nameRow; }
    // Adds a row, and the divider under it, above the buttons.
    void addRow(QWidget *row, QWidget *divider);
    static QWidget *makeDivider();
    // The title of a row, in the secondary label colour.
    static QLabel *secondaryLabel(const QString &text);
    // Tells why the values cannot be added; the form stays as it is.
    static void showRefusal(const QString &title, const QString &message);

    virtual bool isAddDisabled() const = 0;
    virtual void add() = 0;
    void updateAddButton();

    // What saves the form's record (see CreateRecordStore): the add button waits while it saves.
    CreateRecordStore &store() const { return *m_store; }
    // What a save hands its record to: the record goes to onSave, then the form is closed (onDismiss runs).
    template <typename Record>
    std::function<void(const Record &)> thenDismiss(std::function<void(const Record &)> onSave) {
        return [self = QPointer(this), onSave = std::move(onSave), onDismiss = m_onDismiss](const Record &created) {
            onSave(created);
            if (self) {
                self->dismiss();
            } else if (onDismiss) {
                onDismiss();
            }
        };
    }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void cancel();
    void dismiss();

    CreateRecordStore *m_store = nullptr;
    std::function<void()> m_onDismiss;
    // What had the keyboard as the form was made: the picker whose create row opened it.
    QPointer<QWidget> m_opener;
    QVBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_nameRow = nullptr;
    VersionedTextField *m_nameField = nullptr;
    FormButton *m_cancelButton = nullptr;
    FormButton *m_addButton = nullptr;
    bool m_focusedOnce = false;
};

} // namespace hv
