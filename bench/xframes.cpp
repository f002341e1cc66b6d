// Times a program on the user's clock: launches it on the X display named by $DISPLAY and tells
// when each of its windows is first drawn, in milliseconds from the launch. Nothing in the
// program measures itself: the moments are seen from outside, as X events. Every window made
// on the root gets a DAMAGE watch as soon as the server reports it created, before the program
// can map it, and the first DamageNotify on it is the moment its first frame reached the
// screen (the server paints no background of its own for Qt's windows).
//
//   xframes COUNT PROGRAM [ARGUMENTS...]
//
// Waits for COUNT windows to be drawn (at most 30 seconds), prints "frame N MS" for each, in
// the order they were drawn, then ends the program with SIGTERM. Exit status 0 when COUNT
// windows were drawn, 1 otherwise.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s COUNT PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int wanted = std::atoi(argv[1]);

    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "xframes: no X display\n");
        return 2;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "xframes: the X server has no DAMAGE extension\n");
        return 2;
    }
    free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the watch is in force before the program starts.
    if (xcb_generic_error_t *error = xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask))) {
        std::fprintf(stderr, "xframes: cannot watch the root window (error %d)\n", error->error_code);
        return 2;
    }

    const Clock::time_point launch = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::fprintf(stderr, "xframes: cannot start %s\n", argv[2]);
        return 2;
    }

    std::set<xcb_window_t> drawn;
    std::vector<double> frames;
    const int fd = xcb_get_file_descriptor(x);
    bool childGone = false;
    while (int(frames.size()) < wanted && millisecondsSince(launch) < 30000 && !xcb_connection_has_error(x)) {
        std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(xcb_poll_for_event(x), &free);
        if (!event) {
            if (!childGone && waitpid(child, nullptr, WNOHANG) == child) {
                childGone = true;   // it ended on its own; its last events may still be queued
                continue;
            }
            if (childGone)
                break;
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 50);
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event.get());
            xcb_damage_create(x, xcb_generate_id(x), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(x);
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event.get());
            if (drawn.insert(notify->drawable).second)
                frames.push_back(millisecondsSince(launch));
            xcb_damage_destroy(x, notify->damage);
            xcb_flush(x);
        }
        // Errors (a window gone before its watch was made) and other events are passed over.
    }

    for (size_t i = 0; i < frames.size(); ++i)
        std::printf("frame %zu %.2f\n", i + 1, frames[i]);
    if (!childGone) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    xcb_disconnect(x);
    return int(frames.size()) >= wanted ? 0 : 1;
}
