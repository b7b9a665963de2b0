#pragma once

// A program and its arguments as execv and posix_spawn take them: a null-terminated array of
// pointers into strings this object owns. Made before a fork, so the child only reads it.

#include <string>
#include <vector>

namespace ee::test {

class ArgVector {
public:
    ArgVector(std::string program, const std::vector<std::string> &args) : strings_{std::move(program)}
    {
        strings_.insert(strings_.end(), args.begin(), args.end());
        for (std::string &s : strings_)
            pointers_.push_back(s.data());
        pointers_.push_back(nullptr);
    }
    ArgVector(const ArgVector &) = delete;
    ArgVector &operator=(const ArgVector &) = delete;

    const char *program() const { return strings_.front().c_str(); }
    char *const *argv() const { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char *> pointers_;
};

} // namespace ee::test
