#pragma once

#include "Scenes/Pickers/Binding.h"
#include "Scenes/Pickers/CustomFieldPresentation.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

class QStackedLayout;

namespace hv {

class FormButton;
class GroupBoxRow;
class VersionedTextField;

// The stored address of a link field as text: underlined, in the link colour, on one line (cut with an
// ellipsis where it does not fit).
class LinkButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit LinkButton(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// What a typed link is stored as: the text itself when it begins with "http://" or "https://", else the text
// after "https://"; none when the text has no dot between two non-empty parts or is no address.
std::optional<QString> storedLink(const QString &typed);

// The editor of a link custom field: a text field while editing, else the stored link, which opens on a
// click, with "Edit" beside it. The typed link is checked and stored when the field loses the keyboard (also
// on Return); a text that is no link is refused with an alert and the stored link, if any, comes back.
class CustomFieldLinkView : public QWidget {
    Q_OBJECT
public:
    CustomFieldLinkView(Binding<CustomFieldPresentation> field, bool disabled, QWidget *parent = nullptr);

    bool isEditing() const { return m_editing; }
    std::optional<QString> link() const;

    VersionedTextField *textField() const { return m_textField; }
    LinkButton *linkButton() const { return m_linkButton; }
    FormButton *editButton() const { return m_editButton; }
    GroupBoxRow *row() const { return m_row; }

    void startEditing();
    void openLink();

signals:
    void edited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusDidChange(bool focused);
    void setEditing(bool editing);
    static void showInvalidLinkAlert();

    Binding<CustomFieldPresentation> m_field;
    bool m_disabled;
    bool m_editing;
    GroupBoxRow *m_row = nullptr;
    QStackedLayout *m_pages = nullptr;
    VersionedTextField *m_textField = nullptr;
    LinkButton *m_linkButton = nullptr;
    FormButton *m_editButton = nullptr;
};

} // namespace hv
