/*
 * Runs an HTTP server on one background thread and answers as the test's handler says, faults
 * included. The constructor opens the socket and starts the thread; serve() takes one connection
 * at a time, and answer() reads the head, records the request, calls the handler and sends its
 * reply. The handler therefore runs on the server's thread, not the test's. The waits for input
 * are cut into short polls so that stop_, set by the destructor, is soon noticed.
 */
#include "tests/support/loopback_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace ee::test {

namespace {

// Checked before each read, so a head can pass it by nearly one 4096-byte buffer.
constexpr std::size_t kMaxHead = 64 * 1024;
constexpr auto kStep = std::chrono::milliseconds(10);
// The longest a stalled or slow answer waits before the server gives up on its own.
constexpr auto kLongestWait = std::chrono::seconds(20);

int listening_socket(int &port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it took.
    a.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        throw std::runtime_error(std::string("bind: ") + std::strerror(errno));
    }
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a client that has gone
// into a false return; without it SIGPIPE could end the test process.
bool send_all(int fd, const std::string &s)
{
    std::size_t sent = 0;
    while (sent < s.size()) {
        const ssize_t n = ::send(fd, s.data() + sent, s.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string head_of(const HttpReply &r, bool with_length)
{
    std::string h = "HTTP/1.1 " + std::to_string(r.status) + " " + r.reason + "\r\n";
    h += "Content-Type: " + r.content_type + "\r\n";
    if (with_length)
        h += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    else
        h += "Transfer-Encoding: chunked\r\n";
    h += "Connection: close\r\n\r\n";
    return h;
}

} // namespace

LoopbackHttp::LoopbackHttp(Handler handler) : handler_(std::move(handler))
{
    // The socket listens before the thread starts, so a client can connect as soon as the
    // constructor returns, and a throw here leaves no thread to join.
    listen_fd_ = listening_socket(port_);
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttp::~LoopbackHttp()
{
    // The flag ends serve()'s loop, so it must be set before the join; the socket is closed after
    // it because the thread still polls it until then.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    ::close(listen_fd_);
}

std::string LoopbackHttp::url(const std::string &path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<HttpRequest> LoopbackHttp::requests() const
{
    // Returns a copy made under the lock, since the server thread may be adding a request
    // meanwhile.
    std::lock_guard lock(mutex_);
    return requests_;
}

int LoopbackHttp::closed_port()
{
    int port = 0;
    int fd = listening_socket(port);
    ::close(fd);
    return port;
}

// True when the whole time passed; false when the server is stopping or the client has closed.
// Bytes the client sends meanwhile are read and dropped.
bool LoopbackHttp::wait_or_stop(int fd, std::chrono::milliseconds d) const
{
    const auto until = std::chrono::steady_clock::now() + d;
    while (std::chrono::steady_clock::now() < until) {
        if (stop_)
            return false;
        // A client that gave up has closed its end: nothing more to wait for.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(kStep.count())) > 0) {
            char buf[256];
            if (::recv(fd, buf, sizeof buf, MSG_DONTWAIT) == 0)
                return false;
        }
    }
    return !stop_;
}

void LoopbackHttp::serve()
{
    while (!stop_) {
        pollfd p{listen_fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(kStep.count())) <= 0)
            continue;
        int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        answer(fd);
        ::close(fd);
    }
}

void LoopbackHttp::answer(int fd)
{
    // The request's head, read within a bounded time.
    std::string head;
    // One limit for the whole head, not for each read, so a client that trickles bytes cannot hold
    // the thread. A connection dropped in this loop is not recorded.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // A TLS client speaks first with a handshake record (0x16): it is answered at once, in
    // plain HTTP, as a server that knows no TLS would.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead &&
           (head.empty() || head[0] != '\x16')) {
        if (stop_ || std::chrono::steady_clock::now() > deadline)
            return;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(kStep.count())) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            return;
        head.append(buf, static_cast<std::size_t>(n));
    }
    HttpRequest req;
    if (!head.empty() && head[0] == '\x16') {
        req.method = "TLS";
        // Emptying the head keeps the handshake's binary bytes out of the parsing below, so such a
        // request has an empty head and target.
        head.clear();
    }
    req.head = head.substr(0, head.find("\r\n\r\n"));
    const auto line_end = req.head.find("\r\n");
    const std::string line = req.head.substr(0, line_end);
    const auto sp1 = line.find(' ');
    const auto sp2 = line.find(' ', sp1 == std::string::npos ? 0 : sp1 + 1);
    // For "GET /a?b HTTP/1.1" sp1 is 3 and sp2 is 8, so the target is the 8 - 3 - 1 = 4 characters
    // "/a?b". Without a second blank it runs to the end of the line.
    if (sp1 != std::string::npos && req.method.empty()) {
        req.method = line.substr(0, sp1);
        req.target = line.substr(sp1 + 1, sp2 == std::string::npos ? std::string::npos : sp2 - sp1 - 1);
    }
    {
        // Recorded before the handler runs and before anything is sent, so a client that has its
        // answer finds its request in requests(). The lock is released before the handler is
        // called.
        std::lock_guard lock(mutex_);
        requests_.push_back(req);
    }
    const HttpReply r = handler_(req);

    // The delay combines with the other faults. Of those, the first one set wins, in the order
    // tested below: close_at_once, raw, endless_bytes, stall, break_off.
    if (r.delay.count() > 0 && !wait_or_stop(fd, std::min<std::chrono::milliseconds>(r.delay, kLongestWait)))
        return;
    if (r.close_at_once)
        return;
    if (!r.raw.empty()) {
        send_all(fd, r.raw);
        return;
    }
    if (r.endless_bytes > 0) {
        if (!send_all(fd, head_of(r, false)))
            return;
        const std::string chunk(16 * 1024, 'x');
        char size_line[32];
        std::snprintf(size_line, sizeof size_line, "%zx\r\n", chunk.size());
        // Whole chunks are sent, so the total is rounded up: 20000 bytes asked for gives two
        // chunks of 16384, 32768 in all.
        for (std::size_t sent = 0; sent < r.endless_bytes && !stop_; sent += chunk.size())
            if (!send_all(fd, size_line + chunk + "\r\n"))
                return; // the client stopped reading
        send_all(fd, "0\r\n\r\n");
        return;
    }
    if (!send_all(fd, head_of(r, true)))
        return;
    // The head has announced the full length, so the client goes on expecting the other half: a
    // body of 10 bytes sends 5.
    if (r.stall) {
        send_all(fd, r.body.substr(0, r.body.size() / 2));
        wait_or_stop(fd, kLongestWait);
        return;
    }
    if (r.break_off) {
        send_all(fd, r.body.substr(0, r.body.size() / 2));
        return;
    }
    send_all(fd, r.body);
    // Let the client read the answer before the connection closes.
    ::shutdown(fd, SHUT_WR);
    // Reads away what the client still sends, because closing with unread bytes can reset the
    // connection and lose the answer. Ends when the client closes, or after 100 polls of 10 ms,
    // about a second if it stays silent.
    for (int i = 0; i < 100 && !stop_; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(kStep.count())) > 0) {
            char buf[256];
            if (::recv(fd, buf, sizeof buf, 0) <= 0)
                break;
        }
    }
}

} // namespace ee::test
