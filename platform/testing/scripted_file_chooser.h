/*
 * Stands in for the file, save and directory choosers by handing out prepared answers. The three
 * request methods pack their arguments into a Request and pass it to one private method, which
 * records it and takes the next answer from a single queue. The answers must therefore be pushed
 * in the order the requests will come, whatever their kind.
 */
#pragma once

// A FileChooser double: answers from a script the test pushes beforehand and records every
// request. A request with no scripted answer is cancelled and listed in unexpected().

#include "platform/file_chooser.h"

#include <deque>
#include <string>
#include <vector>

namespace ee::platform {

class ScriptedFileChooser : public FileChooser {
public:
    struct Request {
        enum class Kind { File, Directory, Save };
        Kind kind = Kind::File;
        std::string title;
        std::filesystem::path start_dir; // the proposed file of a Save
        FileFilter filter;
    };

    // The next answer; std::nullopt is the user cancelling.
    void expect(std::optional<std::filesystem::path> answer) { answers_.push_back(std::move(answer)); }

    std::optional<std::filesystem::path> open_file(const std::string &title,
                                                   const std::filesystem::path &start_dir,
                                                   const FileFilter &filter) override
    {
        return answer({Request::Kind::File, title, start_dir, filter});
    }
    std::optional<std::filesystem::path> save_file(const std::string &title,
                                                   const std::filesystem::path &proposed,
                                                   const FileFilter &filter) override
    {
        return answer({Request::Kind::Save, title, proposed, filter});
    }
    std::optional<std::filesystem::path> choose_directory(const std::string &title,
                                                          const std::filesystem::path &start_dir) override
    {
        // A directory request has no filter, so the recorded one is default-constructed.
        return answer({Request::Kind::Directory, title, start_dir, {}});
    }

    std::vector<Request> requests;
    const std::vector<std::string> &unexpected() const { return unexpected_; }
    // Tells only that no answer is left over; requests that came with none are seen in
    // unexpected().
    bool all_answered() const { return answers_.empty(); }

private:
    // The kind is not compared with the script: a directory request takes the front answer even if
    // it was pushed for a file.
    std::optional<std::filesystem::path> answer(Request r)
    {
        // Recorded before the queue is looked at, so an unscripted request shows up here as well.
        requests.push_back(r);
        if (answers_.empty()) {
            // A save titled Export is listed as: unscripted save chooser "Export".
            unexpected_.push_back(std::string("unscripted ") +
                                  (r.kind == Request::Kind::File   ? "file"
                                   : r.kind == Request::Kind::Save ? "save"
                                                                   : "directory") +
                                  " chooser \"" + r.title + "\"");
            // The caller sees the same result as for a scripted cancel; only the entry in
            // unexpected_ tells them apart.
            return std::nullopt;
        }
        // Copied out first, since pop_front destroys the element.
        auto a = answers_.front();
        answers_.pop_front();
        return a;
    }
    std::deque<std::optional<std::filesystem::path>> answers_;
    std::vector<std::string> unexpected_;
};

} // namespace ee::platform
