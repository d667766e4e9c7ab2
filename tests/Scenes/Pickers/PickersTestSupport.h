#pragma once

#include "Scenes/_Components/ControlsTestSupport.h"
#include "support/DataProviderFixture.h"

#include "ExtensionsAndHelpers/AlertService.h"
#include "Scenes/_Components/HourvaneComboBox.h"
#include "Scenes/_Components/HourvaneDropdownViewController.h"
#include "Scenes/_Components/HourvaneLoaderView.h"

#include <QUrlQuery>

namespace hv::test {

// Answers every alert with its first button and keeps what it showed.
class AlertRecorder final : public AlertPresenter {
public:
    QList<Alert> alerts;
    std::optional<int> runModal(const Alert &alert) override {
        alerts.append(alert);
        return 0;
    }
};

// The value of one item of the request's query, decoded.
inline QString queryItem(const RecordedRequest &request, const QString &name) {
    return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(name, QUrl::FullyDecoded);
}

// The rows of the combo box's list: group headers as "# name", rows by their label.
inline QStringList rowLabels(const HourvaneComboBox *comboBox) {
    QStringList labels;
    for (const auto &item : comboBox->dropdown()->controller()->items()) {
        labels << (item.isGroup() ? QStringLiteral("# ") + item.groupLabel() : item.rowConfig()->label().plainText());
    }
    return labels;
}

// The checked rows, as the list asks its owner while drawing.
inline QStringList checkedLabels(HourvaneComboBox *comboBox) {
    QStringList labels;
    for (const auto &item : comboBox->dropdown()->controller()->items()) {
        if (!item.isGroup() && comboBox->delegate()->comboBoxIsSelected(comboBox, *item.rowConfig())) {
            labels << item.rowConfig()->label().plainText();
        }
    }
    return labels;
}

inline std::shared_ptr<const HourvaneDropdown::RowConfig> rowNamed(const HourvaneComboBox *comboBox,
                                                                   const QString &label) {
    for (const auto &item : comboBox->dropdown()->controller()->items()) {
        if (!item.isGroup() && item.rowConfig()->label().plainText() == label) {
            return item.rowConfig();
        }
    }
    ADD_FAILURE() << "no row " << label.toStdString();
    return nullptr;
}

// A provider over the stand-in service and a store of the test's own, in a shown window, with the alerts
// answered by the test. The workspace lets everyone create projects and clients.
class PickerTest : public DataProviderTest {
protected:
    void SetUp() override {
        DataProviderTest::SetUp();
        setSleepScale(controlsSleepScale);
        setDarkTheme(false);
        AlertService::shared().setPresenter(&alerts);
        Workspace workspace = provider->workspace();
        workspace.settings.whoCanCreateProjectsAndClients = Workspace::Settings::PermissionRole::everyone;
        provider->setWorkspace(workspace);
        window = std::make_unique<QWidget>();
        window->resize(360, 300);
        layout = new QVBoxLayout(window.get());
    }

    void TearDown() override {
        window.reset();
        AlertService::shared().setPresenter(nullptr);
        setSleepScale(1.0);
        DataProviderTest::TearDown();
    }

    void show() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
    }

    void changeSettings(const std::function<void(Workspace::Settings &)> &change) {
        Workspace workspace = provider->workspace();
        change(workspace.settings);
        provider->setWorkspace(workspace);
    }

    // Types the text as the user does and waits for the picker's search to be answered.
    static void type(HourvaneComboBox *comboBox, const QString &text) {
        comboBox->field()->setFocus();
        comboBox->field()->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(comboBox->field(), Qt::Key_Backspace);
        } else {
            QTest::keyClicks(comboBox->field(), text);
        }
        spinFor(int(HourvaneDropdown::searchDebounceInterval * 1000 * controlsSleepScale) + 50);
    }

    // The default, generous limit: a loaded machine takes its time, and only a failing wait runs to the end.
    static bool settle(const std::function<bool()> &condition) { return spinUntil(condition); }

    // The load under way has been answered: the list's loader is hidden again.
    static bool loadEnds(HourvaneComboBox *box) {
        return settle([box] { return box->dropdown()->controller()->loader()->isHidden(); });
    }

    // The requests to the path come to the count and no further one follows at once: a request that should not
    // be sent has no outcome to wait for, so a short look is all there is.
    bool settlesAtRequests(const QString &path, qsizetype count) {
        if (!settle([&] { return requestsTo(path).size() >= count; })) {
            return false;
        }
        spinFor(50);
        return requestsTo(path).size() == count;
    }

    AlertRecorder alerts;
    std::unique_ptr<QWidget> window;
    QVBoxLayout *layout = nullptr;
};

} // namespace hv::test
