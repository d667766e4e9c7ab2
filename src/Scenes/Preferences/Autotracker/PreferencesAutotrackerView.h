#pragma once

#include <QPointer>
#include <QWidget>

#include <limits>
#include <optional>

class QLabel;

namespace hv {

class AutotrackerManager;
class DataProvider;
class GroupBoxRow;
class TextFieldWithStepper;

// The Auto Tracker tab of the preferences window: the shortest activity the automatic tracker records, whether
// items already added are hidden, URL tracking and the grouping by description. The values are read from the
// session's automatic tracker once; each change goes to the tracker at once, and a change of a switch is
// announced with autotrackerSettingsUpdated ("GroupByDescription" as its object for the grouping).
class PreferencesAutotrackerView : public QWidget {
    Q_OBJECT
public:
    static constexpr int tabWidth = 500;
    static constexpr int maximumTabHeight = 550;
    static constexpr qint64 minimumDetectionTime = 10;

    explicit PreferencesAutotrackerView(DataProvider &provider, QWidget *parent = nullptr);

    // A typed detection time in seconds: a sign at most, then digits only, 10 or more.
    static std::optional<qint64> typedDetectionTime(const QString &text);

    qint64 detectionTime() const { return m_minimumDetectionTime; }
    TextFieldWithStepper *detectionTimeField() const { return m_field; }
    GroupBoxRow *detectionTimeRow() const { return m_detectionTimeRow; }
    GroupBoxRow *hideAddedItemsRow() const { return m_hideAddedItemsRow; }
    GroupBoxRow *trackURLRow() const { return m_trackURLRow; }
    GroupBoxRow *groupByDescriptionRow() const { return m_groupByDescriptionRow; }
    // What the tab says where the session shows no other window; none elsewhere.
    QLabel *unavailableNote() const { return m_unavailableNote; }

private:
    AutotrackerManager *manager() const;
    void setDetectionTime(qint64 seconds);
    void showDetectionTime();

    QPointer<DataProvider> m_provider;
    qint64 m_minimumDetectionTime = 60;
    TextFieldWithStepper *m_field = nullptr;
    GroupBoxRow *m_detectionTimeRow = nullptr;
    GroupBoxRow *m_hideAddedItemsRow = nullptr;
    GroupBoxRow *m_trackURLRow = nullptr;
    GroupBoxRow *m_groupByDescriptionRow = nullptr;
    QLabel *m_unavailableNote = nullptr;
};

} // namespace hv
