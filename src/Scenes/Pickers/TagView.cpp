/*
 * Turns the typed name into a tag and hands it to the store, unless a stored tag already has that
 * name.
 */
#include "Scenes/Pickers/TagView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/VersionedTextField.h"

namespace hv {

TagView::TagView(DataProvider *provider, const QString &name, std::function<void(const Tag &)> onSave,
                 std::function<void()> onDismiss, QWidget *parent)
    : CreateForm(*provider, localized("Tag name"), name, localized("Add tag"), std::move(onDismiss), parent),
      m_provider(provider), m_onSave(std::move(onSave)) {
    // CreateForm's constructor cannot reach this class's isAddDisabled(), so the button's state is
    // settled here, once the override applies.
    updateAddButton();
}

bool TagView::isNameEmpty() const {
    return nameField()->text().isEmpty();
}

void TagView::createTag() {
    if (!m_provider) {
        return;
    }
    const QString name = nameField()->text();
    if (m_provider->tagExists(name)) {
        showRefusal(localized("Create tag"), localized("Tag with the same name already exists"));
        return;
    }
    const Tag tag = m_provider->newTag(name);
    // The closure owns a copy of the tag, so it needs nothing from the form.
    store().save<Tag>([tag](DataProvider &provider) { return provider.createTag(tag); }, thenDismiss<Tag>(m_onSave));
}

} // namespace hv
