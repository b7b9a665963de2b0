#pragma once

// A FileChooser double for tests: answers from a script the test pushes beforehand,
// records every question, and never blocks. A question with no scripted answer is
// answered as a cancel and listed in unexpected(), so the test fails on it.

#include "platform/file_chooser.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace ee::platform {

struct ChooserQuestion {
    enum class Kind { Directory, File };
    Kind kind = Kind::Directory;
    std::string title;
    std::string start;
    std::string filter; // files only
};

class ScriptedFileChooser : public FileChooser {
public:
    // The answers to the next questions, in order; std::nullopt is the user cancelling.
    void expect(std::optional<std::string> answer) { answers_.push_back(std::move(answer)); }

    std::optional<std::string> choose_directory(const std::string &title, const std::string &start) override;
    std::optional<std::string> choose_file(const std::string &title, const std::string &start_dir,
                                           const std::string &filter) override;

    std::vector<ChooserQuestion> asked;
    const std::vector<std::string> &unexpected() const { return unexpected_; }
    bool all_answered() const { return answers_.empty(); }

private:
    std::optional<std::string> answer(ChooserQuestion q);
    std::deque<std::optional<std::string>> answers_;
    std::vector<std::string> unexpected_;
};

} // namespace ee::platform
