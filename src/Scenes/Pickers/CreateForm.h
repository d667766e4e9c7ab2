#pragma once

#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace hv {

class FormButton;
class VersionedTextField;

// The frame of the forms that create a record: the name row (the name field takes the keyboard when the form
// is shown), the form's own rows, a divider and the buttons "Cancel" and the add button, 320 points wide.
//
// Saving runs once at a time: a press of the add button while a save runs is ignored, and the button shows it
// is not available. After "Cancel" a save that is still under way reports nothing: the owner hears of no
// record. A HourvaneError is shown through the alert service; the form stays open with its values.
class CreateForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 320;

    VersionedTextField *nameField() const { return m_nameField; }
    FormButton *cancelButton() const { return m_cancelButton; }
    FormButton *addButton() const { return m_addButton; }
    bool isSaving() const { return m_saving; }

protected:
    CreateForm(const QString &namePlaceholder, const QString &name, const QString &addTitle,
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

    // Awaits the creation and hands the record to deliver, unless the form was cancelled or has gone.
    template <typename Record>
    void save(std::function<QCoro::Task<Record>()> create, std::function<void(const Record &)> deliver) {
        if (m_saving) {
            return;
        }
        setSaving(true);
        launch(
            [self = QPointer(this), create = std::move(create), deliver = std::move(deliver)]() -> QCoro::Task<> {
                std::optional<Record> created;
                std::optional<HourvaneError> failure;
                try {
                    auto task = create();
                    created = co_await task;
                } catch (const HourvaneError &error) {
                    failure = error;
                } catch (const std::exception &) {
                    // Nothing to show: the form stays as it is.
                }
                if (!self || self->m_cancelled) {
                    co_return;
                }
                self->setSaving(false);
                if (failure) {
                    AlertService::shared().show(*failure);
                } else if (created) {
                    deliver(*created);
                }
            },
            this);
    }

    // As save(), then the form is closed: the record goes to onSave, then onDismiss runs.
    template <typename Record>
    void saveThenDismiss(std::function<QCoro::Task<Record>()> create, std::function<void(const Record &)> onSave) {
        save<Record>(std::move(create), [self = QPointer(this), onSave = std::move(onSave),
                                         onDismiss = m_onDismiss](const Record &created) {
            onSave(created);
            if (self) {
                self->dismiss();
            } else if (onDismiss) {
                onDismiss();
            }
        });
    }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setSaving(bool saving);
    void cancel();
    void dismiss();

    std::function<void()> m_onDismiss;
    // What had the keyboard as the form was made: the picker whose create row opened it.
    QPointer<QWidget> m_opener;
    QVBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_nameRow = nullptr;
    VersionedTextField *m_nameField = nullptr;
    FormButton *m_cancelButton = nullptr;
    FormButton *m_addButton = nullptr;
    bool m_saving = false;
    bool m_cancelled = false;
    bool m_focusedOnce = false;
};

} // namespace hv
