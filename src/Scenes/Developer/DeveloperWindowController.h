#pragma once

#include "Scenes/_Components/BaseNSViews.h"

#include <memory>

namespace hv {

class DataProvider;
class DeveloperView;

// The developer console's window: resizable and closable, not minimisable, following the application's theme,
// its content the console's root view. It is built here and neither shown nor placed: the opener centres it.
class DeveloperWindowController : public BaseNSWindowController {
    Q_OBJECT
public:
    static constexpr QSize contentSize{1000, 600};

    explicit DeveloperWindowController(DataProvider &provider, QObject *parent = nullptr);
    ~DeveloperWindowController() override;

    DeveloperView *view() const { return m_view; }

private:
    std::unique_ptr<QWidget> m_ownedWindow;
    DeveloperView *m_view = nullptr;
};

} // namespace hv
