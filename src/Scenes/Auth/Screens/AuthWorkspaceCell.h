#pragma once

#include "Models/Organization.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace hv {

class AuthButton;
class CachedAsyncImage;

// One workspace of the picker: its image (or a tile of its initials), its name, a line on why it is special
// (an invitation, single sign-on) and, at the end, a chevron or a lock for a member, or "Decline" and "Join"
// for an invitation, which report the invitation.
class AuthWorkspaceCell : public QWidget {
    Q_OBJECT
public:
    using InvitationAction = std::function<void(const Organization::Workspace::Invitation &)>;

    AuthWorkspaceCell(Organization::Workspace workspace, InvitationAction onAccept, InvitationAction onDecline,
                      QWidget *parent = nullptr);

    // The second line of a workspace: the invitation's, else single sign-on's, else none.
    static std::optional<QString> detail(const Organization::Workspace &workspace);
    // The trailing symbol of a member's row.
    static QString symbolName(Organization::Workspace::Status status);

    const Organization::Workspace &workspace() const { return m_workspace; }
    CachedAsyncImage *image() const { return m_image; }
    QLabel *nameLabel() const { return m_name; }
    // Absent when the row has no second line, no symbol, or no invitation buttons.
    QLabel *detailLabel() const { return m_detail; }
    QLabel *symbol() const { return m_symbol; }
    QString symbolShown() const { return m_symbolName; }
    AuthButton *declineButton() const { return m_decline; }
    AuthButton *joinButton() const { return m_join; }

private:
    Organization::Workspace m_workspace;
    CachedAsyncImage *m_image;
    QLabel *m_name;
    QLabel *m_detail = nullptr;
    QLabel *m_symbol = nullptr;
    QString m_symbolName;
    AuthButton *m_decline = nullptr;
    AuthButton *m_join = nullptr;
};

} // namespace hv
