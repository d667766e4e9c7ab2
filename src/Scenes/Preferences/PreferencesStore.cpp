#include "Scenes/Preferences/PreferencesStore.h"

#include "Data/DataProvider.h"
#include "Data/IgnoringFailure.h"
#include "ExtensionsAndHelpers/Launch.h"

namespace hv {

PreferencesStore::PreferencesStore(DataProvider &provider, QObject *parent) : QObject(parent), m_provider(&provider) {}

void PreferencesStore::requestWorkCapacity() {
    // The request belongs to the session: it runs on when the window closes.
    launch(
        [session = m_provider]() -> QCoro::Task<> {
            if (session) {
                co_await ignoringFailure(session->fetchWorkCapacity());
            }
        },
        m_provider.data());
}

} // namespace hv
