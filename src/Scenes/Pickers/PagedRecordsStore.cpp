/*
 * Numbers the loads and judges full pages for the store template, and joins the favourites with
 * the first project page.
 */
#include "Scenes/Pickers/PagedRecordsStore.h"

namespace hv {

PagedLoadingStore::PagedLoadingStore(DataProvider &provider, FullPage fullPage, QObject *parent)
    : QObject(parent), m_provider(&provider), m_fullPage(fullPage) {}

quint64 PagedLoadingStore::beginLoad() {
    m_isLoading = true;
    emit loadingChanged(true);
    return ++m_lastLoad;
}

// Reached only by the newest load, so an older one finishing earlier leaves the loading state on.
void PagedLoadingStore::endLoad() {
    m_isLoading = false;
    emit loadingChanged(false);
}

// On page 2, oneShort takes 99 delivered records as full (99 + 1 >= 100) but not 98; exact needs
// 100.
bool PagedLoadingStore::pagesAreFull(qsizetype delivered) const {
    const qsizetype counted = delivered + (m_fullPage == FullPage::oneShort ? 1 : 0);
    return counted >= qsizetype(pageSize) * m_page;
}

QCoro::Task<QList<Project>> favoritesAndFirstPage(DataProvider &provider) {
    std::optional<QCoro::Task<QList<Project>>> favorites;
    if (provider.workspace().settings.projectFavorites) {
        favorites.emplace(provider.favoriteProjects(1));
    }
    // The provider may be gone once anything is awaited: nothing below reaches it.
    QCoro::Task<QList<Project>> list = provider.projects(1);
    QList<Project> favoriteProjects;
    if (favorites) {
        try {
            favoriteProjects = co_await *favorites;
        } catch (const std::exception &) {
            // The page is shown without them.
        }
    }
    const QList<Project> page = co_await list;
    // A favourite that is also on the page appears twice here; the store's apply removes repeats
    // by id.
    co_return favoriteProjects + page;
}

} // namespace hv
