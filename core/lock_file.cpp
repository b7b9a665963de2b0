#include "core/lock_file.h"

#include "core/text.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace ee {

namespace {

constexpr std::string_view kLockSuffix = ".eevault-lock";
// A lock file whose holder cannot be read (its maker died between creating it and writing
// it, which takes it microseconds) is taken for left behind once it is this old.
constexpr std::chrono::seconds kUnreadableLockAge{30};

std::string first_line_of(const char *path)
{
    std::ifstream f(path);
    std::string line;
    std::getline(f, line);
    return line;
}

std::string this_host()
{
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

// The start of a process in clock ticks since the computer started (the 22nd field of its
// stat line), which tells a process from a later one given the same number.
std::string start_of(long pid)
{
    const std::string stat = first_line_of(("/proc/" + std::to_string(pid) + "/stat").c_str());
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            return field;
    return {};
}

std::string program_of(long pid)
{
    return first_line_of(("/proc/" + std::to_string(pid) + "/comm").c_str());
}

struct Holder {
    std::string host, boot, start, program;
    long pid = 0;
};

Holder me()
{
    Holder h;
    h.host = this_host();
    h.boot = first_line_of("/proc/sys/kernel/random/boot_id");
    h.pid = static_cast<long>(::getpid());
    h.start = start_of(h.pid);
    h.program = program_of(h.pid);
    return h;
}

std::string content_of(const Holder &h)
{
    return "EeVault lock file\nhost=" + h.host + "\nboot=" + h.boot + "\npid=" + std::to_string(h.pid) +
           "\nstart=" + h.start + "\nprogram=" + h.program + "\n";
}

std::optional<Holder> parse(const std::string &content)
{
    Holder h;
    bool has_pid = false;
    TextLines lines(content);
    std::string_view line;
    while (lines.next(line)) {
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, eq);
        const std::string value(line.substr(eq + 1));
        if (key == "host")
            h.host = value;
        else if (key == "boot")
            h.boot = value;
        else if (key == "start")
            h.start = value;
        else if (key == "program")
            h.program = value;
        else if (key == "pid") {
            char *end = nullptr;
            errno = 0;
            const long pid = std::strtol(value.c_str(), &end, 10);
            has_pid = errno == 0 && end && *end == '\0' && pid > 0 && !value.empty();
            h.pid = pid;
        }
    }
    if (!has_pid || h.host.empty())
        return std::nullopt;
    return h;
}

// What a lock file held: its content, or nothing when it is gone.
std::optional<std::string> read_lock(const std::filesystem::path &lock, struct stat *st)
{
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    char buf[1024];
    ssize_t n = 0;
    if (::fstat(fd, st) == 0 && S_ISREG(st->st_mode))
        while (content.size() < 4096 && ((n = ::read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0)
                content.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return content;
}

// True when the holder is known to run no more: it held the lock on this computer, and the
// computer has been started again since, or its process is gone (or is a later one of the
// same number).
bool holder_gone(const Holder &h, const Holder &self)
{
    if (h.host != self.host)
        return false;
    if (!h.boot.empty() && !self.boot.empty() && h.boot != self.boot)
        return true;
    if (h.pid == self.pid && h.start == self.start)
        return false; // this process holds it, through another open of the file
    const std::string start = start_of(h.pid);
    if (!start.empty())
        return !h.start.empty() && start != h.start;
    return ::kill(static_cast<pid_t>(h.pid), 0) != 0 && errno == ESRCH;
}

bool left_behind(const std::optional<std::string> &content, const struct stat &st, const Holder &self)
{
    if (!content)
        return false; // gone already: the next attempt creates it
    if (auto h = parse(*content))
        return holder_gone(*h, self);
    const auto age = std::chrono::system_clock::now() -
                     std::chrono::system_clock::time_point(std::chrono::seconds(st.st_mtim.tv_sec));
    return age > kUnreadableLockAge;
}

// The one taker of left-behind lock files on this computer at a time: a name in the system's
// abstract socket space, held while the socket is bound and freed with the process, however
// it ends.
class TakeoverTurn {
public:
    TakeoverTurn()
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while ((fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) >= 0) {
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            static constexpr char kName[] = "eevault-lock-takeover";
            std::memcpy(addr.sun_path + 1, kName, sizeof kName - 1);
            const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + sizeof kName - 1);
            if (::bind(fd_, reinterpret_cast<const sockaddr *>(&addr), len) == 0)
                return;
            const int err = errno;
            ::close(fd_);
            fd_ = -1;
            if (err != EADDRINUSE || std::chrono::steady_clock::now() >= until)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~TakeoverTurn()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TakeoverTurn(const TakeoverTurn &) = delete;
    TakeoverTurn &operator=(const TakeoverTurn &) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

std::optional<LockHolder> holder_of(const std::optional<std::string> &content, const Holder &self)
{
    if (!content)
        return std::nullopt;
    auto h = parse(*content);
    if (!h)
        return std::nullopt;
    LockHolder out;
    out.host = h->host == self.host ? "" : h->host;
    out.pid = h->pid;
    out.program = h->pid == self.pid && out.host.empty() ? "" : h->program;
    return out;
}

} // namespace

std::string held_by_text(const std::optional<LockHolder> &holder)
{
    if (holder && !holder->host.empty())
        return "is open in EeVault on the computer " + printable(holder->host) +
               (holder->pid > 0 ? " (process " + std::to_string(holder->pid) + ")" : "") + ".";
    if (holder && holder->program == "eevault-cli")
        return "is in use by eevault-cli (process " + std::to_string(holder->pid) +
               "); try again when it has finished.";
    return "is open in another EeVault window.";
}

std::optional<LockHolder> flock_holder(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    char want[64];
    std::snprintf(want, sizeof want, "%02x:%02x:%llu", ::major(st.st_dev), ::minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream f(line);
        std::string id, type, mode, access, pid, dev;
        f >> id >> type;
        if (type == "->")
            continue; // a process waiting for the lock, not its holder
        f >> mode >> access >> pid >> dev;
        if (type != "FLOCK" || dev != want)
            continue;
        LockHolder h;
        h.pid = std::strtol(pid.c_str(), nullptr, 10);
        if (h.pid != static_cast<long>(::getpid()))
            h.program = program_of(h.pid);
        return h;
    }
    return std::nullopt;
}

std::filesystem::path lock_file_path(const std::filesystem::path &target)
{
    const std::string name = target.filename().string();
    std::string lock = "." + name + std::string(kLockSuffix);
    if (lock.size() > NAME_MAX) {
        // The name's digest: the same name gives the same lock file in every program.
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(name_digest(name)));
        lock = std::string(".") + digest + std::string(kLockSuffix);
    }
    const auto dir = target.parent_path();
    return dir.empty() ? std::filesystem::path(lock) : dir / lock;
}

LockFile::~LockFile()
{
    release();
}

LockFile::LockFile(LockFile &&o) noexcept : path_(std::move(o.path_)), content_(std::move(o.content_))
{
    o.path_.clear();
}

LockFile &LockFile::operator=(LockFile &&o) noexcept
{
    if (this != &o) {
        release();
        path_ = std::move(o.path_);
        content_ = std::move(o.content_);
        o.path_.clear();
    }
    return *this;
}

void LockFile::release()
{
    if (path_.empty())
        return;
    // Removed only while it is still ours: a file of another holder is never removed.
    struct stat st {};
    if (read_lock(path_, &st) == content_)
        ::unlink(path_.c_str());
    path_.clear();
}

Result<LockFile> LockFile::try_take(const std::filesystem::path &target)
{
    const std::filesystem::path lock = lock_file_path(target);
    const std::string shown = printable_path(target.filename());
    const Holder self = me();
    const std::string content = content_of(self);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd >= 0) {
            std::size_t done = 0;
            while (done < content.size()) {
                const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                done += static_cast<std::size_t>(n);
            }
            const bool whole = done == content.size();
            const int err = errno;
            ::close(fd);
            if (!whole) {
                ::unlink(lock.c_str());
                return Status::fail("Cannot write the lock file " + printable_path(lock) + ": " +
                                    std::strerror(err));
            }
            LockFile held;
            held.path_ = lock;
            held.content_ = content;
            return held;
        }
        if (errno != EEXIST)
            return Status::fail("Cannot create the lock file " + printable_path(lock) + " of " + shown + ": " +
                                std::strerror(errno));
        struct stat st {};
        auto found = read_lock(lock, &st);
        if (!left_behind(found, st, self)) {
            if (!found)
                continue; // removed meanwhile: created again
            const auto holder = holder_of(found, self);
            std::string held = held_by_text(holder);
            if (holder && !holder->host.empty())
                held += " If EeVault no longer runs there, remove its lock file " + printable_path(lock) + ".";
            return Status::fail(Cause::Busy, shown + " " + held, held);
        }
        // Left behind: removed by one taker at a time, each looking again once it is its turn,
        // so a lock made meanwhile by a live taker is never removed.
        TakeoverTurn turn;
        if (!turn.held())
            return Status::fail(Cause::Busy, shown + " " + held_by_text(std::nullopt), held_by_text(std::nullopt));
        struct stat again {};
        auto now = read_lock(lock, &again);
        if (now && left_behind(now, again, self) && again.st_ino == st.st_ino && again.st_dev == st.st_dev)
            ::unlink(lock.c_str());
    }
    return Status::fail(Cause::Busy, shown + " " + held_by_text(std::nullopt), held_by_text(std::nullopt));
}

} // namespace ee
