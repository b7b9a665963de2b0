/*
 * Puts a fault plan in front of a real random-access file. Each operation defined here first asks
 * Faults::next, which counts the call: a nonzero errno becomes a failed Status and the inner file
 * is left untouched, while 0 passes the call on. When several files share one plan, the count runs
 * across them all.
 */
#include "tests/support/faulty_file.h"

#include <cstring>

namespace ee::test {

Faults &Faults::fail_from(FileOp op, int n, int err)
{
    // Replaces the rule for op but keeps its call count, so n counts from the plan's first call,
    // not from here.
    rules_[index(op)] = Rule{n, false, err};
    return *this;
}

Faults &Faults::fail_once(FileOp op, int n, int err)
{
    rules_[index(op)] = Rule{n, true, err};
    return *this;
}

int Faults::next(FileOp op)
{
    const int call = ++calls_[index(op)];
    const Rule &r = rules_[index(op)];
    // With from = 2, calls 1, 2, 3 give 0, err, err, or 0, err, 0 when once is set.
    if (r.from <= 0 || call < r.from || (r.once && call != r.from))
        return 0;
    return r.err;
}

Result<std::unique_ptr<FaultyFile>> FaultyFile::open(const std::filesystem::path &path, OpenMode mode)
{
    auto f = open_random_file(path, mode);
    if (!f)
        return f.status();
    // Built on the heap with no shared plan: plan_ points at the object itself, so it must stay at
    // its address.
    return std::make_unique<FaultyFile>(std::move(*f));
}

namespace {

Status failure(const char *what, const std::string &name, int err, std::int64_t offset)
{
    return Status::fail(std::string(what) + " " + name + ": " + std::strerror(err) + " (byte offset " +
                            std::to_string(offset) + ")",
                        std::strerror(err));
}

} // namespace

Status FaultyFile::read_at(std::int64_t offset, std::span<std::uint8_t> data)
{
    if (int err = plan_->next(FileOp::Read))
        return failure("Cannot read", name(), err, offset);
    return inner_->read_at(offset, data);
}

Status FaultyFile::write_at(std::int64_t offset, std::span<const std::uint8_t> data)
{
    if (int err = plan_->next(FileOp::Write))
        return failure("Cannot write", name(), err, offset);
    return inner_->write_at(offset, data);
}

Status FaultyFile::truncate(std::int64_t size)
{
    if (int err = plan_->next(FileOp::Truncate))
        return Status::fail("Cannot set the length of " + name() + ": " + std::strerror(err), std::strerror(err));
    return inner_->truncate(size);
}

Status FaultyFile::set_mode(unsigned mode)
{
    if (int err = plan_->next(FileOp::Mode))
        return permissions_failure(name(), err);
    return inner_->set_mode(mode);
}

Status FaultyFile::sync()
{
    if (int err = plan_->next(FileOp::Sync))
        return Status::fail("Cannot flush " + name() + ": " + std::strerror(err), std::strerror(err));
    return inner_->sync();
}

} // namespace ee::test
