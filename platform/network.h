#pragma once

// Asking a web server for a document: the one way the program reaches the network. Both
// front ends go through it, the windows with platform::CurlNetwork from QtServices, the
// command line with its own CurlNetwork; tests answer it with platform::ScriptedNetwork or
// serve a loopback address, so no test reaches a real host.
//
// A request is only ever made because the user asked for it (an update of the table, or
// the check at start-up the user turned on).

#include <cstdint>
#include <functional>
#include <string>

namespace ee::platform {

// The bounds of one request.
struct NetworkLimits {
    int connect_timeout_ms = 15'000;               // to reach the server (or the proxy)
    int total_timeout_ms = 60'000;                 // for the whole exchange, the answer's last byte included
    std::size_t max_bytes = std::size_t{16} << 20; // the largest answer read; a larger one fails
};

struct NetworkReply {
    enum class Outcome {
        Answered,  // the server answered: status and body hold its answer, whatever the status
        Failed,    // no answer: error says why, in words for the user
        Cancelled, // the caller's keep_going said stop
    };
    Outcome outcome = Outcome::Failed;
    int status = 0;    // the HTTP status of an answer: 200, 404, ...
    std::string body;  // at most max_bytes
    std::string error; // of a failure: "No connection to api.example.org within 15 seconds."

    bool answered() const { return outcome == Outcome::Answered; }
};

class Network {
public:
    virtual ~Network() = default;

    // Called now and then while a request runs, with the bytes of the answer received so
    // far; returning false cancels the request.
    using KeepGoing = std::function<bool(std::int64_t bytes_received)>;

    // GET of an http or https address, blocking the calling thread until the answer is
    // whole, the limits are reached or keep_going says stop. Safe to call from several
    // threads at once.
    virtual NetworkReply get(const std::string &url, const NetworkLimits &limits,
                             const KeepGoing &keep_going) = 0;
};

} // namespace ee::platform
