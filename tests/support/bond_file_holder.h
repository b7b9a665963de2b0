#pragma once

// Another process holding a bond file open for writing, and so its lock, until it is ended:
// ended with the object (a failed check included) and with the test process, so no test
// leaves it running.

#include "core/program.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ee::test {

class BondFileHolder {
public:
    // `program`: the name the system gives the holder ("eevault-cli"); the test's by default.
    BondFileHolder(const std::filesystem::path &dir, const std::string &file, const char *program = nullptr)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (program)
                ::prctl(PR_SET_NAME, program);
            Program p(dir);
            const char c = p.open_bond_file(file) ? 'y' : 'n';
            (void)!::write(ready[1], &c, 1);
            ::pause(); // holds the file until it is killed
            std::_Exit(0);
        }
        ::close(ready[1]);
        char c = 0;
        holds_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
    }
    ~BondFileHolder() { end(); }
    BondFileHolder(const BondFileHolder &) = delete;
    BondFileHolder &operator=(const BondFileHolder &) = delete;

    bool holds() const { return holds_; }
    pid_t pid() const { return pid_; }
    // Kills it and waits until it is gone, its lock with it.
    void end()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    bool holds_ = false;
};

} // namespace ee::test
