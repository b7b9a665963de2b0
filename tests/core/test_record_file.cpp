/*
 * Checks fixed-length record access by comparing returned statuses and exact message texts with
 * the raw bytes left on disk. Most tests go through a fixture that puts a fault-injecting file
 * under the record file, so they can count reads and writes or make a write fail. The last test
 * uses a real file and a process limit instead, so the refusal comes from the operating system.
 */
#include "core/record_file.h"

#include "tests/support/faulty_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

using namespace ee;
using ee::test::Bytes;
using ee::test::TempDir;

namespace {

// Records of 4 bytes, at most 3 of them.
struct Small {
    // Members are destroyed in reverse order, so file goes before the directory it lives in; path
    // is built from dir and must follow it.
    TempDir dir{"eevault-records-"};
    std::filesystem::path path = dir / "R.DAT";
    // Not owned: it points at the object that file takes over, so it is valid only while file
    // lives.
    test::FaultyFile *faults = nullptr;
    std::unique_ptr<RecordFile> file;

    explicit Small(const Bytes &initial = {})
    {
        test::write_bytes(path, initial);
        auto f = test::FaultyFile::open(path, OpenMode::ReadWrite);
        EXPECT_TRUE(f) << f.message();
        // Taken before the move below, which leaves f without the pointer.
        faults = f->get();
        file = std::make_unique<RecordFile>(std::move(*f), 4, 3);
    }
    // The name the record file's messages give.
    std::string name() const { return "R.DAT"; }
};

Bytes rec(char c)
{
    return Bytes(4, static_cast<std::uint8_t>(c));
}

TEST(RecordFile, RecordNStartsAtNMinusOneRecordLengths)
{
    Small s(Bytes{'t', 'a'}); // a partial record, not counted
    EXPECT_EQ(*s.file->record_count(), 0);
    // Record 2 goes first, at offset 4, past the 2 stray bytes; record 1 then overwrites those at
    // offset 0.
    ASSERT_TRUE(s.file->write(2, rec('b')));
    ASSERT_TRUE(s.file->write(1, rec('a')));
    EXPECT_EQ(test::read_bytes(s.path), (Bytes{'a', 'a', 'a', 'a', 'b', 'b', 'b', 'b'}));
    EXPECT_EQ(*s.file->record_count(), 2);

    Bytes one(4), two(8);
    ASSERT_TRUE(s.file->read(2, one));
    EXPECT_EQ(one, rec('b'));
    ASSERT_TRUE(s.file->read_run(1, two));
    EXPECT_EQ(two, (Bytes{'a', 'a', 'a', 'a', 'b', 'b', 'b', 'b'}));
}

TEST(RecordFile, RefusesRecordsOutsideTheFormatAndWrongLengthsAndWritesNothing)
{
    Small s(rec('a'));
    Bytes one(4);
    // Valid numbers are 1 to 3, so these are both sides of the range.
    for (int n : {0, -1, 4}) {
        SCOPED_TRACE(n);
        const std::string want = "Record " + std::to_string(n) + " of " + s.name() + " does not exist";
        EXPECT_EQ(s.file->read(n, one).message(), want);
        EXPECT_EQ(s.file->write(n, rec('z')).message(), want);
    }
    Bytes three(12);
    EXPECT_EQ(s.file->read_run(2, three).message(), "Record 2 of " + s.name() + " does not exist")
        << "records 2 to 4 run past record 3";
    // 5 is neither one record of 4 bytes nor a whole number of them.
    Bytes five(5);
    Status st = s.file->write(1, five);
    EXPECT_FALSE(st);
    EXPECT_NE(st.message().find("5 bytes"), std::string::npos) << st.message();
    EXPECT_FALSE(s.file->read_run(1, five));
    EXPECT_EQ(s.faults->writes(), 0) << "nothing reached the file";
    EXPECT_EQ(s.faults->reads(), 0);
    EXPECT_EQ(test::read_bytes(s.path), rec('a'));
}

TEST(RecordFile, FailuresNameTheRecordOrTheGivenSubject)
{
    Small s(rec('a'));
    Bytes one(4);
    // Record 2 is within the format but starts at (2 - 1) * 4 = 4, the end of this 4-byte file, so
    // the read itself fails.
    Status st = s.file->read(2, one);
    EXPECT_EQ(st.message(), "Cannot read record 2 of R.DAT: Unexpected end of file at byte offset 4");

    st = s.file->read(3, one, "the header of R.DAT");
    // rfind from position 0 matches only at the start of the message.
    EXPECT_EQ(st.message().rfind("Cannot read the header of R.DAT: ", 0), 0u) << st.message();

    s.faults->fail_write_from(1);
    st = s.file->write(2, rec('b'));
    EXPECT_EQ(st.message(), "Cannot write record 2 of R.DAT: No space left on device")
        << "the file and the record named once";
    EXPECT_EQ(st.reason(), "No space left on device");
    EXPECT_EQ(test::read_bytes(s.path), rec('a'));
}

// The system's own refusal of a write, through the real file: a write past the size the
// process may give a file (the limit is this test's alone and put back at its end).
TEST(RecordFile, TheSystemsRefusalOfAWriteIsToldOnce)
{
    TempDir dir("eevault-records-");
    test::write_bytes(dir / "R.DAT", rec('a'));
    auto f = open_random_file(dir / "R.DAT", OpenMode::ReadWrite);
    ASSERT_TRUE(f) << f.message();
    RecordFile file(std::move(*f), 4, 3);

    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    // Record 3 starts at offset 8, beyond the limit, so no byte fits; record 2 would start at 4
    // and could be written in part. Only the soft limit drops, so it can be raised again.
    small.rlim_cur = 6;
    // By default this signal ends the process; ignored, the write returns an error instead.
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Status st = file.write(3, rec('b'));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(st.message(), "Cannot write record 3 of R.DAT: File too large") << st.message();
    EXPECT_EQ(st.reason(), "File too large");
    EXPECT_EQ(test::read_bytes(dir / "R.DAT"), rec('a'));
}

} // namespace
