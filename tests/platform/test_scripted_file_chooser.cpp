/*
 * Checks the test double for file and folder choosers. Folder and file questions draw on one queue
 * of answers in order, and each question is kept in requests with its kind, start folder and
 * filter.
 */
#include "platform/testing/scripted_file_chooser.h"

#include <gtest/gtest.h>

namespace ee::platform {
namespace {

TEST(ScriptedFileChooser, AnswersInOrderAndTellsOfAQuestionWithoutAnAnswer)
{
    using Kind = ScriptedFileChooser::Request::Kind;
    ScriptedFileChooser c;
    c.expect("/media/ann/STICK");
    // A scripted nullopt is a planned answer and is not unexpected; the third question gets
    // nullopt too, but is noted because the queue is empty.
    c.expect(std::nullopt);
    EXPECT_EQ(c.choose_directory("Back up to", "/home/ann"), std::filesystem::path("/media/ann/STICK"));
    EXPECT_EQ(c.open_file("Import from", "/home/ann", {"Text files", "*.txt"}), std::nullopt);
    EXPECT_TRUE(c.unexpected().empty());
    EXPECT_TRUE(c.all_answered());
    EXPECT_EQ(c.choose_directory("Again", "/"), std::nullopt);
    ASSERT_EQ(c.unexpected().size(), 1u);
    EXPECT_NE(c.unexpected()[0].find("Again"), std::string::npos);
    ASSERT_EQ(c.requests.size(), 3u);
    EXPECT_EQ(c.requests[0].kind, Kind::Directory);
    EXPECT_EQ(c.requests[0].start_dir, std::filesystem::path("/home/ann"));
    EXPECT_EQ(c.requests[1].kind, Kind::File);
    EXPECT_EQ(c.requests[1].filter.pattern, "*.txt");
}

} // namespace
} // namespace ee::platform
