#pragma once

// Runs a program with arguments (no shell in between) and collects what it wrote.

#include "tests/support/arg_vector.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace ee::test {

// rc stays -1 when the child never started or was ended by a signal; a real exit status is 0 to
// 255.
struct Outcome {
    int rc = -1;
    std::string out;
    std::string err;
};

inline Outcome run_program(const std::string &program, const std::vector<std::string> &args,
                           std::chrono::seconds limit = std::chrono::seconds(60))
{
    TempDir io("eevault-io-");
    const std::string out = (io / "out").string(), err = (io / "err").string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const ArgVector argv(program, args);
    pid_t pid = 0;
    Outcome r;
    int e = posix_spawn(&pid, argv.program(), &fa, nullptr, argv.argv(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (e != 0) {
        ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(e);
        return r;
    }
    // A program that waits on something (a pipe nobody reads) is ended after a while, so
    // the test fails rather than hangs, and nothing it started stays running.
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + limit;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        ADD_FAILURE() << program << " was still running after " << limit.count() << " s and was ended";
        return r;
    }
    if (done != pid || !WIFEXITED(status)) {
        ADD_FAILURE() << program << " did not exit normally (status " << status << ")";
        return r;
    }
    r.rc = WEXITSTATUS(status);
    r.out = read_text(out);
    r.err = read_text(err);
    return r;
}

} // namespace ee::test
