/*
 * Lets the user pick one project, or none, from a paged and searchable combo box. The view holds
 * the choice and shows its title and colour; its coordinator loads the pages, turns them into
 * grouped rows and takes the user's pick. setSelected() changes the choice silently, while a pick
 * from the list also emits selectedChanged. The view owns the coordinator, which points back to it
 * without owning it.
 */
#include "Scenes/Pickers/ProjectDropdownView.h"

#include "Data/DataProvider.h"
#include "ExtensionsAndHelpers/Extensions/String.h"
#include "ExtensionsAndHelpers/Extensions/StringFormat.h"
#include "ExtensionsAndHelpers/Localization.h"
#include "Scenes/_Components/ControlTheme.h"

#include <map>

namespace hv {

namespace {

// The key of the favourites' group inside makeItems(), not the text shown: the heading is
// localized when the rows are made.
const QString favoritesGroup = QStringLiteral("Favorites");
const QString circleSymbol = QStringLiteral("circle.fill");

// A client with a blank name counts as no client, in the title and in the grouping alike.
std::optional<QString> clientNameOf(const Project &project) {
    return project.client ? nilIfBlank(project.client->name) : std::nullopt;
}

} // namespace

QString displayTitle(const Project &project, const DataProvider &provider) {
    QString title = project.name.value_or(provider.noProjectText());
    if (const auto client = clientNameOf(project)) {
        title += QStringLiteral(" - ") + project.client->name;
    }
    return title;
}

ProjectDropdownView::ProjectDropdownView(DataProvider *provider, QString label, std::optional<Project> selected,
                                         Builder builder, AddAction onAdd, QWidget *parent)
    : PickerView(provider, std::move(label), HourvaneComboBox::Config::searchable(circleSymbol), std::move(onAdd),
                 parent),
      m_selected(std::move(selected)), m_coordinator(std::make_unique<Coordinator>(this, *provider)) {
    // Runs in the body, once m_selected and m_coordinator are set: start() hands over the
    // coordinator and ends in updateComboBox(), whose override here reads m_selected. The provider
    // must not be null at this point, though m_provider may become null later.
    start(m_coordinator.get(), provider->canCreateProjectsAndClients(),
          stringWithFormat(localized("Create new {project}"), {provider->projectLabel()}), builder);
}

ProjectDropdownView::~ProjectDropdownView() = default;

void ProjectDropdownView::setSelected(std::optional<Project> project) {
    m_selected = std::move(project);
    updateComboBox();
}

void ProjectDropdownView::updateText() {
    // With no choice, or once the provider is gone, the field is emptied.
    m_comboBox->setStringValue(m_selected && m_provider ? displayTitle(*m_selected, *m_provider) : QString());
}

void ProjectDropdownView::updateComboBox() {
    updateText();
    m_comboBox->setIconTint(m_selected ? std::optional(m_selected->badgeColor) : std::nullopt);
    PickerView::updateComboBox();
}

void ProjectDropdownView::Coordinator::comboBoxDidBeginEditing(HourvaneComboBox *) {
    m_parent->updateText();
}

void ProjectDropdownView::Coordinator::comboBoxDidEndEditing(HourvaneComboBox *) {
    m_parent->updateText();
    // Without a search the unfiltered list is already there, so nothing is loaded again.
    if (isFiltering()) {
        loadFirstPage();
    }
}

void ProjectDropdownView::Coordinator::comboBoxDidSelect(HourvaneComboBox *comboBox,
                                                         const std::shared_ptr<const RowConfig> &row) {
    comboBox->dropdown()->close();
    // The choice is stored before the signal, so a slot that reads selected() gets the new one,
    // and before the reload, since isChosen() compares with m_selected.
    m_parent->setSelected(chosenRecord(row));
    emit m_parent->selectedChanged(m_parent->m_selected);
    loadFirstPage();
}

QCoro::Task<QList<Project>> ProjectDropdownView::Coordinator::firstPage(DataProvider &provider) {
    return favoritesAndFirstPage(provider);
}

QCoro::Task<QList<Project>> ProjectDropdownView::Coordinator::pageOf(DataProvider &provider, int number,
                                                                     std::optional<QString> query) {
    return query ? provider.projects(number, *query) : provider.projects(number);
}

// Favourites first, then the projects without a client, then one group per client by name without regard
// to case; within a group the projects by name without regard to case.
QList<HourvaneDropdown::Item> ProjectDropdownView::Coordinator::makeItems(const QList<Project> &list,
                                                                          bool filtering) const {
    const DataProvider *provider = m_parent->m_provider;
    if (!provider) {
        return {};
    }
    const bool favoritesOn = provider->workspace().settings.projectFavorites;
    const QString noClient = provider->noClientText();
    // Being a favourite goes before the client, so a project lands in one group only. Clients are
    // told apart by name here: two with the same name share a group.
    const auto groupOf = [&](const Project &project) {
        if (favoritesOn && provider->isFavorite(project)) {
            return favoritesGroup;
        }
        return clientNameOf(project) ? project.client->name : noClient;
    };
    const auto rank = [&](const QString &group) { return group == favoritesGroup ? 0 : group == noClient ? 1 : 2; };
    // QHash has no order of its own, so this list keeps the groups in the order they were first
    // met.
    QList<QString> groups;
    QHash<QString, QList<Project>> members;
    for (const Project &project : list) {
        const QString group = groupOf(project);
        if (!members.contains(group)) {
            groups.append(group);
        }
        members[group].append(project);
    }
    // Pairs compare by rank first, then by lowercase name: clients "beta" and "Alpha" both rank 2,
    // and "alpha" puts the second one first. Names that differ only in case stay separate groups,
    // in the order met.
    std::stable_sort(groups.begin(), groups.end(), [&](const QString &a, const QString &b) {
        return std::pair(rank(a), a.toLower()) < std::pair(rank(b), b.toLower());
    });

    QList<HourvaneDropdown::Item> items;
    // The row for no project is left out of search results, and out of a workspace that requires a
    // project.
    if (!filtering && !provider->workspace().settings.forceProjects) {
        items << HourvaneDropdown::Item::row(
            std::optional<Project>(), HourvaneDropdown::LeadingImage{circleSymbol, controlTheme::secondaryLabel()},
            provider->noProjectText(), true);
    }
    for (const QString &group : groups) {
        items << HourvaneDropdown::Item::group(group == favoritesGroup ? localized("Favorites") : group);
        QList<Project> projects = members.value(group);
        // An unnamed project sorts as empty text, ahead of the named ones; equal names keep the
        // order they were loaded in.
        std::stable_sort(projects.begin(), projects.end(), [](const Project &a, const Project &b) {
            return a.name.value_or(QString()).toLower() < b.name.value_or(QString()).toLower();
        });
        for (const Project &project : projects) {
            QString label = project.name.value_or(localized("No Name"));
            // The favourites' heading does not tell the client, so the row does, as in "Website -
            // North". In a client's own group the heading already says it.
            if (favoritesOn && provider->isFavorite(project) && clientNameOf(project)) {
                label += QStringLiteral(" - ") + project.client->name;
            }
            items << HourvaneDropdown::Item::row(
                project, HourvaneDropdown::LeadingImage{circleSymbol, project.badgeColor}, label, true);
        }
    }
    return items;
}

} // namespace hv
