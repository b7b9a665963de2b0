#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the tests of the network client and of the
// Treasury update: it serves what a test's handler returns for each request, one
// connection at a time, each closed after its answer. It can also misbehave on purpose:
// answer late, stall in the middle, send far too much, break off, or send bytes that are
// not HTTP. It listens on a port the system picks, only on the loopback address, and
// stops (its thread joined) when it goes; every wait inside it is bounded.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ee::test {

struct HttpRequest {
    std::string method; // "GET", "CONNECT"; "TLS" for a TLS handshake, answered in plain HTTP
    std::string target; // "/path?query", or "host:443" for CONNECT, or a whole URL to a proxy
    std::string head;   // the request line and the headers as received
};

struct HttpReply {
    int status = 200;
    std::string reason = "OK";
    std::string content_type = "application/json";
    std::string body;
    // Misbehaviour, for the failures a client must survive:
    std::chrono::milliseconds delay{0}; // waits this long before answering at all
    bool stall = false;                 // sends the headers and half the body, then waits until stopped
    std::size_t endless_bytes = 0;      // streams this many bytes of body in chunks, no length given
    bool break_off = false;             // announces the whole body, sends half of it, then closes
    std::string raw;                    // sent as it is instead of an HTTP answer
    bool close_at_once = false;         // closes the connection without answering
};

class LoopbackHttp {
public:
    using Handler = std::function<HttpReply(const HttpRequest &)>;

    explicit LoopbackHttp(Handler handler);
    ~LoopbackHttp();
    LoopbackHttp(const LoopbackHttp &) = delete;
    LoopbackHttp &operator=(const LoopbackHttp &) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" followed by path.
    std::string url(const std::string &path = "/") const;

    // The requests received so far, in order.
    std::vector<HttpRequest> requests() const;

    // A port on which nothing listens (bound, then closed), for a refused connection.
    static int closed_port();

private:
    void serve();
    void answer(int fd);
    bool wait_or_stop(int fd, std::chrono::milliseconds d) const;

    Handler handler_;
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<HttpRequest> requests_;
    std::thread thread_;
};

} // namespace ee::test
