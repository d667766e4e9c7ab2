#pragma once

#include "Scenes/Auth/Screens/AuthWorkspacePickerStore.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace hv {

class AuthScreenWrapperView;
class AuthWorkspaceCell;
class ScreenTasks;

// The choice of a workspace after a sign-in: one group per organisation that has workspaces, a row per
// workspace. An active member workspace or an invitation's "Join" is chosen; "Decline" asks first, then
// declines the invitation (on the workspace's own regional server where it lives on one) and removes the row.
// The keyboard starts on the first row; Up and Down move between the rows and Return chooses.
class AuthWorkspacePickerView : public QWidget {
    Q_OBJECT
public:
    AuthWorkspacePickerView(std::shared_ptr<AuthProvider> provider, QString subtitle, QList<Organization> organizations,
                            Token token, std::function<void(Organization::Workspace)> onSelect,
                            std::function<void(QList<Organization>)> onDeclineAll, std::function<void()> onCancel,
                            QWidget *parent = nullptr);

    static QList<Organization> removing(const QList<Organization> &organizations, const QString &workspaceId,
                                        Token::Kind tokenKind) {
        return AuthWorkspacePickerStore::removing(organizations, workspaceId, tokenKind);
    }

    AuthWorkspacePickerStore &store() const { return *m_store; }
    const QList<Organization> &organizations() const { return m_store->organizations(); }
    QList<AuthWorkspaceCell *> cells() const;
    // The tappable row around a cell, when the whole row chooses the workspace.
    QWidget *rowOf(const AuthWorkspaceCell *cell) const;
    AuthScreenWrapperView *wrapper() const { return m_wrapper; }
    ScreenTasks *tasks() const { return m_tasks; }

    void confirmDecline(const Organization::Workspace &workspace);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reload();
    void focusFirstRow();

    AuthWorkspacePickerStore *m_store;
    std::function<void(Organization::Workspace)> m_onSelect;
    std::function<void()> m_onCancel;

    AuthScreenWrapperView *m_wrapper;
    QScrollArea *m_scroll;
    QWidget *m_list;
    QVBoxLayout *m_groups;
    // What the keyboard stops on, top to bottom.
    QList<QWidget *> m_stops;
    // The stop the keyboard was on last, which has it again when the picker comes back from a later step.
    QPointer<QWidget> m_lastStop;
    ScreenTasks *m_tasks;
};

} // namespace hv
