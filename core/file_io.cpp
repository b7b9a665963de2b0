#include "core/file_io.h"

#include "core/text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace ee {

namespace {

std::string sys_error(const std::string &what, const std::string &name, int err)
{
    return what + " " + name + ": " + std::strerror(err);
}

// A failed read or write: the message names the file and the byte offset, the reason is the
// system's text alone.
Status failed_at(const std::string &what, const std::string &name, int err, std::int64_t offset)
{
    return Status::fail(sys_error(what, name, err) + " (byte offset " + std::to_string(offset) + ")",
                        std::strerror(err));
}

// A file descriptor read and written with pread and pwrite: every write goes straight to
// the system, so a record is in the file the moment the call returns.
class PosixFile : public RandomFile {
public:
    PosixFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    ~PosixFile() override { ::close(fd_); }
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
            if (n == 0) {
                const std::string at =
                    " at byte offset " + std::to_string(offset + static_cast<std::int64_t>(done));
                return Status::fail("Unexpected end of " + name_ + at, "Unexpected end of file" + at);
            }
            done += static_cast<std::size_t>(n);
        }
        return Status::ok();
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
        if (::fsync(fd_) != 0) {
            const int err = errno;
            return Status::fail(sys_error("Cannot flush", name_, err), std::strerror(err));
        }
        return Status::ok();
    }

    std::string name() const override { return name_; }

private:
    int fd_;
    std::string name_;
};

} // namespace

namespace {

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
    return Status::fail(sys_error("Cannot open", shown, err));
}

} // namespace

Result<std::unique_ptr<RandomFile>> open_random_file(const std::filesystem::path &path, OpenMode mode)
{
    const std::string shown = printable_path(path);
    // Looked at before it is opened, so a device is never opened at all; a named pipe is
    // opened without waiting for a writer and refused by its type below.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (const char *what = not_a_file(st.st_mode))
            return refused_type(shown, what);
    } else if (errno == ELOOP) {
        return open_error(shown, ELOOP);
    }
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    switch (mode) {
    case OpenMode::ReadWrite:
        flags |= O_RDWR;
        break;
    case OpenMode::ReadWriteCreate:
        flags |= O_RDWR | O_CREAT;
        break;
    case OpenMode::ReadOnly:
        flags |= O_RDONLY;
        break;
    }
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0)
        return open_error(shown, errno);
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
    int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0)
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return std::unique_ptr<RandomFile>(std::make_unique<PosixFile>(fd, shown));
}

bool file_absent(const std::filesystem::path &path)
{
    std::error_code ec;
    return std::filesystem::status(path, ec).type() == std::filesystem::file_type::not_found;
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

Status replace_file(const std::filesystem::path &path, std::string_view bytes)
{
    std::filesystem::path tmp = path;
    tmp += ".tmp~";
    {
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            return Status::fail(sys_error("Cannot create", printable_path(tmp), errno));
        PosixFile f(fd, printable_path(tmp));
        auto st = f.write_at(0, std::span<const std::uint8_t>(
                                    reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size()));
        if (st)
            st = f.sync();
        if (!st) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return st;
        }
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return Status::fail(sys_error("Cannot replace", printable_path(path), err));
    }
    return Status::ok();
}

std::filesystem::path find_file_nocase(const std::filesystem::path &dir, std::string_view name)
{
    std::filesystem::path exact = dir / std::string(name);
    std::error_code ec;
    if (std::filesystem::exists(exact, ec))
        return exact;
    auto fold = [](std::string_view s) {
        std::string r(s);
        std::transform(r.begin(), r.end(), r.begin(),
                       [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
        return r;
    };
    const std::string want = fold(name);
    std::filesystem::path found;
    std::string found_name;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string fname = it->path().filename().string();
        // Several spellings: take the first in name order, so the choice does not depend
        // on the order the directory lists them in.
        if (fold(fname) == want && (found.empty() || fname < found_name)) {
            found = it->path();
            found_name = fname;
        }
    }
    return found.empty() ? exact : found;
}

} // namespace ee
