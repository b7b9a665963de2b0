#pragma once

// Files that fail when a test says so: the n-th read, write, sync or close (counting from
// 1) fails with the errno the test chose, and the program sees the system's own text for
// it ("No space left on device", "Input/output error"), as it would from a full or failing
// disk. One fault plan, Faults, behind every file interface the program writes through:
// FaultyFile here for the random-access files, FaultyOutputFile (faulty_output_file.h) for
// the report files.

#include "core/file_io.h"
#include "core/status.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace ee::test {

enum class FileOp { Read, Write, Sync, Close, Truncate, Mode };

class Faults {
public:
    // The n-th call of op and every later one fail with err.
    Faults &fail_from(FileOp op, int n, int err);
    // Only the n-th call of op fails; the later ones go through again.
    Faults &fail_once(FileOp op, int n, int err);

    Faults &fail_read_from(int n, int err = EIO) { return fail_from(FileOp::Read, n, err); }
    Faults &fail_write_from(int n, int err = ENOSPC) { return fail_from(FileOp::Write, n, err); }
    Faults &fail_sync_from(int n, int err = EIO) { return fail_from(FileOp::Sync, n, err); }
    // Every close fails (after the file underneath was closed).
    Faults &fail_close(int err = ENOSPC) { return fail_from(FileOp::Close, 1, err); }
    Faults &fail_truncate_from(int n, int err = EIO) { return fail_from(FileOp::Truncate, n, err); }
    // Setting the permission bits fails as on a medium that keeps none.
    Faults &fail_mode(int err = EPERM) { return fail_from(FileOp::Mode, 1, err); }

    // Calls made so far, failed ones included.
    int calls(FileOp op) const { return calls_[index(op)]; }
    int reads() const { return calls(FileOp::Read); }
    int writes() const { return calls(FileOp::Write); }
    int syncs() const { return calls(FileOp::Sync); }
    int closes() const { return calls(FileOp::Close); }

protected:
    friend class FaultyFile;
    // Counts a call of op: the errno it fails with, or 0 when it goes through.
    int next(FileOp op);

private:
    static std::size_t index(FileOp op) { return static_cast<std::size_t>(op); }
    struct Rule {
        int from = 0; // 0: never fails
        bool once = false;
        int err = 0;
    };
    std::array<Rule, 6> rules_{};
    std::array<int, 6> calls_{};
};

// A random-access file (the bond file, the table file) behind a fault plan. Its failures
// have the shape of the real file's: the message "Cannot write FAMILY.BND: No space left on
// device (byte offset 98)", the reason "No space left on device".
class FaultyFile : public RandomFile, public Faults {
public:
    // Behind its own plan, or behind a plan it shares with other files (every file one
    // writer opens, each counted in the one plan).
    explicit FaultyFile(std::unique_ptr<RandomFile> inner, Faults *shared = nullptr)
        : inner_(std::move(inner)), plan_(shared ? shared : this)
    {
    }
    // Opens the file as open_random_file does, behind a plan that fails nothing yet.
    static Result<std::unique_ptr<FaultyFile>> open(const std::filesystem::path &path, OpenMode mode);

    Result<std::int64_t> size() override { return inner_->size(); }
    Status read_at(std::int64_t offset, std::span<std::uint8_t> data) override;
    Status write_at(std::int64_t offset, std::span<const std::uint8_t> data) override;
    Status sync() override;
    std::string name() const override { return inner_->name(); }
    Result<FileStamp> stamp() override { return inner_->stamp(); }
    Status try_lock() override { return inner_->try_lock(); }
    Status truncate(std::int64_t size) override;
    Status set_mode(unsigned mode) override;
    Result<DataRun> data_run(std::int64_t offset) override { return inner_->data_run(offset); }
    bool locked_by_lock_file() const override { return inner_->locked_by_lock_file(); }

private:
    std::unique_ptr<RandomFile> inner_;
    Faults *plan_;
};

// What Program::wrap_files (or a writer's ReplaceOptions::wrap) takes to put every file a
// writer opens behind one plan: the n-th write counts the writes of all of them.
inline FileWrapper faulty_files(Faults &plan)
{
    return [&plan](std::unique_ptr<RandomFile> f) -> std::unique_ptr<RandomFile> {
        return std::make_unique<FaultyFile>(std::move(f), &plan);
    };
}

} // namespace ee::test
