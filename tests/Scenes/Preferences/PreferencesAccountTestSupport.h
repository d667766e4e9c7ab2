#pragma once

#include "PreferencesTestSupport.h"
#include "Scenes/RecordingAlerts.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "Scenes/Preferences/Account/AccountProfilePicture.h"
#include "Scenes/Preferences/Account/PendingApprovalRequestsView.h"
#include "Scenes/Preferences/Account/PreferencesAccountView.h"
#include "Scenes/_Components/AuthTextField.h"
#include "Scenes/_Components/LoaderModifier.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace hv::test {

// Takes the addresses the application hands to the browser.
class AccountBrowser : public QObject {
    Q_OBJECT
public:
    AccountBrowser() {
        for (const char *scheme : {"http", "https"}) {
            // Qt calls the handler by the slot's name, so open() has to stay a slot of a class
            // with Q_OBJECT, and renaming it means changing this string.
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        }
    }
    ~AccountBrowser() override {
        for (const char *scheme : {"http", "https"}) {
            // The handlers are global to the process, so they are taken back before the object
            // they point to is gone.
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// The account tab over the stand-in's user "Stand-in User" in Berlin, with alerts, browser and the main
// screen's reload requests written down.
class AccountTabTest : public PreferencesTabTest {
protected:
    static constexpr const char *settingsPath = "/write/v1/users/user-1/settings";
    static constexpr const char *timeZonePath = "/write/v1/users/user-1/timezone";
    static constexpr const char *userPath = "/api/v1/users/user-1";
    static constexpr const char *withdrawPath = "/write/v1/workspaces/w1/users/user-1/approval-requests/withdraw-all";

    void SetUp() override {
        PreferencesTabTest::SetUp();
        AlertService::shared().setPresenter(&alerts);
        NotificationCenter::defaultCenter().addObserver(&listener, NotificationName::refreshDataDueToResyncButtonClick,
                                                        [this](const Notification &) { ++reloads; });
        // The tests that expect "09:00" or "09:00 AM" in the day-start field rely on this value.
        model.users[QString::fromLatin1(StandInService::userId)].settings.insert(QStringLiteral("myStartOfDay"),
                                                                                 QStringLiteral("09:00"));
    }

    void TearDown() override {
        // A test that deletes the tab itself has to set the pointer to null, or it would be
        // deleted twice here.
        delete tab;
        // Alerts still on their way reach the recorder, never a real message box.
        spinFor(50);
        AlertService::shared().setPresenter(nullptr);
        PreferencesTabTest::TearDown();
    }

    // A new tab, shown, with the work of its first showing ended.
    PreferencesAccountView *makeTab() {
        tab = show(new PreferencesAccountView(*provider));
        settle();
        return tab;
    }

    // Until the work has ended and the alerts it asked for have come.
    void settle() {
        EXPECT_TRUE(spinUntil([this] { return !tab->store().isBusy(); }, 15000));
        spinFor(50);
    }
    // The alert service opens its alerts on a later turn of the loop.
    void waitForAlerts(qsizetype count) {
        // The count is the total since the list was last cleared, not the number of new alerts.
        // Waiting on for a moment after it is reached lets a surplus alert arrive and fail the
        // exact comparison.
        EXPECT_TRUE(spinUntil([&] { return alerts.alerts.size() >= count; }, 5000));
        spinFor(30);
        EXPECT_EQ(alerts.alerts.size(), count) << alerts.titles().join(u'|').toStdString();
    }

    QList<RecordedRequest> to(const char *path) const { return requestsTo(QString::fromLatin1(path)); }
    QList<RecordedRequest> userReads() const {
        QList<RecordedRequest> reads;
        for (const RecordedRequest &request : to(userPath)) {
            if (request.method == "GET") {
                reads.append(request);
            }
        }
        return reads;
    }

    // A reference into the service's model, so writing to it changes what the service answers
    // next.
    StandInAccountModel::UserRecord &serviceUser() { return model.users[QString::fromLatin1(StandInService::userId)]; }
    void setServiceSetting(const char *key, const QString &value) {
        serviceUser().settings.insert(QString::fromLatin1(key), value);
    }

    void setAggregated(bool aggregated) {
        // The workspace is a copy: the change takes effect only when it is handed back to the
        // provider.
        Workspace workspace = provider->workspace();
        workspace.settings.timeViewMode =
            aggregated ? TimeViewMode::aggregatedTimeView : TimeViewMode::timeSensitiveView;
        provider->setWorkspace(workspace);
    }

    void pending(const char *id, const char *workspace, const char *start, const char *end) {
        model.approvalRequests.append(QJsonObject{{"id", id},
                                                  {"workspaceName", workspace},
                                                  {"dateRange", QJsonObject{{"start", start}, {"end", end}}},
                                                  {"userId", StandInService::userId},
                                                  {"status", "PENDING"}});
    }

    // The user chooses in a menu.
    static void choose(QComboBox *picker, const QString &text) {
        const int index = picker->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        picker->setCurrentIndex(index);
        // Qt emits activated only for a choice the user makes, not for setCurrentIndex(), so it is
        // emitted by hand. A text that is not in the menu ends this helper, but not the test that
        // called it.
        emit picker->activated(index);
    }
    void chooseZone(const QString &identifier) {
        // Looked up by the identifier kept as the item's data, since the visible name also carries
        // an abbreviation that changes with the season.
        const int index = tab->timeZonePicker()->findData(identifier);
        ASSERT_GE(index, 0) << identifier.toStdString();
        tab->timeZonePicker()->setCurrentIndex(index);
        emit tab->timeZonePicker()->activated(index);
    }
    // Types the text into the day-start field key by key and presses Return.
    void typeDayStart(const QString &text, bool submit = true) {
        QLineEdit *field = tab->dayStartField();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        // Without Return the text stays in the field as an entry not yet submitted.
        if (submit) {
            QTest::keyClick(field, Qt::Key_Return);
        }
    }

    // Null while no sheet is open, which the tests use to see that it has closed.
    PendingApprovalRequestsView *sheet() const { return tab->pendingApprovalsSheet(); }
    bool sheetShown() const { return sheet() && sheet()->isVisible(); }
    void waitForSheet() {
        ASSERT_TRUE(spinUntil([this] { return sheetShown() && !sheet()->isLoading(); }, 15000));
    }

    ChosenButtonAlerts alerts;
    QObject listener;
    int reloads = 0;
    PreferencesAccountView *tab = nullptr;
};

} // namespace hv::test
