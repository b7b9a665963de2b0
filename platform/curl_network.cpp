#include "platform/curl_network.h"

#include "core/text.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ee::platform {

namespace {

// libcurl, loaded the first time an address is parsed or fetched. The programs start without
// it and without what it loads in turn (TLS, Kerberos, LDAP, SSH...), which took longer to
// load than every other library of the program together; most runs never fetch anything.
struct Curl {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_free) free = nullptr;
    std::string error; // why it could not be loaded; empty once it is
};

// The library's file name: its major version, as the development package links it.
constexpr const char *kCurlLibrary = "libcurl.so.4";

template <class F> bool resolve(void *handle, const char *name, F &f, std::string &error)
{
    f = reinterpret_cast<F>(dlsym(handle, name));
    if (f == nullptr && error.empty())
        error = std::string(kCurlLibrary) + " has no " + name;
    return f != nullptr;
}

const Curl &curl()
{
    static const Curl loaded = [] {
        Curl c;
        void *h = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (h == nullptr) {
            const char *why = dlerror();
            c.error = std::string("The network library ") + kCurlLibrary +
                      " could not be loaded (Debian's libcurl4 package holds it)" +
                      (why != nullptr ? std::string(": ") + why : std::string()) + ".";
            return c;
        }
        bool all = resolve(h, "curl_global_init", c.global_init, c.error);
        all = resolve(h, "curl_easy_init", c.easy_init, c.error) && all;
        all = resolve(h, "curl_easy_setopt", c.easy_setopt, c.error) && all;
        all = resolve(h, "curl_easy_perform", c.easy_perform, c.error) && all;
        all = resolve(h, "curl_easy_getinfo", c.easy_getinfo, c.error) && all;
        all = resolve(h, "curl_easy_strerror", c.easy_strerror, c.error) && all;
        all = resolve(h, "curl_easy_cleanup", c.easy_cleanup, c.error) && all;
        all = resolve(h, "curl_slist_append", c.slist_append, c.error) && all;
        all = resolve(h, "curl_slist_free_all", c.slist_free_all, c.error) && all;
        all = resolve(h, "curl_url", c.url, c.error) && all;
        all = resolve(h, "curl_url_set", c.url_set, c.error) && all;
        all = resolve(h, "curl_url_get", c.url_get, c.error) && all;
        all = resolve(h, "curl_url_cleanup", c.url_cleanup, c.error) && all;
        all = resolve(h, "curl_free", c.free, c.error) && all;
        if (!all) {
            c.error = "The network library " + c.error + ": it is too old for this program.";
            return c;
        }
        // Once, before any other call, as the library asks; never undone, since other
        // threads may still be using it when the program ends.
        if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            c.error = std::string("The network library ") + kCurlLibrary + " could not be started.";
        return c;
    }();
    return loaded;
}

std::string lower_ascii(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return std::string(s);
}

struct UrlDeleter {
    void operator()(CURLU *u) const { curl().url_cleanup(u); }
};
struct EasyDeleter {
    void operator()(CURL *c) const { curl().easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist *l) const { curl().slist_free_all(l); }
};

// One part of a parsed address, or empty.
std::string url_part(CURLU *u, CURLUPart part)
{
    char *s = nullptr;
    if (curl().url_get(u, part, &s, 0) != CURLUE_OK || s == nullptr)
        return {};
    std::string out(s);
    curl().free(s);
    return out;
}

struct Address {
    std::string scheme, host, port;
};

std::optional<Address> parse_address(const std::string &url, unsigned flags)
{
    if (!curl().error.empty())
        return std::nullopt;
    std::unique_ptr<CURLU, UrlDeleter> u(curl().url());
    if (!u || curl().url_set(u.get(), CURLUPART_URL, url.c_str(), flags) != CURLUE_OK)
        return std::nullopt;
    Address a{lower_ascii(url_part(u.get(), CURLUPART_SCHEME)), url_part(u.get(), CURLUPART_HOST),
              url_part(u.get(), CURLUPART_PORT)};
    if (a.host.size() > 2 && a.host.front() == '[' && a.host.back() == ']')
        a.host = a.host.substr(1, a.host.size() - 2);
    return a;
}

// "https_proxy" for https: the variable that names the proxy for a scheme, in the order
// curl reads them.
std::pair<std::string, std::string> variable_for(std::string_view scheme, const Environment &env)
{
    std::vector<std::string> names;
    const std::string lower = lower_ascii(scheme) + "_proxy";
    names.push_back(lower);
    if (lower != "http_proxy")
        names.push_back(upper(lower));
    names.push_back("all_proxy");
    names.push_back("ALL_PROXY");
    for (const std::string &n : names)
        if (auto v = env(n.c_str()); v && !trimmed(*v).empty())
            return {n, trimmed(*v)};
    return {};
}

bool listed_in_no_proxy(std::string_view host, const Environment &env)
{
    std::optional<std::string> list = env("no_proxy");
    if (!list || list->empty())
        list = env("NO_PROXY");
    if (!list)
        return false;
    const std::string h = lower_ascii(host);
    std::string_view rest = *list;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        std::string entry = lower_ascii(trimmed(rest.substr(0, comma)));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        if (entry == "*")
            return true;
        while (!entry.empty() && entry.front() == '.')
            entry.erase(0, 1);
        if (entry.empty())
            continue;
        if (h == entry)
            return true;
        if (h.size() > entry.size() && h.compare(h.size() - entry.size(), entry.size(), entry) == 0 &&
            h[h.size() - entry.size() - 1] == '.')
            return true;
    }
    return false;
}

std::string seconds_text(int ms)
{
    if (ms % 1000 == 0)
        return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
    std::string s = std::to_string(ms / 1000) + "." + std::to_string((ms % 1000) / 100);
    if ((ms % 100) != 0)
        s += std::to_string((ms % 100) / 10);
    return s + " seconds";
}

std::string size_text(std::size_t bytes)
{
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024)
        return std::to_string(bytes / 1024) + " KB";
    return std::to_string(bytes) + " bytes";
}

// What one transfer shares with curl's callbacks.
struct Transfer {
    const NetworkLimits *limits = nullptr;
    const Network::KeepGoing *keep_going = nullptr;
    std::string body;
    bool too_large = false;
    bool cancelled = false;
};

std::size_t on_data(char *data, std::size_t size, std::size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > t->limits->max_bytes) {
        t->too_large = true;
        return 0; // ends the transfer with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

int on_progress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto *t = static_cast<Transfer *>(user);
    if (*t->keep_going && !(*t->keep_going)(static_cast<std::int64_t>(t->body.size()))) {
        t->cancelled = true;
        return 1; // ends the transfer with CURLE_ABORTED_BY_CALLBACK
    }
    return 0;
}

NetworkReply failure(std::string error)
{
    NetworkReply r;
    r.outcome = NetworkReply::Outcome::Failed;
    r.error = std::move(error);
    return r;
}

// The failure of a transfer in the user's words.
std::string failure_text(CURLcode rc, CURL *c, const Address &a, const ProxyChoice &proxy,
                         const NetworkLimits &limits, const Transfer &t, const char *detail)
{
    const std::string host = a.host;
    const std::string via =
        proxy.proxy.empty() ? "" : " the proxy server " + proxy.shown + " (set in " + proxy.variable + ")";
    const std::string why = detail != nullptr && *detail != '\0' ? std::string(" (") + detail + ")" : "";
    long connect_code = 0;
    curl().easy_getinfo(c, CURLINFO_HTTP_CONNECTCODE, &connect_code);
    if (!proxy.proxy.empty() && connect_code >= 300) {
        std::string s = "The proxy server " + proxy.shown + " (set in " + proxy.variable +
                        ") refused to pass the request on to " + host + ": it answered " +
                        std::to_string(connect_code);
        if (connect_code == 407)
            s += " (it asks for a user name and password, which go into " + proxy.variable +
                 " as http://user:password@host:port)";
        return s + ".";
    }
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return "The name " + host +
               " could not be looked up: this computer may not be connected to the "
               "network, or its name service is not working.";
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "The name of" + via +
               " could not be looked up: check the proxy setting, or the network "
               "connection.";
    case CURLE_COULDNT_CONNECT:
        if (!proxy.proxy.empty())
            return "No connection could be made to" + via + ": it may be down, or the setting may be wrong.";
        return "No connection could be made to " + host +
               ": this computer may not be connected to the network, or the server is down.";
    case CURLE_OPERATION_TIMEDOUT: {
        curl_off_t connected = 0;
        curl().easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connected);
        if (connected == 0) {
            const std::string to = proxy.proxy.empty() ? host : proxy.shown;
            return "No connection to " + to + " within " +
                   seconds_text(std::min(limits.connect_timeout_ms, limits.total_timeout_ms)) +
                   ": the network may be down or too slow.";
        }
        return host + " did not send its whole answer within " + seconds_text(limits.total_timeout_ms) +
               ": the network or the server is too slow just now.";
    }
    case CURLE_PROXY:
        return "The proxy server " + proxy.shown + " (set in " + proxy.variable +
               ") did not pass the request on" + why + ".";
    case CURLE_PEER_FAILED_VERIFICATION:
        return "The secure connection to " + host +
               " could not be trusted: its certificate did not verify against the certificates this "
               "computer trusts" +
               why + ".";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
        return "A secure connection to " + host + " could not be set up" + why + ".";
    case CURLE_FILESIZE_EXCEEDED:
        return "The answer from " + host + " is larger than " + size_text(limits.max_bytes) +
               ", far more than it should be; it was not read.";
    case CURLE_WRITE_ERROR:
        if (t.too_large)
            return "The answer from " + host + " is larger than " + size_text(limits.max_bytes) +
                   ", far more than it should be; it was not read further.";
        break;
    case CURLE_GOT_NOTHING:
        return host + " closed the connection without answering.";
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
        return "The connection to " + host + " broke off before the whole answer came" + why + ".";
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
        return host + " did not answer as a web server does" + why + ".";
    default:
        break;
    }
    return "The request to " + host + " failed: " + curl().easy_strerror(rc) + why + ".";
}

} // namespace

std::optional<std::string> system_environment(const char *name)
{
    const char *v = std::getenv(name);
    if (v == nullptr)
        return std::nullopt;
    return std::string(v);
}

bool is_loopback_host(std::string_view host)
{
    const std::string h = lower_ascii(host);
    if (h == "localhost" || h == "::1" || h == "0:0:0:0:0:0:0:1")
        return true;
    // 127.x.y.z, written out in four decimal parts.
    if (h.rfind("127.", 0) != 0)
        return false;
    int parts = 1, digits = 0, value = 0;
    for (std::size_t i = 4; i < h.size(); ++i) {
        const char c = h[i];
        if (c == '.') {
            if (digits == 0)
                return false;
            ++parts;
            digits = value = 0;
            continue;
        }
        if (c < '0' || c > '9' || ++digits > 3)
            return false;
        value = value * 10 + (c - '0');
        if (value > 255)
            return false;
    }
    return parts == 3 && digits > 0;
}

ProxyChoice proxy_for(std::string_view scheme, std::string_view host, const Environment &env)
{
    ProxyChoice choice;
    if (is_loopback_host(host) || listed_in_no_proxy(host, env))
        return choice;
    auto [variable, value] = variable_for(scheme, env);
    if (value.empty())
        return choice;
    choice.proxy = value;
    choice.variable = variable;
    // Shown without what may be a password: "user:secret@proxy:3128" shows "proxy:3128".
    if (auto a = parse_address(value, CURLU_DEFAULT_SCHEME | CURLU_NON_SUPPORT_SCHEME))
        choice.shown = a->port.empty() ? a->host : a->host + ":" + a->port;
    if (choice.shown.empty())
        choice.shown = "named there";
    return choice;
}

CurlNetwork::CurlNetwork(Environment env) : env_(std::move(env)) {}

NetworkReply CurlNetwork::get(const std::string &url, const NetworkLimits &limits,
                              const KeepGoing &keep_going)
{
    const Curl &lib = curl();
    if (!lib.error.empty())
        return failure(lib.error);
    const std::optional<Address> address = parse_address(url, 0);
    if (!address || address->host.empty())
        return failure("The address " + url + " is not a web address (https://host/path).");
    if (address->scheme != "https" && !(address->scheme == "http" && is_loopback_host(address->host)))
        return failure("The address " + url +
                       " is not a secure one: the program fetches only from https "
                       "addresses.");
    const ProxyChoice proxy = proxy_for(address->scheme, address->host, env_);

    std::unique_ptr<CURL, EasyDeleter> c(lib.easy_init());
    if (!c)
        return failure("The network library could not be started (out of memory).");
    Transfer t;
    t.limits = &limits;
    t.keep_going = &keep_going;
    char detail[CURL_ERROR_SIZE] = {};
    std::unique_ptr<curl_slist, ListDeleter> headers(lib.slist_append(nullptr, "Accept: application/json"));

    CURL *h = c.get();
    lib.easy_setopt(h, CURLOPT_URL, url.c_str());
    lib.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    lib.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    lib.easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // The proxy decided above, so the message can name it; curl reads no variable itself.
    lib.easy_setopt(h, CURLOPT_PROXY, proxy.proxy.c_str());
    lib.easy_setopt(h, CURLOPT_NOPROXY, "");
    lib.easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect_timeout_ms));
    lib.easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total_timeout_ms));
    lib.easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
    lib.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);        // time-outs without signals: safe in threads
    lib.easy_setopt(h, CURLOPT_ACCEPT_ENCODING, ""); // compressed answers; the bound counts them unpacked
    lib.easy_setopt(h, CURLOPT_USERAGENT, "EeVault/5.2 (savings bond values)");
    lib.easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    lib.easy_setopt(h, CURLOPT_WRITEFUNCTION, on_data);
    lib.easy_setopt(h, CURLOPT_WRITEDATA, &t);
    lib.easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    lib.easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_progress);
    lib.easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    lib.easy_setopt(h, CURLOPT_ERRORBUFFER, detail);

    const CURLcode rc = lib.easy_perform(h);
    if (t.cancelled) {
        NetworkReply r;
        r.outcome = NetworkReply::Outcome::Cancelled;
        return r;
    }
    if (rc != CURLE_OK)
        return failure(failure_text(rc, h, *address, proxy, limits, t, detail));
    NetworkReply r;
    r.outcome = NetworkReply::Outcome::Answered;
    long status = 0;
    lib.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    r.body = std::move(t.body);
    return r;
}

} // namespace ee::platform
