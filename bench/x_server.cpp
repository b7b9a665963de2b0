/*
 * Gets an X server for the benchmark and notices when a client maps a top-level window on it.
 * start() either launches Xvfb, learning its display number through a pipe, or takes the display
 * named by DISPLAY; connect() then opens an XCB connection and asks for notices about the root's
 * children. Events queue on that connection: forget_events() empties the queue and clears mapped_,
 * while mapped() drains it and may set the flag. The destructor disconnects before it ends a
 * server started here.
 */
#include "bench/x_server.h"

#include "bench/on_path.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace ee::bench {

namespace {

constexpr const char *kScreen = "1280x800x24";

// Starts Xvfb on a display it picks itself; the display's number, or -1.
int start_xvfb(const std::string &program, int &pid)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    // The child inherits the write end under the same descriptor number, so the number can be
    // passed as text.
    const std::string fd_text = std::to_string(fds[1]);
    std::vector<std::string> args{program, "-displayfd", fd_text, "-screen", "0", kScreen, "-nolisten", "tcp",
                                  "-noreset"};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, read() sees end of file if the server exits without writing.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        // 0 tells the destructor that there is no process to end.
        pid = 0;
        return -1;
    }
    // The server writes its display's number once it takes connections.
    std::string text;
    pollfd p{fds[0], POLLIN, 0};
    // The number may come in pieces, so reading goes on to the newline. The ten seconds limit each
    // wait, not the whole loop.
    while (text.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
        char buf[32];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, std::size_t(n));
    }
    close(fds[0]);
    // pid stays set here, so the XServer holding it still ends the server.
    if (text.find('\n') == std::string::npos)
        return -1;
    return std::atoi(text.c_str());
}

} // namespace

struct XServer::Connection {
    xcb_connection_t *c = nullptr;
    xcb_window_t root = 0;
};

std::unique_ptr<XServer> XServer::start(std::string &why)
{
    std::unique_ptr<XServer> x(new XServer);
    if (const std::string xvfb = on_path("Xvfb"); !xvfb.empty()) {
        const int number = start_xvfb(xvfb, x->server_pid_);
        if (number < 0) {
            why = "Xvfb did not start";
            return nullptr;
        }
        x->display_ = ":" + std::to_string(number);
        x->description_ = "Xvfb " + x->display_ + ", " + kScreen + ", no window manager";
    } else if (const char *d = std::getenv("DISPLAY"); d && *d) {
        x->display_ = d;
        x->description_ = std::string("the X server of DISPLAY=") + d;
    } else {
        why = "neither Xvfb (Debian's xvfb) nor DISPLAY";
        return nullptr;
    }
    if (!x->connect(why))
        return nullptr;
    return x;
}

bool XServer::connect(std::string &why)
{
    c_ = std::make_unique<Connection>();
    int screen_number = 0;
    c_->c = xcb_connect(display_.c_str(), &screen_number);
    // xcb_connect returns an object even when it fails, and the destructor disconnects that one
    // too.
    if (xcb_connection_has_error(c_->c)) {
        why = "no connection to the X server " + display_;
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_->c));
    // Screens can only be reached by stepping: for ":0.1" screen_number is 1 and one step is made.
    for (int i = 0; i < screen_number && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        why = "the X server " + display_ + " has no screen";
        return false;
    }
    c_->root = it.data->root;
    // Every window made on the root, and so mapped there, is told.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_->c, c_->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_->c);
    return true;
}

XServer::~XServer()
{
    if (c_ && c_->c)
        xcb_disconnect(c_->c);
    // The test matters: kill() with pid 0 would signal the benchmark's own process group.
    // waitpid() then reaps the child.
    if (server_pid_ > 0) {
        kill(server_pid_, SIGTERM);
        waitpid(server_pid_, nullptr, 0);
    }
}

int XServer::fd() const
{
    return xcb_get_file_descriptor(c_->c);
}

void XServer::forget_events()
{
    // A round trip, so that everything the server sent before now is here to be forgotten.
    free(xcb_get_input_focus_reply(c_->c, xcb_get_input_focus(c_->c), nullptr));
    while (xcb_generic_event_t *e = xcb_poll_for_event(c_->c))
        free(e);
    mapped_ = false;
}

bool XServer::mapped()
{
    while (xcb_generic_event_t *e = xcb_poll_for_event(c_->c)) {
        // The top bit only marks an event sent by another client, so it is masked off before
        // comparing.
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto *m = reinterpret_cast<const xcb_map_notify_event_t *>(e);
            // A popup (a menu, a tooltip) does not count.
            if (m->event == c_->root && !m->override_redirect)
                mapped_ = true;
        }
        free(e);
    }
    return mapped_;
}

} // namespace ee::bench
