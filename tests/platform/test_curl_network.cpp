// The HTTP client against servers of the test's own on the loopback address: what it hands
// back of an answer, and how it tells each way a request can fail. No request leaves this
// machine: addresses are 127.0.0.1, and the proxy tests name a host of the reserved .invalid
// domain that only the loopback proxy ever sees.

#include "platform/curl_network.h"
#include "tests/support/loopback_http.h"
#include "tests/support/network_environment.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

// POSIX leaves it to the program to declare this variable. It is handed to posix_spawn so that the
// openssl child gets this process's environment.
extern char **environ;

namespace {

using ee::platform::CurlNetwork;
using ee::platform::Environment;
using ee::platform::NetworkLimits;
using ee::platform::NetworkReply;
using ee::test::fixed_environment;
using ee::test::HttpReply;
using ee::test::HttpRequest;
using ee::test::LoopbackHttp;
using Outcome = NetworkReply::Outcome;

// These numbers come back in the messages the tests expect: 500 ms is told as 0.5 seconds and 64 *
// 1024 bytes as 64 KB. A change here needs a change of those texts.
NetworkLimits quick_limits()
{
    NetworkLimits l;
    l.connect_timeout_ms = 2000;
    l.total_timeout_ms = 500;
    l.max_bytes = 64 * 1024;
    return l;
}

// Uses a new client for each request, so no connection or setting passes from one to the next. The
// environment is given explicitly, so proxy variables set on the machine do not redirect a test.
// The callback returns true throughout, which means the request is never cancelled from here.
NetworkReply fetch(const std::string &url, const NetworkLimits &limits = quick_limits(),
                   const Environment &env = fixed_environment())
{
    CurlNetwork net(env);
    return net.get(url, limits, [](std::int64_t) { return true; });
}

TEST(CurlNetwork, HandsBackTheAnswerWhateverItsStatus)
{
    LoopbackHttp server([](const HttpRequest &r) {
        HttpReply a;
        if (r.target == "/busy") {
            a.status = 503;
            a.reason = "Service Unavailable";
            a.body = "later";
        } else {
            a.body = R"({"data":[]})";
        }
        return a;
    });
    const NetworkReply ok = fetch(server.url("/v2/sb_value?filter=series_cd:eq:N&page%5Bnumber%5D=1"));
    ASSERT_EQ(ok.outcome, Outcome::Answered) << ok.error;
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, R"({"data":[]})");
    const NetworkReply busy = fetch(server.url("/busy"));
    // An error status such as 503 still counts as Answered, with its body kept. Failed is for
    // requests that brought no complete answer, so callers have to look at status themselves.
    ASSERT_EQ(busy.outcome, Outcome::Answered) << busy.error;
    EXPECT_EQ(busy.status, 503);
    EXPECT_EQ(busy.body, "later");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    // The target must arrive exactly as written: %5B is neither decoded nor encoded a second time,
    // and the colons stay.
    EXPECT_EQ(requests[0].target, "/v2/sb_value?filter=series_cd:eq:N&page%5Bnumber%5D=1");
    EXPECT_NE(requests[0].head.find("Accept: application/json"), std::string::npos) << requests[0].head;
}

// Each way an answer can go wrong, and the words the user reads for it.
TEST(CurlNetwork, TellsEachFailureInWords)
{
    struct Case {
        const char *name;
        HttpReply reply;
        // Only a part of the message, looked up with find, so more text may stand around it.
        const char *told;
    };
    HttpReply slow;
    // Ten times the total limit of 500 ms, so the limit has to end the request.
    slow.delay = std::chrono::milliseconds(5000);
    HttpReply stalled;
    stalled.body = std::string(1000, 'a');
    stalled.stall = true;
    HttpReply endless;
    // 4 MiB with no length given. The client cannot know the size beforehand and has to stop while
    // it is receiving, once it passes 64 KB.
    endless.endless_bytes = 4u << 20;
    HttpReply long_announced;
    // 102400 bytes against a limit of 65536, this time with the length announced. The message is
    // the same as when the size shows only during the transfer.
    long_announced.body = std::string(100 * 1024, 'b');
    HttpReply broken;
    broken.body = std::string(1000, 'c');
    broken.break_off = true;
    HttpReply garbage;
    garbage.raw = "\x16\x03\x01 this is not a web server\r\n\r\n";
    HttpReply silent;
    silent.close_at_once = true;
    const Case cases[] = {
        {"a slow answer", slow, "127.0.0.1 did not send its whole answer within 0.5 seconds"},
        {"an answer that stops", stalled, "127.0.0.1 did not send its whole answer within 0.5 seconds"},
        {"a huge answer without a length", endless, "The answer from 127.0.0.1 is larger than 64 KB"},
        {"a huge answer announced", long_announced, "The answer from 127.0.0.1 is larger than 64 KB"},
        {"an answer broken off", broken,
         "The connection to 127.0.0.1 broke off before the whole answer came"},
        {"garbage", garbage, "127.0.0.1 did not answer as a web server does"},
        {"no answer", silent, "127.0.0.1 closed the connection without answering"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A server of its own for each case, so one that stalls or breaks off cannot disturb the
        // next.
        LoopbackHttp server([&](const HttpRequest &) { return c.reply; });
        const auto started = std::chrono::steady_clock::now();
        const NetworkReply r = fetch(server.url("/x"));
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(r.outcome, Outcome::Failed);
        EXPECT_NE(r.error.find(c.told), std::string::npos) << r.error;
        // Holds even where 1000 bytes had arrived before the failure: a partial answer is not
        // handed back, so it cannot be taken for a whole one.
        EXPECT_TRUE(r.body.empty());
        // Four seconds leave room for a slow machine but stay below the 5-second delay of the slow
        // server, so a client that simply waited for the answer would fail here.
        EXPECT_LT(took, std::chrono::seconds(4)) << "the limits bound every request";
    }
}

TEST(CurlNetwork, TellsWhatCouldNotBeReached)
{
    const int port = LoopbackHttp::closed_port();
    const NetworkReply refused = fetch("http://127.0.0.1:" + std::to_string(port) + "/x");
    EXPECT_EQ(refused.outcome, Outcome::Failed);
    EXPECT_NE(refused.error.find("No connection could be made to 127.0.0.1"), std::string::npos)
        << refused.error;

    // TLS spoken to a server that answers in plain HTTP.
    LoopbackHttp plain([](const HttpRequest &) { return HttpReply{}; });
    // The server is reachable but cannot complete a TLS handshake. This is told apart both from a
    // refused connection and from a certificate that is not trusted.
    const NetworkReply tls = fetch("https://127.0.0.1:" + std::to_string(plain.port()) + "/x");
    EXPECT_EQ(tls.outcome, Outcome::Failed);
    EXPECT_NE(tls.error.find("A secure connection to 127.0.0.1 could not be set up"), std::string::npos)
        << tls.error;
}

// Nothing unencrypted leaves the machine, and what is not a web address is refused before
// anything is sent.
TEST(CurlNetwork, RefusesAddressesItMustNotFetch)
{
    const struct {
        const char *url;
        const char *told;
    } cases[] = {
        {"http://api.example.org/values", "is not a secure one"},
        {"ftp://127.0.0.1/values", "is not a secure one"},
        {"file:///etc/passwd", "is not a web address"},
        {"not an address", "is not a web address"},
        {"https://", "is not a web address"},
    };
    for (const auto &c : cases) {
        const NetworkReply r = fetch(c.url);
        EXPECT_EQ(r.outcome, Outcome::Failed) << c.url;
        EXPECT_NE(r.error.find(c.told), std::string::npos) << c.url << ": " << r.error;
    }
}

TEST(CurlNetwork, CancelEndsATransferAtOnce)
{
    HttpReply stalled;
    stalled.body = std::string(1000, 'a');
    stalled.stall = true;
    LoopbackHttp server([&](const HttpRequest &) { return stalled; });
    NetworkLimits limits = quick_limits();
    // Raised from 500 ms so that the time limit cannot end the stalled transfer first; the outcome
    // would then be Failed instead of Cancelled.
    limits.total_timeout_ms = 10'000;
    CurlNetwork net(fixed_environment());
    int asked = 0;
    const auto started = std::chrono::steady_clock::now();
    // The callback returns true for calls 1 and 2 and false from the third on. The count is
    // checked with at least 3, not exactly 3, since the client may ask again while it is stopping.
    const NetworkReply r = net.get(server.url("/x"), limits, [&](std::int64_t) { return ++asked < 3; });
    EXPECT_EQ(r.outcome, Outcome::Cancelled);
    EXPECT_GE(asked, 3);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// Calls the choice directly, without a request. The variable for the scheme comes first, in lower
// case before upper case, so a:1 wins over b:2, and all_proxy serves when it is not set.
// http_proxy does not apply to https, and HTTP_PROXY in upper case is ignored even for http.
TEST(CurlNetwork, ChoosesTheProxyAsTheEnvironmentSetsIt)
{
    using ee::platform::proxy_for;
    // An entry in no_proxy covers a domain and its subdomains, with or without a leading dot, and
    // matches only at a dot: example.org exempts api.example.org, but ample.org does not, although
    // the name ends in those letters. Loopback hosts go direct without any entry, yet
    // 127.0.0.1.example.org is an ordinary name and uses the proxy.
    const struct {
        const char *scheme;
        const char *host;
        std::map<std::string, std::string> env;
        const char *proxy;    // "" for direct
        const char *variable; // set when proxy is
    } cases[] = {
        {"https", "api.example.org", {{"https_proxy", "http://p:3128"}}, "http://p:3128", "https_proxy"},
        {"https", "api.example.org", {{"HTTPS_PROXY", "p:3128"}}, "p:3128", "HTTPS_PROXY"},
        {"https", "api.example.org", {{"https_proxy", "a:1"}, {"HTTPS_PROXY", "b:2"}}, "a:1", "https_proxy"},
        {"https", "api.example.org", {{"all_proxy", "socks5://s:1080"}}, "socks5://s:1080", "all_proxy"},
        {"https", "api.example.org", {{"http_proxy", "p:3128"}}, "", ""},
        {"http", "api.example.org", {{"HTTP_PROXY", "p:3128"}}, "", ""},
        {"http", "api.example.org", {{"http_proxy", "p:3128"}}, "p:3128", "http_proxy"},
        {"https", "api.example.org", {{"https_proxy", "p:1"}, {"no_proxy", "example.org"}}, "", ""},
        {"https",
         "api.example.org",
         {{"https_proxy", "p:1"}, {"no_proxy", "other.org, .example.org"}},
         "",
         ""},
        {"https", "api.example.org", {{"https_proxy", "p:1"}, {"NO_PROXY", "*"}}, "", ""},
        {"https",
         "api.example.org",
         {{"https_proxy", "p:1"}, {"no_proxy", "ample.org"}},
         "p:1",
         "https_proxy"},
        {"https", "127.0.0.1", {{"https_proxy", "p:1"}}, "", ""},
        {"https", "localhost", {{"https_proxy", "p:1"}}, "", ""},
        {"https", "::1", {{"https_proxy", "p:1"}}, "", ""},
        {"https", "127.0.0.1.example.org", {{"https_proxy", "p:1"}}, "p:1", "https_proxy"},
    };
    for (const auto &c : cases) {
        const auto choice = proxy_for(c.scheme, c.host, fixed_environment(c.env));
        EXPECT_EQ(choice.proxy, c.proxy) << c.scheme << "://" << c.host;
        // The name of the variable is part of the result because the error messages tell the user
        // which setting the proxy came from.
        EXPECT_EQ(choice.variable, c.variable) << c.scheme << "://" << c.host;
    }
}

// The request goes to the proxy the environment names, and the proxy's refusal is told
// without the password its setting holds.
TEST(CurlNetwork, GoesThroughTheProxyAndTellsItsFailures)
{
    // For an https address the client first asks the proxy for a tunnel with CONNECT. Answering
    // 407 to that ends the request before any TLS begins.
    LoopbackHttp proxy([](const HttpRequest &r) {
        HttpReply a;
        if (r.method == "CONNECT") {
            a.status = 407;
            a.reason = "Proxy Authentication Required";
        }
        return a;
    });
    // Host and port without the user name and password, which is the form the message must show.
    const std::string address = "127.0.0.1:" + std::to_string(proxy.port());
    const NetworkReply refused =
        fetch("https://api.eevault.invalid/values", quick_limits(),
              fixed_environment({{"https_proxy", "http://someone:secret@" + address}}));
    EXPECT_EQ(refused.outcome, Outcome::Failed);
    EXPECT_NE(refused.error.find("The proxy server " + address +
                                 " (set in https_proxy) refused to pass the "
                                 "request on to api.eevault.invalid: it answered 407"),
              std::string::npos)
        << refused.error;
    EXPECT_EQ(refused.error.find("secret"), std::string::npos) << refused.error;
    // An assertion, since the next line would index an empty list if the proxy had not been asked.
    ASSERT_EQ(proxy.requests().size(), 1u);
    // The host name reaches the proxy unresolved, with the default https port 443 added.
    EXPECT_EQ(proxy.requests()[0].target, "api.eevault.invalid:443");

    // The second half gives the proxy without a scheme and in the upper-case variable, and the
    // message has to name that variable.
    const std::string closed = "127.0.0.1:" + std::to_string(LoopbackHttp::closed_port());
    const NetworkReply down = fetch("https://api.eevault.invalid/values", quick_limits(),
                                    fixed_environment({{"HTTPS_PROXY", closed}}));
    EXPECT_EQ(down.outcome, Outcome::Failed);
    EXPECT_NE(down.error.find("No connection could be made to the proxy server " + closed +
                              " (set in HTTPS_PROXY)"),
              std::string::npos)
        << down.error;
}

// A TLS server whose certificate no authority signed: the client refuses it. Served by the
// openssl program on the loopback address, so the test is skipped where it is missing.
TEST(CurlNetwork, RefusesACertificateItCannotVerify)
{
    // A full path, because posix_spawn does not search PATH as posix_spawnp does.
    const char *openssl = "/usr/bin/openssl";
    if (::access(openssl, X_OK) != 0)
        GTEST_SKIP() << "no " << openssl;
    ee::test::TempDir dir;
    const std::string key = (dir / "key.pem").string(), cert = (dir / "cert.pem").string();
    // Starts openssl and returns its process id, or -1 if it could not be started. With wait set,
    // the child has ended and been collected on return, so that id must not be signalled or waited
    // for again. The arguments are taken by value because argv points into these strings, which
    // must stay alive and writable until the spawn.
    auto run = [&](std::vector<std::string> args, bool wait) {
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        // The argument list has to end with a null pointer; the child would otherwise read beyond
        // it.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int e = posix_spawn(&pid, openssl, &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        // posix_spawn returns the error number itself and leaves pid without a usable value, so
        // the result is checked here rather than errno.
        if (e != 0)
            return pid_t{-1};
        if (wait) {
            int status = 0;
            waitpid(pid, &status, 0);
        }
        return pid;
    };
    run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
         "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-days", "1", "-keyout", key,
         "-out", cert},
        true);
    // The exit status of openssl is not kept, so the file is the proof that the certificate was
    // made.
    ASSERT_TRUE(std::filesystem::exists(cert));
    const int port = LoopbackHttp::closed_port();
    const pid_t server = run({"openssl", "s_server", "-quiet", "-accept", "127.0.0.1:" + std::to_string(port),
                              "-cert", cert, "-key", key, "-www"},
                             false);
    // Stops the test before the kill below: with -1 as the process id, kill would signal every
    // process the user may signal.
    ASSERT_GT(server, 0);
    NetworkReply r;
    // The server needs a moment to listen; until it does the connection is refused.
    for (int i = 0; i < 50; ++i) {
        // At most 50 tries with 100 ms between them, about five seconds of waiting. The first
        // result other than a refused connection ends the loop and is the one that is checked.
        r = fetch("https://127.0.0.1:" + std::to_string(port) + "/");
        if (r.error.find("No connection could be made") == std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(server, SIGTERM);
    int status = 0;
    // Collects the stopped server before the checks, so no child process is left behind whatever
    // they find.
    waitpid(server, &status, 0);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_NE(r.error.find("The secure connection to 127.0.0.1 could not be trusted"), std::string::npos)
        << r.error;
}

} // namespace
