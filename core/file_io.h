#pragma once

#include "core/lock_file.h"
#include "core/status.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ee {

// Which file a path or an open file is (device and inode) and how it stood when looked at
// (size, modification time). A file written since, or another file renamed into its place,
// gives another stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1; // -1: no file
    std::int64_t mtime_ns = 0;

    bool exists() const { return size >= 0; }
    bool same_file(const FileStamp &o) const
    {
        return exists() && o.exists() && device == o.device && inode == o.inode;
    }
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

// The stamp of the file a path names (symbolic links followed); no file gives a stamp
// that does not exist.
FileStamp stamp_of(const std::filesystem::path &path);

// A file opened for random access: the bond file and the table file stay open while the
// program works with them and are read and written in place, record by record.
class RandomFile {
public:
    virtual ~RandomFile() = default;
    virtual Result<std::int64_t> size() = 0;
    // Reads exactly data.size() bytes at offset, or fails.
    virtual Status read_at(std::int64_t offset, std::span<std::uint8_t> data) = 0;
    // Reads what there is at offset, up to data.size() bytes: the count read, 0 at the end. A
    // file whose size the system gives as 0 may hold text all the same (/proc/self/status).
    virtual Result<std::size_t> read_up_to(std::int64_t offset, std::span<std::uint8_t> data)
    {
        auto s = size();
        if (!s)
            return s.status();
        const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(*s - offset, 0, std::int64_t(data.size())));
        if (n == 0)
            return std::size_t{0};
        if (Status st = read_at(offset, data.first(n)); !st)
            return st;
        return n;
    }
    // Writes all bytes at offset straight to the operating system (no buffering of our own),
    // or fails with the system's reason.
    virtual Status write_at(std::int64_t offset, std::span<const std::uint8_t> data) = 0;
    // Puts what was written on the disk (fdatasync) before it returns.
    virtual Status sync() = 0;
    // The file's name as messages show it (control characters escaped).
    virtual std::string name() const = 0;
    // The open file's stamp. A file kept in memory has one that never changes.
    virtual Result<FileStamp> stamp() { return FileStamp{0, 0, 0, 0}; }
    // Takes the file's exclusive lock without waiting; refused with the cause Busy while
    // another open of the file (in this program or another) holds it, the message saying who
    // ("FAMILY.BND is open in another EeVault window.", "... is in use by eevault-cli (process
    // 4711)..."). The lock goes with the file when it is closed, or when the program ends in
    // any way, so a killed program never leaves one behind. Where the file system keeps no
    // locks, a lock file of our own stands in (see lock_file.h): a killed program leaves it,
    // and the next opener on this computer takes it over.
    virtual Status try_lock() { return Status::ok(); }
    // True when the lock taken is a lock file, as the file system keeps no locks.
    virtual bool locked_by_lock_file() const { return false; }
    // Cuts the file to `size` bytes (or extends it with zeros), straight to the system.
    virtual Status truncate(std::int64_t) { return Status::fail("Cannot set the length of " + name()); }
    // Sets the permission bits; where the medium keeps none (a FAT stick), the refusal has
    // the cause Unsupported (see permissions_failure).
    virtual Status set_mode(unsigned) { return Status::ok(); }
    // Where the file's bytes go on from offset: the start of the next run of data at or after
    // it, and the end of that run, so a copy can leave the holes of a sparse file as holes.
    // A file that cannot tell has one run, from offset to its end.
    struct DataRun {
        std::int64_t start = 0, end = 0; // start == end: no more data
    };
    virtual Result<DataRun> data_run(std::int64_t offset)
    {
        auto s = size();
        if (!s)
            return s.status();
        return DataRun{std::min(offset, *s), *s};
    }
};

// What every file a writer opens passes through: nothing by default; a test puts a fault
// plan behind it.
using FileWrapper = std::function<std::unique_ptr<RandomFile>(std::unique_ptr<RandomFile>)>;

enum class OpenMode {
    ReadWrite,       // existing file, read and write
    ReadWriteCreate, // created empty when absent (never through a symbolic link to nothing)
    ReadOnly,
};

// Opens a file for random access. Whatever else stands where a file belongs is refused by
// its type, without waiting on it, each with its own message: "Cannot open X: it is a
// directory, not a file." (or a named pipe (FIFO), a device, a socket), "Cannot open X: its
// symbolic links form a loop." A symbolic link to nothing is never followed to create a
// file: "Cannot create X: it is a symbolic link to Y, which does not exist." A file created
// here has its directory entry put on the disk. A refusal of the system to write (no
// permission, a read-only file system) has the cause NotWritable, as has, for writing, a
// file whose permission bits allow no writing (refuse_read_only's rule, the superuser's too).
Result<std::unique_ptr<RandomFile>> open_random_file(const std::filesystem::path &path, OpenMode mode);

// The refusal of the system to set a file's permission bits (err: its errno); the cause
// Unsupported where the medium keeps none (EPERM, ENOSYS, EOPNOTSUPP on a FAT file system).
Status permissions_failure(std::string_view shown, int err);

// What stands at the path when it is not a regular file, looked at without opening it (so
// never waiting on a pipe): "a named pipe (FIFO)", "a directory", "a device", "a socket";
// nullptr for a regular file or nothing at all.
const char *not_a_file_at(const std::filesystem::path &path);

// True only when nothing is at the path: a symbolic link loop or a directory that cannot be
// searched is not absent, so opening it tells what is wrong.
bool file_absent(const std::filesystem::path &path);

// Puts a directory's entries (a file created, renamed or removed in it) on the disk.
Status sync_directory(const std::filesystem::path &dir);

// Refuses a file whose permission bits allow no writing: "The redemption table file
// eevault.rat is read-only (its permissions are r--r--r--): it was left as it is." The bits
// decide: the owner's for its owner, the group's for its group, the others' otherwise; for
// the superuser any write bit, so a file made read-only stays so even for root. An absent
// file is not refused.
Status refuse_read_only(const std::filesystem::path &path, std::string_view what);

// The exclusive lock of a file that writers take while they write it, held for as long as
// the object lives. Taken on the file the path names when it is there, else on its
// directory, so two writers of a file that does not exist yet are kept apart as well. Where
// the file system keeps no locks, the file's lock file is taken instead.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock &&o) noexcept : fd_(o.fd_), file_(std::move(o.file_)) { o.fd_ = -1; }
    FileLock &operator=(FileLock &&o) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool by_lock_file() const { return file_.held(); }

private:
    friend Result<FileLock> lock_for_writing(const std::filesystem::path &, std::chrono::milliseconds);
    explicit FileLock(int fd) : fd_(fd) {}
    explicit FileLock(LockFile file) : file_(std::move(file)) {}
    int fd_ = -1;
    LockFile file_;
};
// How long a writer waits for another to finish writing a shared file.
inline constexpr std::chrono::milliseconds kLockWait{5000};
// Waits up to `wait` for the lock; then refuses with the cause Busy and the holder's words:
// "eevault.rat is open in another EeVault window."
Result<FileLock> lock_for_writing(const std::filesystem::path &path,
                                  std::chrono::milliseconds wait = kLockWait);

// Whole-file helpers for the small files the program reads and writes in one action. Both
// refuse a failed allocation with a message instead of throwing.
inline constexpr std::size_t kWholeFileLimit = std::size_t{64} << 20;
// A file longer than max_bytes is refused unread: "X is 17,000,000 bytes long, far more
// than <kind>."
Result<std::string> read_whole_file(const std::filesystem::path &path,
                                    std::size_t max_bytes = kWholeFileLimit,
                                    std::string_view kind = "a file the program reads");
// The file's first max_bytes, or all of it when shorter: for a layout with a largest size,
// after which bytes are ignored.
Result<std::string> read_file_start(const std::filesystem::path &path, std::size_t max_bytes);

// Temporary files are named with this prefix, a digest of the name of the file they are to
// replace, a dot and a random suffix: ".eevault-tmp.3f9a0c27d1e4.Xq3k9ZpA", the same length
// whatever the name, so any name a file can have can be replaced.
inline constexpr std::string_view kTempPrefix = ".eevault-tmp.";
bool is_temp_name(std::string_view file_name);
// The start of the names of a target's temporary files: ".eevault-tmp.3f9a0c27d1e4.".
std::string temp_name_prefix(const std::filesystem::path &target);

struct ReplaceOptions {
    // Refuse a target whose permission bits allow no writing (a backup copy over an older
    // copy of a read-only file does not).
    bool refuse_read_only = true;
    // The new file's permission bits: by default the old file's, or for a new file what the
    // umask leaves of rw-rw-rw-.
    std::optional<unsigned> mode;
    // Keep the old file's bytes after the new content: a file "rewritten from its first byte
    // and not truncated" keeps its stale tail, now without ever being half written.
    bool keep_tail = false;
    // Refuse with the cause Changed, writing nothing, when the file the path names is no
    // longer this one (another window wrote it since it was read).
    std::optional<FileStamp> expect;
    // Set to the new file's stamp once it is in place.
    FileStamp *written = nullptr;
    // Set to true when the target's lock was a lock file, as the file system keeps no locks.
    bool *lock_file_used = nullptr;
    // Write through a symbolic link at the target's name (to the file it names). Without,
    // whatever is at the name is replaced, a link included, and nothing it names is touched.
    bool follow_links = true;
    FileWrapper wrap;
};
// Writes the bytes to a new file in the target's directory and renames it over the target,
// so the target is the old file or the new one, whole, never a part of either:
//  - a symbolic link is written through, to the file it names; the link stays (unless
//    follow_links is false: the link is replaced);
//  - the permission bits are kept where the medium keeps them;
//  - the target's lock is held throughout, so two writers of a file take turns;
//  - the temporary file is created exclusively (never through a link planted at its name)
//    under kTempPrefix; leftovers of killed writers of the same target are removed first;
//  - the new file is put on the disk before the rename, and the directory after it.
// On any failure the target is as it was and the temporary file is gone.
Status replace_file(const std::filesystem::path &path, std::string_view bytes,
                    const ReplaceOptions &opt = {});
// The same, with the content written by `fill` (which may write it in pieces) instead.
Status replace_file_with(const std::filesystem::path &path, const std::function<Status(RandomFile &)> &fill,
                         const ReplaceOptions &opt = {});

// File names are matched without regard to letter case: finds "name" in dir whatever the
// letter case on disk (an exact match first). Returns dir / name when no such file exists.
std::filesystem::path find_file_nocase(const std::filesystem::path &dir, std::string_view name);
// A file name as the program's DOS and Windows versions stored it in its settings files
// ("C:\EEVAULT\EEVAULT.EXP", "A:REPORT.ASC"): a drive and folders this computer does not
// have. Its last part is the name to use, in the program directory; nothing for a name
// without a drive or a backslash, which is a name of this system as it stands.
std::optional<std::string> dos_file_name(std::string_view stored);

// True when find_file_nocase takes the two names for one: equal but for the case of the
// letters A to Z.
bool same_name_nocase(std::string_view a, std::string_view b);
// The path a symbolic link at `path` names (relative to the link's directory), followed
// through every link; empty when `path` is no symbolic link or its links form a loop.
std::filesystem::path link_destination(const std::filesystem::path &path);

} // namespace ee
