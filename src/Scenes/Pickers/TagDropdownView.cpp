#include "Scenes/Pickers/TagDropdownView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Localization.h"

namespace hv {

namespace {
const QString tagSymbol = QStringLiteral("tag.fill");
} // namespace

TagDropdownView::TagDropdownView(DataProvider *provider, QString label, QList<Tag> selected, Builder builder,
                                 AddAction onAdd, QWidget *parent)
    : PickerView(provider, std::move(label), HourvaneComboBox::Config::searchable(tagSymbol), std::move(onAdd), parent),
      m_selected(std::move(selected)), m_coordinator(std::make_unique<Coordinator>(this, *provider)) {
    start(m_coordinator.get(), provider->canCreateTags(), localized("Create new tag"), builder);
}

TagDropdownView::~TagDropdownView() = default;

void TagDropdownView::setSelected(QList<Tag> tags) {
    m_selected = std::move(tags);
    updateComboBox();
}

// The field keeps the search text; the rows follow the choice, with the chosen tags on top.
void TagDropdownView::updateComboBox() {
    m_coordinator->redraw();
    PickerView::updateComboBox();
}

void TagDropdownView::Coordinator::comboBoxDidSelect(HourvaneComboBox *comboBox,
                                                     const std::shared_ptr<const RowConfig> &row) {
    const std::optional<Tag> tag = chosenRecord(row);
    if (!tag) {
        return;
    }
    comboBox->dropdown()->close();
    QList<Tag> tags = m_parent->m_selected;
    if (isChosen(tag->id)) {
        tags.removeIf([&](const Tag &chosen) { return chosen.id == tag->id; });
    } else {
        tags.append(*tag);
    }
    m_parent->setSelected(tags);
    emit m_parent->selectedChanged(m_parent->m_selected);
    comboBox->setStringValue(QString());
    loadFirstPage();
}

QCoro::Task<QList<Tag>> TagDropdownView::Coordinator::pageOf(DataProvider &provider, int number,
                                                             std::optional<QString> query) {
    return provider.tags(number, std::move(query));
}

// The service may answer a search with archived tags; the first page leaves them out.
QList<Tag> TagDropdownView::Coordinator::keptOf(const QList<Tag> &delivered, int number, bool searching) const {
    if (number != 1 || !searching) {
        return delivered;
    }
    QList<Tag> kept = delivered;
    kept.removeIf([](const Tag &tag) { return tag.archived; });
    return kept;
}

// The chosen tags first, also those no loaded page holds, each once and as the owner holds it; within the chosen
// and within the others by name without regard to case.
QList<HourvaneDropdown::Item> TagDropdownView::Coordinator::makeItems(const QList<Tag> &list, bool) const {
    const QList<Tag> joined = removingDuplicates(m_parent->m_selected + list, &Tag::id);
    const auto sorted =
        sortedByKey(joined, [this](const Tag &tag) { return std::pair(!isChosen(tag.id), caseFoldedKey(tag.name)); });
    QList<HourvaneDropdown::Item> items;
    for (const Tag &tag : sorted) {
        items << HourvaneDropdown::Item::row(tag, std::nullopt, tag.name, true);
    }
    return items;
}

bool TagDropdownView::Coordinator::isChosen(const std::optional<QString> &id) const {
    return id && std::any_of(m_parent->m_selected.cbegin(), m_parent->m_selected.cend(),
                             [&](const Tag &tag) { return tag.id == *id; });
}

void TagDropdownView::Coordinator::recordAdded() {
    if (combobox) {
        combobox->setStringValue(QString());
    }
    loadFirstPage();
}

} // namespace hv
