/*
 * Settles the folder the program works in and fills it on a first run. Choosing only looks at the
 * disk; its answer, a ProgramDirChoice, then goes to prepare_program_dir, which does the writing.
 * seed_table links the two: it is set just for a data folder without a table, so a folder taken
 * from --dir or from beside the executable is not written to here.
 */
#include "main_window/program_dir.h"

#include "core/file_io.h"
#include "core/program.h"
#include "core/text.h"

namespace ee {

namespace {

// An error while the file is examined gives false through ec instead of an exception, so it counts
// as no table, as does a directory of that name.
bool has_table(const std::filesystem::path &dir)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(find_file_nocase(dir, kRateFileName), ec);
}

} // namespace

ProgramDirChoice choose_program_dir(const std::optional<std::filesystem::path> &dir_option,
                                    const std::filesystem::path &exe_dir, const std::string &data_home,
                                    const std::string &home)
{
    ProgramDirChoice c;
    std::error_code ec;
    if (dir_option) {
        // A relative option is taken from the current directory: "../bonds" given in /home/u/work
        // becomes /home/u/bonds.
        c.dir = std::filesystem::absolute(*dir_option, ec).lexically_normal();
        if (ec)
            c.dir = *dir_option;
        return c;
    }
    if (has_table(exe_dir)) {
        c.dir = exe_dir;
        return c;
    }
    std::filesystem::path base = !data_home.empty() ? std::filesystem::path(data_home)
                                                    : std::filesystem::path(home) / ".local" / "share";
    c.dir = base / "eevault";
    std::filesystem::path sample = (exe_dir / ".." / "share" / "eevault" / "sample").lexically_normal();
    if (!has_table(c.dir) && has_table(sample))
        c.seed_table = find_file_nocase(sample, kRateFileName);
    return c;
}

Status prepare_program_dir(const ProgramDirChoice &choice)
{
    if (!choice.seed_table)
        return Status::ok();
    std::error_code ec;
    std::filesystem::create_directories(choice.dir, ec);
    if (ec)
        return Status::fail("Cannot create the program directory " + printable_path(choice.dir) + ": " +
                            ec.message());
    // Looked at again because a table may have appeared since the choice was made.
    if (has_table(choice.dir))
        return Status::ok();
    // The other series' tables first, none of them over a table already there: eevault.rat,
    // copied last, is what tells a prepared directory.
    for (Series s : {Series::I, Series::E, Series::SN}) {
        const std::string_view name = series_facts(s).table_file;
        const std::filesystem::path from = find_file_nocase(choice.seed_table->parent_path(), name);
        // A series without a sample is passed over, not an error. The search that ignores case
        // also finds a table spelled in other letters, which skip_existing, comparing the exact
        // name, could miss.
        if (!std::filesystem::is_regular_file(from, ec) ||
            std::filesystem::exists(find_file_nocase(choice.dir, name), ec))
            continue;
        std::filesystem::copy_file(from, choice.dir / name, std::filesystem::copy_options::skip_existing, ec);
        if (ec)
            return Status::fail("Cannot copy the sample table " + printable_path(from) + " to " +
                                printable_path(choice.dir) + ": " + ec.message());
    }
    // A failure above returns before this copy, so the next start still finds no table and tries
    // again, keeping what was already copied.
    std::filesystem::copy_file(*choice.seed_table, choice.dir / kRateFileName,
                               std::filesystem::copy_options::skip_existing, ec);
    if (ec)
        return Status::fail("Cannot copy the sample redemption table " + printable_path(*choice.seed_table) +
                            " to " + printable_path(choice.dir) + ": " + ec.message());
    return Status::ok();
}

} // namespace ee
