#pragma once

#include "ExtensionsAndHelpers/Logger.h"
#include "Scenes/AccessibleTreeSupport.h"
#include "Scenes/Developer/DeveloperWindowController.h"
#include "Scenes/Developer/ExportSavePanel.h"
#include "Scenes/Shell/ShellTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace hv::test {

// An exchange as the network log records it.
inline Logger::NetworkItem networkItem(QString url, qint64 status = 200, QString method = QStringLiteral("GET")) {
    Logger::NetworkItem item;
    item.id = QUuid::createUuid();
    item.timestamp = QDateTime(QDate(2026, 12, 17), QTime(15, 4, 5), Qt::UTC);
    item.url = std::move(url);
    item.httpMethod = std::move(method);
    item.statusCode = status;
    item.responseData = QByteArray("{}");
    return item;
}

// Answers the save panel in place of a person: with the path given (none cancels), noting the names it was
// offered; the file dialog is back once the answerer goes.
class SavePanelAnswer {
public:
    explicit SavePanelAnswer(std::optional<QString> path) : m_path(std::move(path)) {
        exportSavePanel::setPanel([this](QWidget *, const QString &name) {
            offered.append(name);
            return m_path;
        });
    }
    ~SavePanelAnswer() { exportSavePanel::setPanel({}); }
    SavePanelAnswer(const SavePanelAnswer &) = delete;
    SavePanelAnswer &operator=(const SavePanelAnswer &) = delete;

    QStringList offered;

private:
    std::optional<QString> m_path;
};

inline QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A shell whose window makers make the developer console.
class DeveloperConsoleTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AuxiliaryWindowMakers makers;
        makers.developerConsole = [](DataProvider &provider) {
            return std::make_unique<DeveloperWindowController>(provider);
        };
        controller->setWindowMakers(makers);
    }

    // The console's window; none while it is not open.
    DeveloperWindowController *consoleWindow() const {
        return qobject_cast<DeveloperWindowController *>(controller->developerWindowController());
    }
};

// The console open over the fixture's session, its network log holding one exchange, with the accessible
// interfaces installed.
class OpenDeveloperConsoleTest : public DeveloperConsoleTest {
protected:
    void SetUp() override {
        installAccessibleInterfaces();
        DeveloperConsoleTest::SetUp();
        Logger::clearNetworkItems();
        Logger::logNetwork(networkItem(QStringLiteral("https://api.hourvane.test/api/v1/user")));
        showFixtureSession();
        controller->openDeveloperConsole();
        window = consoleWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        Logger::clearNetworkItems();
        DeveloperConsoleTest::TearDown();
    }

    DeveloperWindowController *window = nullptr;
};

} // namespace hv::test
