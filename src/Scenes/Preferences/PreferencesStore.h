#pragma once

#include <QObject>
#include <QPointer>

namespace hv {

class DataProvider;

// What the preferences window asks of the service for itself, apart from its tabs' own stores. Main thread only.
class PreferencesStore : public QObject {
    Q_OBJECT
public:
    explicit PreferencesStore(DataProvider &provider, QObject *parent = nullptr);

    // The user's work capacity feeds the reminders' default hours; the window needs nothing of the answer, and a
    // failure leaves the hours as they were.
    void requestWorkCapacity();

private:
    QPointer<DataProvider> m_provider;
};

} // namespace hv
