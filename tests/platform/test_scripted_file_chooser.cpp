#include "platform/testing/scripted_file_chooser.h"

#include <gtest/gtest.h>

namespace ee::platform {
namespace {

TEST(ScriptedFileChooser, AnswersInOrderAndTellsOfAQuestionWithoutAnAnswer)
{
    ScriptedFileChooser c;
    c.expect("/media/ann/STICK");
    c.expect(std::nullopt);
    EXPECT_EQ(c.choose_directory("Back up to", "/home/ann"), "/media/ann/STICK");
    EXPECT_EQ(c.choose_file("Import from", "/home/ann", "Text files (*.txt)"), std::nullopt);
    EXPECT_TRUE(c.unexpected().empty());
    EXPECT_TRUE(c.all_answered());
    EXPECT_EQ(c.choose_directory("Again", "/"), std::nullopt);
    ASSERT_EQ(c.unexpected().size(), 1u);
    EXPECT_NE(c.unexpected()[0].find("Again"), std::string::npos);
    ASSERT_EQ(c.asked.size(), 3u);
    EXPECT_EQ(c.asked[1].kind, ChooserQuestion::Kind::File);
    EXPECT_EQ(c.asked[1].filter, "Text files (*.txt)");
    EXPECT_EQ(c.asked[0].start, "/home/ann");
}

} // namespace
} // namespace ee::platform
