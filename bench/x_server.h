#pragma once

// The X server the program benchmark starts its children on: an Xvfb of its own when one
// is installed (a quiet server of a known size and no window manager), else the one
// DISPLAY names. It watches the root window, so that the benchmark sees the moment a child
// maps its first window.

#include <filesystem>
#include <memory>
#include <string>

namespace ee::bench {

class XServer {
public:
    // The server, or nothing when none can be had; why says why not.
    static std::unique_ptr<XServer> start(std::string &why);
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // ":37", as DISPLAY takes it.
    const std::string &display() const { return display_; }
    // "Xvfb :37, 1280x800x24, no window manager", for the benchmark's table.
    const std::string &description() const { return description_; }
    // A descriptor that is readable when events have come.
    int fd() const;
    // Forgets the events that have come so far (the last child's windows going).
    void forget_events();
    // Reads the events that have come; true when a top-level window has been mapped since
    // the last forget_events().
    bool mapped();

private:
    XServer() = default;
    bool connect(std::string &why);

    struct Connection;
    std::unique_ptr<Connection> c_;
    std::string display_;
    std::string description_;
    int server_pid_ = 0; // our own Xvfb, ended with the object
    bool mapped_ = false;
};

} // namespace ee::bench
