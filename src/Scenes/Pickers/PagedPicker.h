#pragma once

#include "Scenes/Pickers/PagedRecordsStore.h"
#include "Scenes/_Components/HourvaneComboBox.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace hv {

// The key that orders names without regard to case: lower-cased without a locale, canonically composed, compared
// by code point.
inline QList<uint> caseFoldedKey(const QString &name) {
    return name.toLower().normalized(QString::NormalizationForm_C).toUcs4();
}

// The list ordered by the key of each record, computed once a record; records of equal keys keep their order.
template <typename Record, typename KeyOf> QList<Record> sortedByKey(const QList<Record> &list, KeyOf keyOf) {
    using Key = std::invoke_result_t<KeyOf, const Record &>;
    std::vector<std::pair<Key, qsizetype>> keys;
    keys.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        keys.emplace_back(keyOf(list.at(i)), i);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<Record> sorted;
    sorted.reserve(list.size());
    for (const auto &key : keys) {
        sorted.append(list.at(key.second));
    }
    return sorted;
}

// What the pickers that page through the service share: the combo box shows the records of the picker's store
// (PagedRecordsStore: pages, searches and which load applies), with the create row's proposal and the check mark
// by record id.
template <typename Record> class PagedPickerCoordinator : public QObject, public HourvaneComboBoxDelegate {
public:
    using Store = PagedRecordsStore<Record>;
    using FullPage = PagedLoadingStore::FullPage;
    using AddAction = std::function<void(HourvaneDropdown::AddProposal)>;

    explicit PagedPickerCoordinator(DataProvider &provider, FullPage fullPage = FullPage::oneShort)
        : m_store(provider, source(), fullPage, this) {
        connect(&m_store, &PagedLoadingStore::loadingChanged, this, [this](bool isLoading) {
            if (combobox) {
                combobox->setLoading(isLoading);
            }
        });
        connect(&m_store, &PagedLoadingStore::recordsChanged, this,
                [this](bool selectFirst, bool filtering) { showRecords(selectFirst, filtering); });
    }

    QPointer<HourvaneComboBox> combobox;

    const Store &store() const { return m_store; }
    const QList<Record> &records() const { return m_store.records(); }
    int page() const { return m_store.page(); }
    bool isFiltering() const { return m_store.isFiltering(); }

    void loadFirstPage() { m_store.loadFirstPage(); }
    void search(const QString &text) { m_store.search(text); }
    void loadNextPage(const std::optional<QString> &query) { m_store.loadNextPage(query); }

    // Draws the rows again from the records, the first row not taking the selection.
    void redraw() { showRecords(false, isFiltering()); }

    // MARK: - HourvaneComboBoxDelegate

    void comboBoxTextDidChange(HourvaneComboBox *) override {}
    void comboBoxDidBeginEditing(HourvaneComboBox *) override {}
    void comboBoxDidEndEditing(HourvaneComboBox *) override {}
    void comboBoxDidShow(HourvaneComboBox *) override {}
    void comboBoxDidClose(HourvaneComboBox *) override {}

    void comboBoxDidRequestSearch(HourvaneComboBox *comboBox) override {
        const QString text = comboBox->stringValue();
        if (text.isEmpty()) {
            loadFirstPage();
        } else {
            search(text);
        }
    }

    void comboBoxDidReachEnd(HourvaneComboBox *comboBox) override {
        loadNextPage(isFiltering() ? std::optional(comboBox->stringValue()) : std::nullopt);
    }

    // The typed text becomes the proposed name, unless a loaded record already bears exactly that name.
    void comboBoxDidChooseAddProposal(HourvaneComboBox *comboBox) override {
        comboBox->dropdown()->close();
        const AddAction add = onAdd();
        if (!add) {
            return;
        }
        const QString typed = comboBox->stringValue();
        const bool taken = std::any_of(records().cbegin(), records().cend(),
                                       [&](const Record &record) { return nameOf(record) == typed; });
        add({taken ? QString() : typed, [self = QPointer(this)] {
                 if (self) {
                     self->recordAdded();
                 }
             }});
    }

    bool comboBoxIsSelected(HourvaneComboBox *, const RowConfig &row) override {
        if (const auto *record = dynamic_cast<const HourvaneDropdown::ValueRowConfig<Record> *>(&row)) {
            return isChosen(record->value.id);
        }
        if (dynamic_cast<const HourvaneDropdown::ValueRowConfig<std::optional<Record>> *>(&row)) {
            return isChosen(std::nullopt);
        }
        return false;
    }

protected:
    // What the picker asks the service for, as its store calls it (see PagedRecordsStore::Source).
    virtual QCoro::Task<QList<Record>> firstPage(DataProvider &provider) { return pageOf(provider, 1, std::nullopt); }
    virtual QCoro::Task<QList<Record>> pageOf(DataProvider &provider, int number, std::optional<QString> query) = 0;
    virtual QList<Record> keptOf(const QList<Record> &delivered, int /*number*/, bool /*searching*/) const {
        return delivered;
    }
    virtual QList<HourvaneDropdown::Item> makeItems(const QList<Record> &list, bool filtering) const = 0;
    virtual std::optional<QString> nameOf(const Record &record) const = 0;
    // Whether the row of the record of this id carries the check mark; no id is the row of no record.
    virtual bool isChosen(const std::optional<QString> &id) const = 0;
    virtual AddAction onAdd() const = 0;
    // The create form made the proposed record.
    virtual void recordAdded() { loadFirstPage(); }

    // The row of no record is chosen while nothing is, a record's row while that record is.
    static bool isIdOf(const std::optional<QString> &id, const std::optional<Record> &selected) {
        return id == (selected ? std::optional(selected->id) : std::nullopt);
    }

    // The record a chosen row stands for; none for the row of no record and for no row.
    static std::optional<Record> chosenRecord(const std::shared_ptr<const RowConfig> &row) {
        if (const auto *record = dynamic_cast<const HourvaneDropdown::ValueRowConfig<Record> *>(row.get())) {
            return record->value;
        }
        return std::nullopt;
    }

private:
    // The store calls the picker's own choices of what to ask for.
    typename Store::Source source() {
        return {
            [this](DataProvider &provider, int number, std::optional<QString> query) {
                return pageOf(provider, number, std::move(query));
            },
            [this](DataProvider &provider) { return firstPage(provider); },
            [this](const QList<Record> &delivered, int number, bool searching) {
                return keptOf(delivered, number, searching);
            },
        };
    }

    void showRecords(bool selectFirst, bool filtering) {
        if (combobox) {
            combobox->setItems(makeItems(m_store.records(), filtering), selectFirst);
        }
    }

    Store m_store;
};

} // namespace hv
