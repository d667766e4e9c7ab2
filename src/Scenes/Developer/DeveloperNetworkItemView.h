#pragma once

#include "ExtensionsAndHelpers/Logger.h"
#include "Scenes/Developer/DeveloperNetworkStore.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace hv {

class SegmentedControl;

// One recorded exchange in detail: its general facts, then the headers and the body of the request or of the
// response, as the segmented control above chooses. The bodies are prepared off the main thread, the request's
// first; while one is not ready its text is empty. Everything shown can be selected and copied.
class DeveloperNetworkItemView : public QWidget {
    Q_OBJECT
public:
    enum class ConsoleTab { request, response };
    static QString rawValue(ConsoleTab tab);
    static std::optional<ConsoleTab> consoleTabFromRaw(const QString &raw);

    explicit DeveloperNetworkItemView(Logger::NetworkItem item, QWidget *parent = nullptr);

    const Logger::NetworkItem &item() const { return m_item; }
    // Another exchange in the same place: its bodies are prepared afresh, the chosen side stays.
    void setItem(Logger::NetworkItem item);

    ConsoleTab tab() const { return m_tab; }
    void setTab(ConsoleTab tab);
    const QString &bodyRequest() const { return m_store->bodyRequest(); }
    const QString &bodyResponse() const { return m_store->bodyResponse(); }
    // Whether the preparation of the current exchange's bodies has ended.
    bool isPrepared() const { return m_store->isPrepared(); }

signals:
    void prepared();

private:
    void showGeneral();
    void showSide();

    Logger::NetworkItem m_item;
    ConsoleTab m_tab = ConsoleTab::response;
    DeveloperNetworkStore *m_store = nullptr;

    SegmentedControl *m_sides = nullptr;
    QWidget *m_general = nullptr;
    QLabel *m_headersTitle = nullptr;
    QWidget *m_headers = nullptr;
    QLabel *m_bodyTitle = nullptr;
    QLabel *m_bodySize = nullptr;
    QPlainTextEdit *m_body = nullptr;
};

} // namespace hv
