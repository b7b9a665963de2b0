// The writer the kill test kills: it does one kind of write again and again, as the program
// does it, and after each that is reported done writes one line on descriptor 3 (a pipe the
// test reads), straight to the system, so a line the test has read is a write the program
// would have reported done.
//
//   kill_helper import DIR FILE.BND INPUT   the import of INPUT, in batches; a line per bond added
//   kill_helper adds DIR FILE.BND N         N bonds added one by one; a line per bond
//   kill_helper table DIR A.asc B.asc       the table imported from A, B, A, ...; a line per import

#include "core/program.h"
#include "exchange/import_run.h"
#include "main_window/maintenance.h"
#include "tables/treasury_import.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace ee;

void report(const std::string &line)
{
    const std::string s = line + "\n";
    std::size_t done = 0;
    while (done < s.size()) {
        ssize_t n = ::write(3, s.data() + done, s.size() - done);
        if (n <= 0)
            std::_Exit(3);
        done += static_cast<std::size_t>(n);
    }
}

int fail(const std::string &what)
{
    std::fprintf(stderr, "kill_helper: %s\n", what.c_str());
    return 1;
}

int import(Program &p, const std::string &bond_file, const std::string &input)
{
    if (auto st = p.open_bond_file(bond_file); !st)
        return fail(st.message());
    exchange::ImportRun run(p);
    if (auto st = run.open(input); !st)
        return fail(st.message());
    run.nonstop_mode = true;
    run.on_record = [](const exchange::RecordEvent &e) {
        if (e.added)
            report(e.line_in);
    };
    exchange::ImportRun::Stop stop;
    while ((stop = run.run(50)) == exchange::ImportRun::Stop::Budget) {
    }
    return stop == exchange::ImportRun::Stop::Finished ? 0 : fail(run.message());
}

int adds(Program &p, const std::string &bond_file, int n)
{
    if (auto st = p.open_bond_file(bond_file); !st)
        return fail(st.message());
    int last_owner = -1;
    for (int i = 0; i < n; ++i) {
        maint::Entry e;
        e.serial = "K" + std::to_string(100000 + i) + "EE";
        e.denom = 100;
        e.issue_month = 1 + i % 12;
        e.issue_year = 1990 + i % 10;
        maint::Outcome o = maint::add_bond(p, e, last_owner);
        if (!o.done)
            return fail(o.message);
        report(e.serial);
    }
    return 0;
}

int tables(Program &p, const std::string &a, const std::string &b)
{
    for (int i = 0;; ++i) {
        const std::string &asc = i % 2 == 0 ? a : b;
        if (auto st = import_treasury_values(asc, p.dir / kRateFileName); !st)
            return fail(st.message());
        report(i % 2 == 0 ? "A" : "B");
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5)
        return fail("usage: kill_helper import|adds|table DIR ...");
    const std::string mode = argv[1];
    Program p(argv[2]);
    p.set_today(Date{2025, 6, 15});
    if (mode == "import")
        return import(p, argv[3], argv[4]);
    if (mode == "adds")
        return adds(p, argv[3], std::atoi(argv[4]));
    if (mode == "table" && argc >= 5)
        return tables(p, argv[3], argv[4]);
    return fail("unknown mode " + mode);
}
