#include "core/file_io.h"

#include "core/text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ee {

namespace {

std::string sys_error(const std::string &what, const std::string &name, int err)
{
    return what + " " + name + ": " + std::strerror(err);
}

// A file system that keeps no locks (some network and user-space ones): its files are
// written unlocked rather than not at all.
bool locks_unsupported(int err)
{
    return err == ENOLCK || err == EOPNOTSUPP || err == EINVAL || err == ENOSYS;
}

// The system refused to write: no permission, or a read-only file system.
bool not_writable(int err)
{
    return err == EACCES || err == EPERM || err == EROFS;
}

Status sys_failure(const std::string &what, const std::string &name, int err)
{
    if (not_writable(err))
        return Status::fail(Cause::NotWritable, sys_error(what, name, err));
    return Status::fail(sys_error(what, name, err), std::strerror(err));
}

// A failed read or write: the message names the file and the byte offset, the reason is the
// system's text alone.
Status failed_at(const std::string &what, const std::string &name, int err, std::int64_t offset)
{
    return Status::fail(sys_error(what, name, err) + " (byte offset " + std::to_string(offset) + ")",
                        std::strerror(err));
}

FileStamp stamp_from(const struct stat &st)
{
    FileStamp s;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::int64_t>(st.st_size);
    s.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

// A file descriptor read and written with pread and pwrite: every write goes straight to
// the system, so a record is in the file the moment the call returns.
class PosixFile : public RandomFile {
public:
    PosixFile(int fd, std::string name, std::filesystem::path path = {})
        : fd_(fd), name_(std::move(name)), path_(std::move(path))
    {
    }
    ~PosixFile() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PosixFile(const PosixFile &) = delete;
    PosixFile &operator=(const PosixFile &) = delete;

    Result<std::int64_t> size() override
    {
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            return Status::fail(sys_error("Cannot read the size of", name_, errno));
        return static_cast<std::int64_t>(st.st_size);
    }

    Status read_at(std::int64_t offset, std::span<std::uint8_t> data) override
    {
        auto done = read_up_to(offset, data);
        if (!done)
            return done.status();
        if (*done < data.size()) {
            const std::string at = " at byte offset " + std::to_string(offset + static_cast<std::int64_t>(*done));
            return Status::fail("Unexpected end of " + name_ + at, "Unexpected end of file" + at);
        }
        return Status::ok();
    }

    Result<std::size_t> read_up_to(std::int64_t offset, std::span<std::uint8_t> data) override
    {
        std::size_t done = 0;
        while (done < data.size()) {
            ssize_t n = ::pread(fd_, data.data() + done, data.size() - done,
                                static_cast<off_t>(offset) + static_cast<off_t>(done));
            if (n < 0) {
                const int err = errno;
                if (err == EINTR)
                    continue;
                return failed_at("Cannot read", name_, err, offset);
            }
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    Status write_at(std::int64_t offset, std::span<const std::uint8_t> data) override
    {
        std::size_t done = 0;
        while (done < data.size()) {
            ssize_t n = ::pwrite(fd_, data.data() + done, data.size() - done,
                                 static_cast<off_t>(offset) + static_cast<off_t>(done));
            if (n < 0) {
                const int err = errno;
                if (err == EINTR)
                    continue;
                return failed_at("Cannot write", name_, err, offset);
            }
            done += static_cast<std::size_t>(n);
        }
        return Status::ok();
    }

    Status sync() override
    {
        while (::fdatasync(fd_) != 0) {
            const int err = errno;
            if (err == EINTR)
                continue;
            return Status::fail("Cannot put " + name_ + " on the disk: " + std::strerror(err),
                                std::strerror(err));
        }
        return Status::ok();
    }

    std::string name() const override { return name_; }

    Status set_mode(unsigned mode) override
    {
        while (::fchmod(fd_, static_cast<mode_t>(mode)) != 0) {
            const int err = errno;
            if (err != EINTR)
                return permissions_failure(name_, err);
        }
        return Status::ok();
    }

    Result<DataRun> data_run(std::int64_t offset) override
    {
        auto end = size();
        if (!end)
            return end.status();
        if (offset >= *end)
            return DataRun{*end, *end};
        const off_t data = ::lseek(fd_, static_cast<off_t>(offset), SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                return DataRun{*end, *end}; // only a hole is left
            return DataRun{offset, *end};   // the file system cannot tell: all of it is data
        }
        const off_t hole = ::lseek(fd_, data, SEEK_HOLE);
        return DataRun{static_cast<std::int64_t>(data), hole < 0 ? *end : std::min<std::int64_t>(hole, *end)};
    }

    Status truncate(std::int64_t size) override
    {
        while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
            const int err = errno;
            if (err != EINTR)
                return Status::fail("Cannot set the length of " + name_ + ": " + std::strerror(err),
                                    std::strerror(err));
        }
        return Status::ok();
    }

    Result<FileStamp> stamp() override
    {
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            return Status::fail(sys_error("Cannot look at", name_, errno));
        return stamp_from(st);
    }

    Status try_lock() override
    {
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if (err == EINTR)
                continue;
            if (err == EWOULDBLOCK) {
                const std::string held = held_by_text(flock_holder(fd_));
                return Status::fail(Cause::Busy, printable_path(path_.filename()) + " " + held, held);
            }
            if (locks_unsupported(err) && !path_.empty()) {
                auto taken = LockFile::try_take(path_);
                if (!taken)
                    return taken.status();
                lock_file_ = std::move(*taken);
                return Status::ok();
            }
            return Status::fail(sys_error("Cannot lock", name_, err));
        }
        return Status::ok();
    }

    bool locked_by_lock_file() const override { return lock_file_.held(); }

    int fd() const { return fd_; }

private:
    int fd_;
    std::string name_;
    std::filesystem::path path_;
    LockFile lock_file_; // where the file system keeps no locks
};

// What a file's type makes it, when it is not a regular file: "a named pipe (FIFO)".
const char *not_a_file(mode_t mode)
{
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a named pipe (FIFO)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

Status refused_type(const std::string &shown, const char *what)
{
    return Status::fail("Cannot open " + shown + ": it is " + what + ", not a file.");
}

Status open_error(const std::string &shown, int err)
{
    if (err == ELOOP)
        return Status::fail("Cannot open " + shown + ": its symbolic links form a loop.");
    if (err == EISDIR)
        return refused_type(shown, "a directory");
    return sys_failure("Cannot open", shown, err);
}

// The name a symbolic link holds, or nothing when the path is no link.
std::optional<std::filesystem::path> link_target(const std::filesystem::path &path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return std::nullopt;
    std::error_code ec;
    std::filesystem::path t = std::filesystem::read_symlink(path, ec);
    if (ec)
        return std::nullopt;
    return t;
}

Status dangling_link(const std::string &verb, const std::filesystem::path &path,
                     const std::filesystem::path &target)
{
    return Status::fail("Cannot " + verb + " " + printable_path(path) + ": it is a symbolic link to " +
                        printable_path(target) + ", which does not exist.");
}

std::filesystem::path parent_of(const std::filesystem::path &path)
{
    std::filesystem::path dir = path.parent_path();
    return dir.empty() ? std::filesystem::path(".") : dir;
}

bool in_group(gid_t gid)
{
    if (gid == ::getegid())
        return true;
    gid_t groups[256];
    int n = ::getgroups(256, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] == gid)
            return true;
    return false;
}

bool writable_bits(const struct stat &st)
{
    const uid_t uid = ::geteuid();
    if (uid == 0)
        return (st.st_mode & 0222) != 0;
    if (st.st_uid == uid)
        return (st.st_mode & S_IWUSR) != 0;
    if (in_group(st.st_gid))
        return (st.st_mode & S_IWGRP) != 0;
    return (st.st_mode & S_IWOTH) != 0;
}

std::string mode_text(mode_t m)
{
    std::string s = "---------";
    const char *letters = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i)
        if (m & (1u << (8 - i)))
            s[static_cast<std::size_t>(i)] = letters[i];
    return s;
}

// The refusal of a file whose permission bits, as st holds them, allow no writing.
Status read_only_refusal(const std::filesystem::path &path, const struct stat &st, std::string_view what)
{
    return Status::fail(Cause::NotWritable, std::string(what) + " " + printable_path(path.filename()) +
                                                " is read-only (its permissions are " +
                                                mode_text(st.st_mode) + "): it was left as it is.");
}

// Opens with the flags; for a file to be created, never through a dangling symbolic link.
int open_for(const std::filesystem::path &path, int flags, OpenMode mode, bool &created, Status &refusal)
{
    created = false;
    if (mode != OpenMode::ReadWriteCreate)
        return ::open(path.c_str(), flags);
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(path.c_str(), flags);
        if (fd >= 0 || errno != ENOENT)
            return fd;
        // Absent: created exclusively, which never follows a symbolic link.
        fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            created = true;
            return fd;
        }
        if (errno != EEXIST)
            return fd;
        if (auto target = link_target(path)) {
            refusal = dangling_link("create", path, *target);
            return -1;
        }
        // Another program created it in between: open what is there now.
    }
    errno = EAGAIN;
    return -1;
}

} // namespace

FileStamp stamp_of(const std::filesystem::path &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return FileStamp{};
    return stamp_from(st);
}

Result<std::unique_ptr<RandomFile>> open_random_file(const std::filesystem::path &path, OpenMode mode)
{
    const std::string shown = printable_path(path);
    // Looked at before it is opened, so a device is never opened at all; a named pipe is
    // opened without waiting for a writer and refused by its type below.
    struct stat st {};
    const bool seen = ::stat(path.c_str(), &st) == 0;
    if (seen) {
        if (const char *what = not_a_file(st.st_mode))
            return refused_type(shown, what);
    } else if (errno == ELOOP) {
        return open_error(shown, ELOOP);
    }
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (mode) {
    case OpenMode::ReadWrite:
    case OpenMode::ReadWriteCreate:
        flags |= O_RDWR;
        break;
    case OpenMode::ReadOnly:
        flags |= O_RDONLY;
        break;
    }
    bool created = false;
    Status refusal;
    int fd = open_for(path, flags, mode, created, refusal);
    if (fd < 0) {
        if (!refusal)
            return refusal;
        // A file whose permission bits allow this user no writing is told as read-only, in
        // the same words whoever the user is.
        if (errno == EACCES && mode != OpenMode::ReadOnly && seen && !writable_bits(st))
            return read_only_refusal(path, st, "The file");
        return open_error(shown, errno);
    }
    // The file may have been replaced since the look above: what was opened decides.
    if (::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return Status::fail(sys_error("Cannot open", shown, err));
    }
    if (const char *what = not_a_file(st.st_mode)) {
        ::close(fd);
        return refused_type(shown, what);
    }
    // The permission bits decide for every user: the superuser, whom the system lets write
    // anything, is refused a file made read-only as well.
    if (mode != OpenMode::ReadOnly && !created && !writable_bits(st)) {
        ::close(fd);
        return read_only_refusal(path, st, "The file");
    }
    int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0)
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    if (created) {
        // The new name must survive a crash as well as the records written to it later.
        if (auto synced = sync_directory(parent_of(path)); !synced) {
            ::close(fd);
            return synced;
        }
    }
    return std::unique_ptr<RandomFile>(std::make_unique<PosixFile>(fd, shown, path));
}

Status permissions_failure(std::string_view shown, int err)
{
    const std::string text = "Cannot set the permissions of " + std::string(shown) + ": " + std::strerror(err);
    if (err == EPERM || err == ENOSYS || err == EOPNOTSUPP || err == ENOTSUP)
        return Status::fail(Cause::Unsupported, text, std::strerror(err));
    return Status::fail(text, std::strerror(err));
}

const char *not_a_file_at(const std::filesystem::path &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return nullptr;
    return not_a_file(st.st_mode);
}

bool file_absent(const std::filesystem::path &path)
{
    std::error_code ec;
    return std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found;
}

Status sync_directory(const std::filesystem::path &dir)
{
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return sys_failure("Cannot open the directory", printable_path(dir), errno);
    int rc = 0;
    while ((rc = ::fsync(fd)) != 0 && errno == EINTR) {
    }
    const int err = errno;
    ::close(fd);
    // Some file systems cannot sync a directory; their entries are as safe as they get.
    if (rc != 0 && err != EINVAL && err != ENOTSUP)
        return Status::fail("Cannot put the directory " + printable_path(dir) +
                                " on the disk: " + std::strerror(err),
                            std::strerror(err));
    return Status::ok();
}

Status refuse_read_only(const std::filesystem::path &path, std::string_view what)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || writable_bits(st))
        return Status::ok();
    return read_only_refusal(path, st, what);
}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        ::close(fd_); // the lock goes with it
}

FileLock &FileLock::operator=(FileLock &&o) noexcept
{
    if (this != &o) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = o.fd_;
        o.fd_ = -1;
        file_ = std::move(o.file_);
    }
    return *this;
}

Result<FileLock> lock_for_writing(const std::filesystem::path &path, std::chrono::milliseconds wait)
{
    const auto until = std::chrono::steady_clock::now() + wait;
    const std::string shown = printable_path(path.filename());
    // Where the file system keeps no locks: the file's lock file, waited for as long.
    auto lock_file_for_writing = [&]() -> Result<FileLock> {
        while (true) {
            auto taken = LockFile::try_take(path);
            if (taken)
                return FileLock(std::move(*taken));
            if (taken.status().cause() != Cause::Busy || std::chrono::steady_clock::now() >= until)
                return taken.status();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    while (true) {
        // The file when it is there; its directory while it is not (the first writer of a
        // new file creates it by a rename, which the directory's lock keeps to one at a time).
        bool on_file = true;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT) {
            on_file = false;
            fd = ::open(parent_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        if (fd < 0)
            return open_error(printable_path(on_file ? path : parent_of(path)), errno);
        int rc = 0;
        while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (rc != 0 && locks_unsupported(errno)) {
            ::close(fd);
            return lock_file_for_writing();
        }
        if (rc != 0) {
            const int err = errno;
            if (err != EWOULDBLOCK) {
                ::close(fd);
                return Status::fail(sys_error("Cannot lock", printable_path(path), err));
            }
            if (std::chrono::steady_clock::now() >= until) {
                const std::string held = held_by_text(flock_holder(fd));
                ::close(fd);
                return Status::fail(Cause::Busy, shown + " " + held, held);
            }
            ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // Locked; but a writer may have renamed another file into its place meanwhile, or
        // created it while the directory was locked: then the lock is taken again.
        struct stat held {};
        struct stat now {};
        bool same = false;
        if (on_file)
            same = ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
                   held.st_ino == now.st_ino;
        else
            same = ::stat(path.c_str(), &now) != 0 && errno == ENOENT;
        if (same)
            return FileLock(fd);
        ::close(fd);
    }
}

namespace {

// Reads the first max_bytes of a file (all of it when shorter), or, with refuse_longer, only
// a file of at most max_bytes.
Result<std::string> read_start(const std::filesystem::path &path, std::size_t max_bytes, bool refuse_longer,
                               std::string_view kind)
{
    auto f = open_random_file(path, OpenMode::ReadOnly);
    if (!f)
        return f.status();
    auto size = (*f)->size();
    if (!size)
        return size.status();
    const auto whole = static_cast<std::uint64_t>(*size < 0 ? 0 : *size);
    if (refuse_longer && whole > max_bytes)
        return Status::fail((*f)->name() + " is " + with_thousands(*size) + " bytes long, far more than " +
                            std::string(kind) + ".");
    try {
        if (whole == 0) {
            // A size of 0 is not always an empty file: the system's own files (under /proc)
            // give their text only when read. Read to the end, no further than the limit.
            std::string out;
            std::uint8_t buf[4096];
            while (out.size() <= max_bytes) {
                auto got = (*f)->read_up_to(static_cast<std::int64_t>(out.size()), buf);
                if (!got)
                    return got.status();
                if (*got == 0)
                    return out;
                out.append(reinterpret_cast<const char *>(buf), *got);
            }
            if (refuse_longer)
                return Status::fail((*f)->name() + " is longer than " + with_thousands(static_cast<long long>(max_bytes)) +
                                    " bytes, far more than " + std::string(kind) + ".");
            out.resize(max_bytes);
            return out;
        }
        std::string out(static_cast<std::size_t>(std::min<std::uint64_t>(whole, max_bytes)), '\0');
        if (!out.empty()) {
            auto st = (*f)->read_at(
                0, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t *>(out.data()), out.size()));
            if (!st)
                return st;
        }
        return out;
    } catch (const std::bad_alloc &) {
        return Status::fail("There is not enough memory to read " + (*f)->name() + " (" +
                            with_thousands(*size) + " bytes).");
    }
}

} // namespace

Result<std::string> read_whole_file(const std::filesystem::path &path, std::size_t max_bytes,
                                    std::string_view kind)
{
    return read_start(path, max_bytes, true, kind);
}

Result<std::string> read_file_start(const std::filesystem::path &path, std::size_t max_bytes)
{
    return read_start(path, max_bytes, false, {});
}

bool is_temp_name(std::string_view file_name)
{
    return file_name.substr(0, kTempPrefix.size()) == kTempPrefix;
}

namespace {

// The file a path stands for once its symbolic links are followed, so a replacement goes
// to the linked file and leaves the link. A link to nothing is refused.
Result<std::filesystem::path> final_target(const std::filesystem::path &path)
{
    std::filesystem::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        auto t = link_target(p);
        if (!t) {
            if (hops > 0 && file_absent(p))
                return dangling_link("write", path, p);
            return p;
        }
        p = t->is_absolute() ? *t : parent_of(p) / *t;
    }
    return Status::fail("Cannot open " + printable_path(path) + ": its symbolic links form a loop.");
}

} // namespace

// 48 bits of the digest of the target's name, so a temporary name is no longer than
// any other whatever the target's length.
std::string temp_name_prefix(const std::filesystem::path &target)
{
    const std::uint64_t h = name_digest(target.filename().string());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string digest;
    for (int shift = 44; shift >= 0; shift -= 4)
        digest += kHex[(h >> shift) & 0xF];
    return std::string(kTempPrefix) + digest + ".";
}

namespace {

// Takes the lock of an open temporary file: true when taken, or when the file system keeps
// no locks (its writer holds the target's lock file then).
bool lock_or_none(int fd)
{
    int rc = 0;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return rc == 0 || locks_unsupported(errno);
}

std::string random_suffix()
{
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char raw[8];
    std::size_t got = 0;
    while (got < sizeof raw) {
        ssize_t n = ::getrandom(raw + got, sizeof raw - got, 0);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            // No system randomness: the time and the process make the name unlikely to
            // repeat; O_EXCL still refuses one that does.
            auto t = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                     (static_cast<std::uint64_t>(::getpid()) << 32);
            for (std::size_t i = got; i < sizeof raw; ++i, t >>= 5)
                raw[i] = static_cast<unsigned char>(t * 2654435761u >> 13);
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    std::string s;
    for (unsigned char c : raw)
        s += kChars[c % (sizeof kChars - 1)];
    return s;
}

// Removes what killed writers of the target left: temporary files of its prefix that no
// running writer holds locked. The caller holds the target's lock, under which alone its
// temporary files are made; where the file system keeps no locks, every one found is left over.
void remove_leftovers(const std::filesystem::path &dir, const std::string &prefix)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat now {};
        if (lock_or_none(fd) && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::lstat(it->path().c_str(), &now) == 0 && now.st_ino == held.st_ino && now.st_dev == held.st_dev)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

// A new temporary file beside the target, created exclusively and locked at once, so no
// cleaner takes it for a leftover.
Result<std::unique_ptr<PosixFile>> create_temp(const std::filesystem::path &dir, const std::string &prefix,
                                               std::filesystem::path &tmp, const std::string &shown)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = dir / (prefix + random_suffix());
        int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return sys_failure("Cannot create a new file in", printable_path(dir), errno);
        }
        struct stat held {};
        struct stat now {};
        if (lock_or_none(fd) && ::fstat(fd, &held) == 0 && ::lstat(tmp.c_str(), &now) == 0 &&
            held.st_ino == now.st_ino && held.st_dev == now.st_dev)
            return std::make_unique<PosixFile>(fd, shown);
        ::close(fd);
        ::unlink(tmp.c_str()); // never left behind, whatever made it unusable
    }
    return Status::fail("Cannot create a new file in " + printable_path(dir) +
                        ": every name tried was taken.");
}

} // namespace

Status replace_file_with(const std::filesystem::path &path, const std::function<Status(RandomFile &)> &fill,
                         const ReplaceOptions &opt)
{
    auto resolved = opt.follow_links ? final_target(path) : Result<std::filesystem::path>(path);
    if (!resolved)
        return resolved.status();
    const std::filesystem::path target = *resolved;
    const std::string shown = printable_path(path);
    // Without following links, the name itself is looked at: a link there is replaced.
    auto look = [&](struct stat &st) {
        return opt.follow_links ? ::stat(target.c_str(), &st) : ::lstat(target.c_str(), &st);
    };
    struct stat old {};
    bool had_old = false;
    bool at_link = false;
    if (look(old) == 0) {
        at_link = S_ISLNK(old.st_mode);
        if (const char *what = at_link ? nullptr : not_a_file(old.st_mode))
            return refused_type(shown, what);
        had_old = !at_link;
    } else if (errno != ENOENT) {
        return open_error(shown, errno);
    }

    // A link to be replaced is never opened (it may name anything): its directory is locked.
    auto lock = lock_for_writing(at_link ? parent_of(target) : target);
    if (!lock)
        return lock.status();
    if (opt.lock_file_used)
        *opt.lock_file_used = lock->by_lock_file();
    // Looked at again under the lock: another writer may have replaced it meanwhile. What
    // this look finds is what the checks below go by.
    had_old = look(old) == 0 && S_ISREG(old.st_mode);
    if (opt.expect && !((had_old ? stamp_from(old) : FileStamp{}) == *opt.expect))
        return Status::fail(Cause::Changed,
                            shown + " was changed by another EeVault window since it was read.");
    if (had_old && opt.refuse_read_only && !writable_bits(old))
        return read_only_refusal(target, old, "The file");

    std::string tail;
    if (opt.keep_tail && had_old) {
        auto old_bytes = read_file_start(target, kWholeFileLimit);
        if (!old_bytes)
            return old_bytes.status();
        tail = std::move(*old_bytes);
    }

    const std::filesystem::path dir = parent_of(target);
    const std::string prefix = temp_name_prefix(target);
    remove_leftovers(dir, prefix);
    std::filesystem::path tmp;
    auto created = create_temp(dir, prefix, tmp, shown);
    if (!created)
        return created.status();
    const int fd = (*created)->fd();
    auto discard = [&](Status st) {
        ::unlink(tmp.c_str());
        return st;
    };
    if (had_old && ::geteuid() == 0)
        (void)!::fchown(fd, old.st_uid, old.st_gid); // the file stays its owner's

    std::unique_ptr<RandomFile> out = std::move(*created);
    if (opt.wrap)
        out = opt.wrap(std::move(out));
    // Kept where the medium keeps permissions; a FAT stick keeps none, and the copy is
    // still a copy.
    const unsigned mode = opt.mode ? *opt.mode : had_old ? static_cast<unsigned>(old.st_mode & 07777) : 0;
    if (opt.mode || had_old)
        if (Status set = out->set_mode(mode); !set && set.cause() != Cause::Unsupported)
            return discard(set);
    Status st = fill(*out);
    if (st && opt.keep_tail) {
        auto written = out->size();
        if (!written)
            st = written.status();
        else if (static_cast<std::size_t>(*written) < tail.size())
            st = out->write_at(*written, std::span<const std::uint8_t>(
                                             reinterpret_cast<const std::uint8_t *>(tail.data()) + *written,
                                             tail.size() - static_cast<std::size_t>(*written)));
    }
    if (st)
        st = out->sync();
    if (!st)
        return discard(st);
    if (::rename(tmp.c_str(), target.c_str()) != 0)
        return discard(sys_failure("Cannot replace", shown, errno));
    if (opt.written)
        if (auto s = out->stamp())
            *opt.written = *s;
    out.reset();
    if (auto synced = sync_directory(dir); !synced)
        return synced.reworded("The new " + shown +
                               " is in place, but may not survive a power failure: " + synced.message());
    return Status::ok();
}

Status replace_file(const std::filesystem::path &path, std::string_view bytes, const ReplaceOptions &opt)
{
    return replace_file_with(
        path,
        [&](RandomFile &f) {
            if (bytes.empty())
                return Status::ok();
            return f.write_at(0, std::span<const std::uint8_t>(
                                     reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()));
        },
        opt);
}

namespace {

std::string fold_case(std::string_view s)
{
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return r;
}

} // namespace

std::optional<std::string> dos_file_name(std::string_view stored)
{
    const bool drive = stored.size() >= 2 && stored[1] == ':' &&
                       ((stored[0] >= 'A' && stored[0] <= 'Z') || (stored[0] >= 'a' && stored[0] <= 'z'));
    const auto backslash = stored.rfind('\\');
    if (!drive && backslash == std::string_view::npos)
        return std::nullopt;
    const std::size_t from = backslash != std::string_view::npos ? backslash + 1 : 2;
    return std::string(stored.substr(from));
}

bool same_name_nocase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && fold_case(a) == fold_case(b);
}

std::filesystem::path link_destination(const std::filesystem::path &path)
{
    std::filesystem::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        auto t = link_target(p);
        if (!t)
            return hops == 0 ? std::filesystem::path() : p;
        p = t->is_absolute() ? *t : parent_of(p) / *t;
    }
    return {};
}

std::filesystem::path find_file_nocase(const std::filesystem::path &dir, std::string_view name)
{
    std::filesystem::path exact = dir / std::string(name);
    std::error_code ec;
    if (std::filesystem::exists(exact, ec))
        return exact;
    std::filesystem::path found;
    std::string found_name;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string fname = it->path().filename().string();
        // Several spellings: take the first in name order, so the choice does not depend
        // on the order the directory lists them in.
        if (same_name_nocase(fname, name) && (found.empty() || fname < found_name)) {
            found = it->path();
            found_name = fname;
        }
    }
    return found.empty() ? exact : found;
}

} // namespace ee
