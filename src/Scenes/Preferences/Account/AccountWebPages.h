#pragma once

#include "Data/DataProvider.h"

#include <QCoroTask>
#include <QPointer>
#include <QUrl>

namespace hv {

// Whether an address may be handed to the browser: https, or http to this machine alone (the local service).
bool isOpenableWebAddress(const QUrl &address);

// Opens a page of the account in the default browser, signed in by the exchange token its address carries (so
// the address is never logged). Offline, or when the address cannot be had or may not be opened, nothing
// happens and nothing is said.
QCoro::Task<> openAccountPage(QPointer<DataProvider> provider, DataProvider::RedirectURL page);
// The page on which the account is deleted: the menu's "Delete account" and the account preferences open it.
QCoro::Task<> openAccountDeletionPage(QPointer<DataProvider> provider);

// The address as it may be written to the log: without the exchange token that a signed-in page address
// carries in its path, nor one in its query.
QString loggableURL(const QUrl &url);

} // namespace hv
