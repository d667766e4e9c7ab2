#include "Platform/WindowDecorations.h"
#include "Platform/X11TestSupport.h"
#include "support/CoroutineTest.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace hv::test {

namespace {

// A client of its own that claims, or gives up, the first screen's compositing manager selection, as a
// compositor does when it starts and ends.
class StandInCompositor {
public:
    explicit StandInCompositor(const QByteArray &display) : m_connection(xcb_connect(display.constData(), nullptr)) {}
    ~StandInCompositor() { xcb_disconnect(m_connection); }

    bool connected() const { return !xcb_connection_has_error(m_connection); }

    void claim() {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t owner = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const char *name = "_NET_WM_CM_S0";
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        xcb_set_selection_owner(m_connection, owner, atom->atom, XCB_CURRENT_TIME);
        std::free(atom);
        // A round trip, so the claim has reached the server before anyone asks.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    xcb_connection_t *const m_connection;
};

} // namespace

TEST(WindowDecorations, TheCompositingManagerCountsWhileItsClientHoldsTheScreensSelection) {
    Xvfb server;
    if (!server.start({})) {
        GTEST_SKIP() << "Xvfb is not installed or did not start";
    }
    xcb_connection_t *const program = xcb_connect(server.display().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(program));

    EXPECT_FALSE(compositingManagerRuns(program)) << "a server nobody has composited yet";
    {
        StandInCompositor compositor(server.display());
        ASSERT_TRUE(compositor.connected());
        compositor.claim();
        EXPECT_TRUE(compositingManagerRuns(program));
    }
    // The selection goes with the client that held it, once the server has seen that client's connection close,
    // which no reply of the compositor's own can confirm.
    EXPECT_TRUE(spinUntil([&] { return !compositingManagerRuns(program); })) << "a compositor that has ended";
    xcb_disconnect(program);
}

TEST(WindowDecorations, OffX11WindowsCountAsComposited) {
    // The suite runs on Qt's offscreen platform, which draws every window into an image.
    EXPECT_TRUE(windowsComposited());
}

} // namespace hv::test
