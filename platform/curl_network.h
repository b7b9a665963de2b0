#pragma once

// The program's HTTP client, over libcurl: TLS with the peer's certificate and name
// verified against the system's certificate store, the proxy the environment names, a
// connect and a total time-out and a bound on the answer's size (NetworkLimits). Qt-free,
// so the command line uses it as the windows do.
//
// Addresses are https, or http to this machine only (127.0.0.0/8, localhost, ::1), so
// nothing goes over the network unencrypted. Redirections are not followed: a server that
// answers 3xx is told as its status.

#include "platform/network.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ee::platform {

// Reads an environment variable; nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const char *name)>;
std::optional<std::string> system_environment(const char *name);

// The proxy a request goes through, as the environment sets it for the address's scheme
// the way curl and wget read it: https_proxy (or HTTPS_PROXY) for https, http_proxy for
// http (never HTTP_PROXY, which a web server's CGI environment can set), then all_proxy (or
// ALL_PROXY). no_proxy (or NO_PROXY) lists hosts and domains reached directly ("*" all of
// them; "example.org" also its subdomains); this machine is always reached directly.
struct ProxyChoice {
    std::string proxy;    // as the variable gives it; empty: a direct connection
    std::string variable; // the variable that set it: "https_proxy"
    std::string shown;    // host and port only, without a user name or password
};
ProxyChoice proxy_for(std::string_view scheme, std::string_view host, const Environment &env);

// Whether host names this machine: localhost, 127.0.0.0/8 or ::1.
bool is_loopback_host(std::string_view host);

class CurlNetwork : public Network {
public:
    explicit CurlNetwork(Environment env = system_environment);

    NetworkReply get(const std::string &url, const NetworkLimits &limits,
                     const KeepGoing &keep_going) override;

private:
    Environment env_;
};

} // namespace ee::platform
