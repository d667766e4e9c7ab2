#pragma once

#include "ExtensionsAndHelpers/Extensions/Collection.h"
#include "ExtensionsAndHelpers/Launch.h"
#include "Scenes/_Components/HourvaneComboBox.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <exception>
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

// What the pickers that page through the service share: the loaded records, the last page asked for, whether the
// list holds search results, the paging threshold, the create row's proposal and the check mark by record id.
//
// Loads are coroutines started on the main thread. Only the newest load applies its result: an older one that
// finishes later (the user typed on) is dropped, so a slow answer never replaces a newer one. A failed load is
// dropped without a message and leaves the rows as they were; a failed next page also leaves the page number
// where it was, so scrolling to the end asks for that page again.
template <typename Record> class PagedPickerCoordinator : public QObject, public HourvaneComboBoxDelegate {
public:
    static constexpr int pageSize = 50;
    using Fetch = std::function<QCoro::Task<QList<Record>>()>;
    using AddAction = std::function<void(HourvaneDropdown::AddProposal)>;

    // When the pages loaded so far count as full, so that a next page may follow: every page with all its
    // records, or with one short (a service that may drop one from a page).
    enum class FullPage { exact, oneShort };

    explicit PagedPickerCoordinator(FullPage fullPage = FullPage::oneShort) : m_fullPage(fullPage) {}

    QList<Record> records;
    int page = 1;
    bool isFiltering = false;
    QPointer<HourvaneComboBox> combobox;

    void loadFirstPage() {
        page = 1;
        isFiltering = false;
        load(firstPage(), false, true, false);
    }

    void search(const QString &text) {
        page = 1;
        isFiltering = true;
        load(pageOf(1, text), false, true, true);
    }

    // Pages come full but for the last. What a page delivered counts, also the records the list left out.
    void loadNextPage(const std::optional<QString> &query) {
        const qsizetype delivered = records.size() + m_leftOut + (m_fullPage == FullPage::oneShort ? 1 : 0);
        if (delivered < qsizetype(pageSize) * page) {
            return;
        }
        ++page;
        const std::optional<QString> sent = query ? std::optional(query->toLower()) : std::nullopt;
        load(pageOf(page, sent), true, false, query.has_value());
    }

    void setRecords(const QList<Record> &list, bool selectFirst, bool filtering) {
        records = list;
        if (combobox) {
            combobox->setItems(makeItems(records, filtering), selectFirst);
        }
    }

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
        loadNextPage(isFiltering ? std::optional(comboBox->stringValue()) : std::nullopt);
    }

    // The typed text becomes the proposed name, unless a loaded record already bears exactly that name.
    void comboBoxDidChooseAddProposal(HourvaneComboBox *comboBox) override {
        comboBox->dropdown()->close();
        const AddAction add = onAdd();
        if (!add) {
            return;
        }
        const QString typed = comboBox->stringValue();
        const bool taken = std::any_of(records.cbegin(), records.cend(),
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
    // The first page of the unfiltered list.
    virtual Fetch firstPage() { return pageOf(1, std::nullopt); }
    // A page of the list (no query) or of the search for the query.
    virtual Fetch pageOf(int number, std::optional<QString> query) = 0;
    // What the list keeps of a delivered page.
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
    void load(Fetch fetch, bool append, bool selectFirst, bool filtering) {
        const quint64 ticket = ++m_lastLoad;
        const int requestedPage = page;
        if (combobox) {
            combobox->setLoading(true);
        }
        launch(
            [self = QPointer(this), fetch = std::move(fetch), ticket, requestedPage, append, selectFirst,
             filtering]() -> QCoro::Task<> {
                std::optional<QList<Record>> result;
                try {
                    auto task = fetch();
                    result = co_await task;
                } catch (const std::exception &) {
                    // Dropped: the list keeps what it shows.
                }
                if (!self || self->m_lastLoad != ticket) {
                    co_return;
                }
                self->stopLoading();
                if (!result) {
                    if (append) {
                        self->page = requestedPage - 1;
                    }
                    co_return;
                }
                const QList<Record> kept = self->keptOf(*result, requestedPage, filtering);
                self->m_leftOut = (append ? self->m_leftOut : 0) + result->size() - kept.size();
                const QList<Record> list = append ? self->records + kept : kept;
                self->setRecords(removingDuplicates(list, &Record::id), selectFirst, filtering);
            },
            this);
    }

    void stopLoading() {
        if (combobox) {
            combobox->setLoading(false);
        }
    }

    const FullPage m_fullPage;
    // Records that the loaded pages delivered and the list left out.
    qsizetype m_leftOut = 0;
    quint64 m_lastLoad = 0;
};

} // namespace hv
