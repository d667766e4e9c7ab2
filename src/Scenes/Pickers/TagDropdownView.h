#pragma once

#include "Models/Tag.h"
#include "Scenes/Pickers/PagedPicker.h"
#include "Scenes/Pickers/PickerView.h"

#include <memory>

namespace hv {

class DataProvider;

// The picker of any number of tags of the current workspace: the chosen tags first, each with the check mark,
// then the workspace's tags page by page, searched by the typed text. Each pick adds the tag to the choice or
// takes it out, closes the list and empties the field, which only ever holds the search text. A create row
// proposes the typed text as a new tag when the owner gives onAdd and the user may create tags. The owner sets
// the choice with setSelected() and hears the user's changes through selectedChanged.
class TagDropdownView : public PickerView {
    Q_OBJECT
public:
    class Coordinator;

    // Whether a create row is offered is decided here, once; builder is called once with the new combo box,
    // before the first page is asked for.
    TagDropdownView(DataProvider *provider, QString label, QList<Tag> selected, Builder builder, AddAction onAdd,
                    QWidget *parent = nullptr);
    ~TagDropdownView() override;

    const QList<Tag> &selected() const { return m_selected; }
    void setSelected(QList<Tag> tags);

    Coordinator *coordinator() const { return m_coordinator.get(); }

signals:
    // The user added a tag to the choice or took one out.
    void selectedChanged(const QList<Tag> &tags);

protected:
    void updateComboBox() override;

private:
    friend class Coordinator;

    QList<Tag> m_selected;
    std::unique_ptr<Coordinator> m_coordinator;
};

class TagDropdownView::Coordinator final : public PagedPickerCoordinator<Tag> {
public:
    Coordinator(TagDropdownView *parent, DataProvider &provider)
        : PagedPickerCoordinator(provider, FullPage::exact), m_parent(parent) {}

    // A pick toggles the tag in the choice and ends a search: the unfiltered list is loaded again.
    void comboBoxDidSelect(HourvaneComboBox *comboBox, const std::shared_ptr<const RowConfig> &row) override;

protected:
    QCoro::Task<QList<Tag>> pageOf(DataProvider &provider, int number, std::optional<QString> query) override;
    QList<Tag> keptOf(const QList<Tag> &delivered, int number, bool searching) const override;
    QList<HourvaneDropdown::Item> makeItems(const QList<Tag> &list, bool filtering) const override;
    std::optional<QString> nameOf(const Tag &tag) const override { return tag.name; }
    bool isChosen(const std::optional<QString> &id) const override;
    AddAction onAdd() const override { return m_parent->m_onAdd; }
    void recordAdded() override;

private:
    TagDropdownView *m_parent;
};

} // namespace hv
