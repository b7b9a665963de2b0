/*
 * Checks the test doubles that stand in for dialogs, help and the other platform services. A test
 * queues answers first, the code under test then asks, and the double records the question and
 * hands back the next answer. A question that has no fitting answer still gets a reply, so the
 * caller can go on, but it is noted in unexpected(). The last tests cover the help recorder and
 * the bundle that hands the doubles out as Services.
 */
#include "platform/testing/recording_help.h"
#include "platform/testing/scripted_dialogs.h"
#include "platform/testing/test_services.h"

#include <gtest/gtest.h>

using namespace ee::platform;

TEST(ScriptedDialogs, AnswersFromTheScriptAndRecordsTheQuestion)
{
    ScriptedDialogs d;
    d.expect_message(Answer::Yes);
    EXPECT_EQ(d.message("UPDATES NOT SAVED", "   Exit without saving?", Icon::Question, Buttons::YesNo),
              Answer::Yes);
    ASSERT_EQ(d.asked.size(), 1u);
    EXPECT_EQ(d.last().title, "UPDATES NOT SAVED");
    EXPECT_EQ(d.last().text, "   Exit without saving?");
    EXPECT_EQ(d.last().icon, Icon::Question);
    EXPECT_EQ(d.last().buttons, Buttons::YesNo);
    // The call named no default button, and for a YesNo box Yes is recorded.
    EXPECT_EQ(d.last().default_button, Answer::Yes);
    EXPECT_TRUE(d.unexpected().empty());
    EXPECT_TRUE(d.all_answered());

    // The default button named by the caller is recorded; one the box has not is unexpected.
    d.expect_message(Answer::No);
    EXPECT_EQ(d.message("DELETE BOND RECORD", "x", Icon::Question, Buttons::YesNo, Answer::No), Answer::No);
    EXPECT_EQ(d.last().default_button, Answer::No);
    EXPECT_TRUE(d.unexpected().empty());
    d.expect_message(Answer::Ok);
    // The scripted Ok fits this box; it is the default button No, which an Ok box lacks, that
    // makes the call unexpected.
    d.message("EEVAULT", "x", Icon::Stop, Buttons::Ok, Answer::No);
    EXPECT_EQ(d.unexpected().size(), 1u);
}

struct DefaultCase {
    Buttons buttons;
    Answer answer;
};

class ScriptedDialogsDefaults : public testing::TestWithParam<DefaultCase> {};

// Nothing is scripted here, so the reply depends on the buttons alone: No or Cancel where the box
// offers it, Ok where that is the only button. The entry must quote the message text so that a
// failing test shows which box came up.
TEST_P(ScriptedDialogsDefaults, UnscriptedQuestionGetsTheSafeAnswerAndIsUnexpected)
{
    ScriptedDialogs d;
    EXPECT_EQ(d.message("EEVAULT", "text", Icon::Stop, GetParam().buttons), GetParam().answer);
    ASSERT_EQ(d.unexpected().size(), 1u);
    EXPECT_NE(d.unexpected()[0].find("text"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptedDialogsDefaults,
                         testing::Values(DefaultCase{Buttons::Ok, Answer::Ok},
                                         DefaultCase{Buttons::OkCancel, Answer::Cancel},
                                         DefaultCase{Buttons::YesNo, Answer::No}));

TEST(ScriptedDialogs, AutoOkAnswersOkBoxesOnly)
{
    ScriptedDialogs d;
    d.auto_ok = true;
    EXPECT_EQ(d.message("EEVAULT", "done", Icon::Information), Answer::Ok);
    EXPECT_TRUE(d.unexpected().empty());
    // auto_ok does not reach boxes with a choice: this one still gets No and is noted.
    EXPECT_EQ(d.message("EEVAULT", "sure?", Icon::Question, Buttons::YesNo), Answer::No);
    EXPECT_EQ(d.unexpected().size(), 1u);
}

TEST(ScriptedDialogs, AnswerThatDoesNotFitTheButtonsIsUnexpected)
{
    ScriptedDialogs d;
    // Yes is not a button of an OkCancel box, so the caller gets Cancel instead of the scripted
    // answer.
    d.expect_message(Answer::Yes);
    EXPECT_EQ(d.message("EEVAULT", "x", Icon::Stop, Buttons::OkCancel), Answer::Cancel);
    EXPECT_EQ(d.unexpected().size(), 1u);
}

TEST(ScriptedDialogs, InputBoxes)
{
    ScriptedDialogs d;
    d.expect_input("1995");
    // A scripted nullopt is an expected answer. The third call below also returns nullopt, but
    // because the script has run out, so only the count of unexpected() tells the two apart.
    d.expect_input(std::nullopt);
    EXPECT_EQ(d.input("Enter year", "EEVAULT", "1994"), std::optional<std::string>("1995"));
    EXPECT_EQ(d.input("Enter month", "EEVAULT", ""), std::nullopt);
    EXPECT_EQ(d.input("Again", "EEVAULT", ""), std::nullopt);
    ASSERT_EQ(d.asked.size(), 3u);
    EXPECT_TRUE(d.asked[0].is_input());
    EXPECT_EQ(d.asked[0].prompt(), "Enter year");
    EXPECT_EQ(d.asked[0].default_answer, "1994");
    EXPECT_EQ(d.unexpected().size(), 1u);
}

TEST(ScriptedDialogs, MessageAndInputScriptsAreSeparate)
{
    ScriptedDialogs d;
    // The input is queued first but the message is asked first; with one shared queue the message
    // would meet the wrong kind of answer.
    d.expect_input("x");
    d.expect_message(Answer::Ok);
    EXPECT_EQ(d.message("EEVAULT", "m", Icon::Information), Answer::Ok);
    EXPECT_EQ(d.input("p", "t", ""), std::optional<std::string>("x"));
    EXPECT_TRUE(d.unexpected().empty());
}

TEST(ScriptedDialogs, CountsBeepsAndTracksBusyNesting)
{
    ScriptedDialogs d;
    d.beep();
    d.beep();
    EXPECT_EQ(d.beeps, 2);
    {
        // Each BusyCursor raises the depth while it lives and lowers it when destroyed. Two begins
        // and two ends leave busy_calls at 2, so only the begins are counted.
        BusyCursor outer(d);
        BusyCursor inner(d);
        EXPECT_EQ(d.busy_depth, 2);
        d.expect_message(Answer::Ok);
        d.message("EEVAULT", "while busy", Icon::Information);
        EXPECT_TRUE(d.last().busy);
    }
    EXPECT_EQ(d.busy_depth, 0);
    EXPECT_EQ(d.max_busy_depth, 2);
    EXPECT_EQ(d.busy_calls, 2);
    // The depth is already 0, so this end has no matching begin and is noted as unexpected.
    d.set_busy(false);
    EXPECT_EQ(d.unexpected().size(), 1u);
}

TEST(ScriptedDialogs, UnusedAnswersArePending)
{
    ScriptedDialogs d;
    d.expect_message(Answer::Ok);
    d.expect_input("a");
    EXPECT_EQ(d.pending_messages(), 1u);
    EXPECT_EQ(d.pending_inputs(), 1u);
    EXPECT_FALSE(d.all_answered());
    d.reset();
    EXPECT_TRUE(d.all_answered());
}

TEST(RecordingHelp, RecordsTopics)
{
    RecordingHelp h;
    // -1 means that no topic has been shown; 0 cannot serve for that, as it is a topic that can be
    // shown.
    EXPECT_EQ(h.last(), -1);
    h.show(30);
    h.show(0);
    EXPECT_EQ(h.topics, (std::vector<int>{30, 0}));
}

TEST(TestServices, BundlesTheDoubles)
{
    TestServices t;
    // The services refer to the doubles inside t, so calls through s show up in t, and t must
    // outlive s.
    Services s = t.services();
    s.help.show(40);
    s.dialogs.beep();
    EXPECT_EQ(t.help.last(), 40);
    EXPECT_EQ(t.dialogs.beeps, 1);
    EXPECT_EQ(s.clock.today(), (ee::Date{1995, 6, 15}));
}
