#pragma once

// Who holds a file's lock, and the lock of our own that stands in for the system's where a
// file system keeps no locks (a network file system without its lock service): a file
// created exclusively beside the locked file, naming the computer and the process that
// holds it. Only the file layer (file_io.cpp) takes these locks.

#include "core/status.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ee {

// Who holds a lock, as far as can be told.
struct LockHolder {
    std::string host;    // the computer's name; empty when it is this computer
    long pid = 0;        // 0: not known
    std::string program; // "eevault", "eevault-cli"...; empty when not known
};

// The words after a file's name that tell who holds its lock: "is open in another EeVault
// window." when the holder is a window or is not known, "is in use by eevault-cli (process
// 4711); try again when it has finished.", or the computer that holds it.
std::string held_by_text(const std::optional<LockHolder> &holder);

// The holder of the system lock (flock) of the file open at fd, from the system's list of
// locks; nothing when the list does not tell.
std::optional<LockHolder> flock_holder(int fd);

// The name of the lock file of a file: ".FAMILY.BND.eevault-lock" beside it, or, where that
// name would be longer than a name may be, one made from a digest of the file's name.
std::filesystem::path lock_file_path(const std::filesystem::path &target);

// A lock file held: removed when the object goes, when it is still the one this object made.
class LockFile {
public:
    LockFile() = default;
    ~LockFile();
    LockFile(LockFile &&o) noexcept;
    LockFile &operator=(LockFile &&o) noexcept;
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;

    bool held() const { return !path_.empty(); }

    // Takes the lock of target by creating its lock file exclusively. When the lock file is
    // there, its holder is looked at: one that is no longer running on this computer left it
    // behind, and it is taken over (one taker at a time on this computer); any other holder
    // keeps it, and the refusal has the cause Busy with the words of held_by_text() as its
    // reason.
    static Result<LockFile> try_take(const std::filesystem::path &target);

private:
    void release();
    std::filesystem::path path_;
    std::string content_;
};

} // namespace ee
