#pragma once

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/AlertService.h"
#include "ExtensionsAndHelpers/HourvaneError.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "Models/Project.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace hv {

// The saving of a form that creates a record. One save runs at a time: a save asked for while one runs is
// ignored. After cancel() a save that is still under way reports nothing: the owner hears of no record. A
// HourvaneError is shown through the alert service; the form keeps its values. Main thread only.
class CreateRecordStore : public QObject {
    Q_OBJECT
public:
    explicit CreateRecordStore(DataProvider &provider, QObject *parent = nullptr);

    bool isSaving() const { return m_saving; }
    bool isCancelled() const { return m_cancelled; }

    // Awaits the creation and hands the record to deliver, unless the save was cancelled or the store has gone.
    template <typename Record>
    void save(std::function<QCoro::Task<Record>(DataProvider &)> create, std::function<void(const Record &)> deliver) {
        if (m_saving || !m_provider) {
            return;
        }
        setSaving(true);
        launch(
            [self = QPointer(this), create = std::move(create), deliver = std::move(deliver)]() -> QCoro::Task<> {
                std::optional<Record> created;
                std::optional<HourvaneError> failure;
                try {
                    auto task = create(*self->m_provider);
                    created = co_await task;
                } catch (const HourvaneError &error) {
                    failure = error;
                } catch (const std::exception &) {
                    // Nothing to show: the form stays as it is.
                }
                if (!self || self->m_cancelled) {
                    co_return;
                }
                self->setSaving(false);
                if (failure) {
                    AlertService::shared().show(*failure);
                } else if (created) {
                    deliver(*created);
                }
            },
            this);
    }

    // Saves the project, then asks for the user's roles again: they may have changed with the new project. A
    // failed refresh changes nothing for the form.
    void createProject(Project project, std::function<void(const Project &)> deliver);

    void cancel() { m_cancelled = true; }

signals:
    void savingChanged(bool isSaving);

private:
    void setSaving(bool saving);

    QPointer<DataProvider> m_provider;
    bool m_saving = false;
    bool m_cancelled = false;
};

} // namespace hv
