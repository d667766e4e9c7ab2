#pragma once

#include <QWidget>

#include <memory>

namespace hv {

class AutotrackerEntryActions;
class AutotrackerStore;
class AutotrackerTablesPane;
class AutotrackerTimelineView;
class AutotrackerToolbar;
class DataProvider;

// The automatic tracker's window content: the top bar over the day timeline over the tables pane, all drawn
// from one store. It sets them up, follows the tracker's refreshes, the settings and the theme while it
// listens, and reloads the day each time it shows.
class AutotrackerView : public QWidget {
    Q_OBJECT
public:
    explicit AutotrackerView(QWidget *parent = nullptr);
    ~AutotrackerView() override;

    // Once per window, before it is first shown: binds the provider, sets up the parts, shows today and
    // observes the tracker's refreshes, the settings and the theme (each once, however often it runs).
    void setup(DataProvider &provider);
    void applyTheme();

    AutotrackerStore &store() const { return *m_store; }
    AutotrackerToolbar &toolbar() const { return *m_toolbar; }
    AutotrackerTimelineView &timeline() const { return *m_timeline; }
    AutotrackerTablesPane &tables() const { return *m_tables; }
    AutotrackerEntryActions &entryActions() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void registerObservers();
    void removeObservers();

    // The parts reach the store until they go: it outlives them.
    std::unique_ptr<AutotrackerStore> m_store;
    AutotrackerToolbar *m_toolbar;
    AutotrackerTimelineView *m_timeline;
    AutotrackerTablesPane *m_tables;
    bool m_observing = false;
};

} // namespace hv
