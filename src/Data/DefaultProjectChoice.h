#pragma once

#include <QCoroTask>

#include <functional>

namespace hv {

class DataProvider;

// The refresh of the last-used project and the check of a stored specific project, as the provider's members
// of the same names do them, but storing their outcome only while stillWanted() holds when the answer comes:
// a choice the user made while the answer was on its way stands. The check still throws its failure.
QCoro::Task<> refreshLastUsedDefaultProject(DataProvider &provider, std::function<bool()> stillWanted);
QCoro::Task<> validateSpecificDefaultProject(DataProvider &provider, std::function<bool()> stillWanted);

} // namespace hv
