#pragma once

#include "Scenes/Preferences/Account/PendingApprovalRequestsStore.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace hv {

class AuthTextField;
class DataProvider;
class LoaderModifier;

// The sheet that withdraws the user's pending approval requests, which keep the service from changing the time
// zone: it lists the periods that wait for approval by workspace, asks for the confirmation word, and withdraws
// every request with one call. It reports through its two callbacks and never closes itself: onCompletion after
// a successful withdrawal, onCancel for "Cancel" (and for Escape or the window's close button, which mean the
// same). A failure is shown and leaves the list and the typed word, so the user can try again.
class PendingApprovalRequestsView final : public QDialog {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 450;
    static constexpr int sheetHeight = 400;

    using ItemGroup = PendingApprovalRequestsStore::ItemGroup;

    PendingApprovalRequestsView(DataProvider &provider, std::function<void()> onCompletion,
                                std::function<void()> onCancel, QWidget *parent = nullptr);

    PendingApprovalRequestsStore &store() const { return *m_store; }
    const QList<ItemGroup> &items() const { return m_store->items(); }
    bool isLoading() const { return m_store->isLoading(); }
    // The word is typed, in any case, and nothing is running.
    bool isUnsubmitDisabled() const;

    AuthTextField *confirmationField() const { return m_confirmation; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *unsubmitButton() const { return m_unsubmit; }
    // The lines of the list: each group's name, then its periods.
    QStringList listedLines() const;
    LoaderModifier *loadingCover() const { return m_cover; }

    void unsubmit();

public slots:
    void reject() override;

private:
    QWidget *makeList();
    QWidget *makeConfirmation();
    QWidget *makeButtons();
    void showLoading();
    void showItems();
    void showButtons();

    PendingApprovalRequestsStore *m_store;
    std::function<void()> m_onCompletion;
    std::function<void()> m_onCancel;

    QWidget *m_content = nullptr;
    QVBoxLayout *m_groups = nullptr;
    AuthTextField *m_confirmation = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_unsubmit = nullptr;
    LoaderModifier *m_cover = nullptr;
};

} // namespace hv
