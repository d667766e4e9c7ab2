#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

namespace hv {

class DataProvider;
class SegmentedControl;

// The root view of the developer console: the tab picker in the bar along the top and the chosen tab beneath.
// Another tab replaces the shown one with everything it held; coming back builds it anew.
class DeveloperView : public QWidget {
    Q_OBJECT
public:
    enum class ConsoleTab { general, network, logger };
    static constexpr std::array allTabs{ConsoleTab::general, ConsoleTab::network, ConsoleTab::logger};
    // The tab's identity and the text of its segment.
    static QString rawValue(ConsoleTab tab);
    // Exactly the three texts, as written; none for any other.
    static std::optional<ConsoleTab> consoleTabFromRaw(const QString &raw);

    explicit DeveloperView(DataProvider &provider, QWidget *parent = nullptr);

    ConsoleTab selectedTab() const { return m_selectedTab; }
    void setSelectedTab(ConsoleTab tab);
    SegmentedControl *tabPicker() const { return m_picker; }
    // The view of the chosen tab.
    QWidget *tabContent() const { return m_content; }

protected:
    // The window moves with a drag on any part of its background.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showTab();

    ConsoleTab m_selectedTab = ConsoleTab::general;
    QPointer<DataProvider> m_provider;
    SegmentedControl *m_picker = nullptr;
    QWidget *m_content = nullptr;
};

} // namespace hv
