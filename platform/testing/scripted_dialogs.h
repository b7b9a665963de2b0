#pragma once

// A Dialogs double for tests: answers message and input boxes from scripts the test
// pushes beforehand, records every question, and never blocks. A question that comes
// with no scripted answer is answered with a safe default (Ok for an Ok box, Cancel,
// No, or a cancelled input box) and listed in unexpected(), so the test fails on it.

#include "platform/dialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace ee::platform {

struct Question {
    enum class Kind { Message, Input };
    Kind kind = Kind::Message;
    std::string title;
    std::string text; // the message text, or the prompt of an input box
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    std::string default_answer;         // input boxes only
    Answer default_button = Answer::Ok; // message boxes: the answer Enter gives
    bool busy = false;                  // the hourglass was showing when it was asked

    bool is_message() const { return kind == Kind::Message; }
    bool is_input() const { return kind == Kind::Input; }
    const std::string &prompt() const { return text; }
    // One line for failure output: kind, title, icon, buttons and text.
    std::string describe() const;
};

std::string to_string(Icon icon);
std::string to_string(Buttons buttons);
std::string to_string(Answer answer);

class ScriptedDialogs : public Dialogs {
public:
    // Answers for the next message boxes, in order.
    void expect_message(Answer answer);
    // Answers for the next input boxes, in order; std::nullopt is the user cancelling.
    void expect_input(std::optional<std::string> answer);

    // When set, a message box with only an Ok button needs no scripted answer: it is
    // answered Ok and not counted as unexpected. Off by default.
    bool auto_ok = false;

    Answer message(const std::string &title, const std::string &text, Icon icon,
                   Buttons buttons = Buttons::Ok, std::optional<Answer> default_answer = {}) override;
    std::optional<std::string> input(const std::string &prompt, const std::string &title,
                                     const std::string &default_answer) override;
    void beep() override { ++beeps; }
    void set_busy(bool busy) override;

    // Every question asked, in order.
    std::vector<Question> asked;
    int beeps = 0;
    int busy_depth = 0;     // current nesting of set_busy(true)
    int max_busy_depth = 0; // deepest nesting seen
    int busy_calls = 0;     // number of set_busy(true) calls

    // Questions that found no scripted answer, answers that do not fit the buttons of
    // their box, and a set_busy(false) with no matching set_busy(true); empty in a test
    // that went as scripted.
    const std::vector<std::string> &unexpected() const { return unexpected_; }
    // Scripted answers that no question used.
    std::size_t pending_messages() const { return messages_.size(); }
    std::size_t pending_inputs() const { return inputs_.size(); }
    bool all_answered() const { return messages_.empty() && inputs_.empty(); }

    // The message questions only, and the last question asked (asked must not be empty).
    std::vector<Question> messages() const;
    const Question &last() const { return asked.back(); }
    // Texts of the message boxes, in order.
    std::vector<std::string> message_texts() const;

    // Forgets questions, answers, counts and unexpected entries.
    void reset();

private:
    std::deque<Answer> messages_;
    std::deque<std::optional<std::string>> inputs_;
    std::vector<std::string> unexpected_;
};

} // namespace ee::platform
