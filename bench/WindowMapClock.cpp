// Starts a program and tells, from the X server's own notice, when its first window is mapped: the moment a user
// sees it appear. bench/desktop-figures starts the program and the bare window through it.
//
//   WindowMapClock <program> [arguments]
//
// Prints "pid <pid>", "started <ns since the epoch>", then "mapped <ms since the start>" once the first
// top-level window of that process (by its _NET_WM_PID) is mapped; it stays until the program ends, passes on
// SIGTERM and SIGINT, and exits with the program's status.

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

pid_t child = 0;

void forward(int signal) {
    if (child > 0) {
        kill(child, signal);
    }
}

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t *connection, const char *name) {
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::optional<pid_t> windowPid(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pidAtom) {
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                               nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4) {
        return std::nullopt;
    }
    return pid_t(*static_cast<const uint32_t *>(xcb_get_property_value(reply.get())));
}

// Whether the window is a mapped top-level window of the program.
bool isProgramsMappedWindow(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pidAtom) {
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    return attributes && !attributes->override_redirect && attributes->map_state != XCB_MAP_STATE_UNMAPPED &&
           windowPid(connection, window, pidAtom) == child;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: WindowMapClock <program> [arguments]\n");
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "No X display.\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID");
    // Every window made on the root is watched from its creation, before the program can map it; a window
    // manager that reparents it still reports its map to this watch.
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &rootMask);
    // A round trip, so the watch stands before the program starts.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const auto start = std::chrono::steady_clock::now();
    const auto wallStart = std::chrono::system_clock::now();
    child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "Cannot start %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    signal(SIGTERM, forward);
    signal(SIGINT, forward);
    std::printf("pid %d\nstarted %lld\n", int(child),
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(wallStart.time_since_epoch()).count()));
    std::fflush(stdout);

    bool reported = false;
    const uint32_t windowMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            break;
        }
        pollfd fd{.fd = xcb_get_file_descriptor(connection), .events = POLLIN, .revents = 0};
        poll(&fd, 1, 50);
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const auto elapsed = std::chrono::steady_clock::now() - start;
            std::optional<xcb_window_t> candidate;
            switch (event->response_type & 0x7f) {
            case XCB_CREATE_NOTIFY: {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                if (created->parent == root && !created->override_redirect) {
                    xcb_change_window_attributes(connection, created->window, XCB_CW_EVENT_MASK, &windowMask);
                    // It may have been mapped before the watch reached the server.
                    candidate = created->window;
                }
                break;
            }
            case XCB_MAP_NOTIFY:
                candidate = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                break;
            case XCB_PROPERTY_NOTIFY: {
                // The process id may be set after the map.
                const auto *changed = reinterpret_cast<xcb_property_notify_event_t *>(event);
                if (changed->atom == pidAtom) {
                    candidate = changed->window;
                }
                break;
            }
            default:
                break;
            }
            std::free(event);
            if (!reported && candidate && isProgramsMappedWindow(connection, *candidate, pidAtom)) {
                reported = true;
                std::printf("mapped %.1f\n", std::chrono::duration<double, std::milli>(elapsed).count());
                std::fflush(stdout);
            }
        }
        if (xcb_connection_has_error(connection)) {
            waitpid(child, &status, 0);
            break;
        }
    }
    xcb_disconnect(connection);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
