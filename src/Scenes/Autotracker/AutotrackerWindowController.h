#pragma once

#include "Scenes/_Components/BaseNSViews.h"

#include <memory>

namespace hv {

class AutotrackerView;
class DataProvider;

// The automatic tracker's window, made for the session's provider and set up once; the window and its content
// live as long as the controller.
class AutotrackerWindowController : public BaseNSWindowController {
    Q_OBJECT
public:
    explicit AutotrackerWindowController(DataProvider &provider);
    ~AutotrackerWindowController() override;

    AutotrackerView *contentView() const { return m_content; }

    // The window maker of the shell.
    static std::unique_ptr<BaseNSWindowController> make(DataProvider &provider);

private:
    std::unique_ptr<QWidget> m_window;
    AutotrackerView *m_content;
};

} // namespace hv
