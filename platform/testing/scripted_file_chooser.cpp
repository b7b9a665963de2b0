/*
 * Both kinds of chooser pack their arguments into one question and hand it to answer(), which
 * records it and takes the next scripted reply. They share one queue, so replies are used in the
 * order of the calls, whatever their kind.
 */
#include "platform/testing/scripted_file_chooser.h"

namespace ee::platform {

std::optional<std::string> ScriptedFileChooser::answer(ChooserQuestion q)
{
    asked.push_back(q);
    // Tests for an empty script, not for a scripted cancel, which is itself an entry.
    if (answers_.empty()) {
        unexpected_.push_back(std::string("unscripted ") +
                              (q.kind == ChooserQuestion::Kind::Directory ? "directory" : "file") +
                              " chooser \"" + q.title + "\" starting at \"" + q.start + "\"");
        return std::nullopt;
    }
    auto a = answers_.front();
    answers_.pop_front();
    return a;
}

std::optional<std::string> ScriptedFileChooser::choose_directory(const std::string &title,
                                                                 const std::string &start)
{
    // A directory question carries an empty filter.
    return answer({ChooserQuestion::Kind::Directory, title, start, ""});
}

std::optional<std::string> ScriptedFileChooser::choose_file(const std::string &title,
                                                            const std::string &start_dir,
                                                            const std::string &filter)
{
    return answer({ChooserQuestion::Kind::File, title, start_dir, filter});
}

} // namespace ee::platform
