/*
 * Plays a test's scripted answers back to the code that opens dialogs. Each question is copied
 * into asked before the script is consulted, so a failing one is on record too. Message and input
 * boxes draw on separate queues, front first, and whatever departs from the script becomes a line
 * of text in unexpected_ while the caller still gets an answer and runs on. The busy depth kept by
 * set_busy is stamped on each question as it is asked.
 */
#include "platform/testing/scripted_dialogs.h"

namespace ee::platform {

std::string to_string(Icon icon)
{
    switch (icon) {
    case Icon::None:
        return "none";
    case Icon::Stop:
        return "stop";
    case Icon::Information:
        return "information";
    case Icon::Question:
        return "question";
    case Icon::Exclamation:
        return "exclamation";
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return "?";
}

std::string to_string(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return "Ok";
    case Buttons::OkCancel:
        return "Ok/Cancel";
    case Buttons::YesNo:
        return "Yes/No";
    }
    return "?";
}

std::string to_string(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return "Ok";
    case Answer::Cancel:
        return "Cancel";
    case Answer::Yes:
        return "Yes";
    case Answer::No:
        return "No";
    }
    return "?";
}

// A stop box with Ok and Cancel reads: message box "Title" (stop, Ok/Cancel, default Ok): "text".
std::string Question::describe() const
{
    if (kind == Kind::Input)
        return "input box \"" + title + "\": prompt \"" + text + "\", default \"" + default_answer + "\"";
    return "message box \"" + title + "\" (" + to_string(icon) + ", " + to_string(buttons) + ", default " +
           to_string(default_button) + "): \"" + text + "\"";
}

// Whether the answer fits is checked when a box uses it, as the buttons are not known until then.
void ScriptedDialogs::expect_message(Answer answer)
{
    messages_.push_back(answer);
}

void ScriptedDialogs::expect_input(std::optional<std::string> answer)
{
    inputs_.push_back(std::move(answer));
}

Answer ScriptedDialogs::message(const std::string &title, const std::string &text, Icon icon, Buttons buttons,
                                std::optional<Answer> default_answer)
{
    Question q;
    q.kind = Question::Kind::Message;
    q.title = title;
    q.text = text;
    q.icon = icon;
    q.buttons = buttons;
    // With no default given, the first button of the set counts as the default.
    q.default_button = default_answer.value_or(first_answer(buttons));
    q.busy = busy_depth > 0;
    asked.push_back(q);
    // An unfit default is noted, but the question still takes its scripted answer below.
    if (default_answer && !has_answer(buttons, *default_answer))
        unexpected_.push_back("default answer " + to_string(*default_answer) + " does not fit " +
                              q.describe());

    if (messages_.empty()) {
        // Consulted only when the queue is empty: a queued answer goes to an Ok box even with
        // auto_ok set, so a Yes meant for a later box would be used up here and listed as unfit.
        if (auto_ok && buttons == Buttons::Ok)
            return Answer::Ok;
        unexpected_.push_back("unscripted " + q.describe());
        return escape_answer(buttons);
    }
    Answer a = messages_.front();
    messages_.pop_front();
    // The unfit answer is already off the queue, so the next box gets the one after it.
    if (!has_answer(buttons, a)) {
        unexpected_.push_back("scripted answer " + to_string(a) + " does not fit " + q.describe());
        return escape_answer(buttons);
    }
    return a;
}

std::optional<std::string> ScriptedDialogs::input(const std::string &prompt, const std::string &title,
                                                  const std::string &default_answer)
{
    Question q;
    q.kind = Question::Kind::Input;
    q.title = title;
    q.text = prompt;
    q.default_answer = default_answer;
    q.busy = busy_depth > 0;
    asked.push_back(q);

    // A scripted cancel also returns std::nullopt, but it is an entry in the queue and so is not
    // listed as unexpected.
    if (inputs_.empty()) {
        unexpected_.push_back("unscripted " + q.describe());
        return std::nullopt;
    }
    auto a = inputs_.front();
    inputs_.pop_front();
    return a;
}

// Calls nest: true, true, false leaves busy_depth 1, max_busy_depth 2 and busy_calls 2.
void ScriptedDialogs::set_busy(bool busy)
{
    if (busy) {
        ++busy_calls;
        ++busy_depth;
        if (busy_depth > max_busy_depth)
            max_busy_depth = busy_depth;
        return;
    }
    // The depth stays at 0, so a stray false does not cancel out a later true.
    if (busy_depth == 0) {
        unexpected_.push_back("set_busy(false) without a matching set_busy(true)");
        return;
    }
    --busy_depth;
}

std::vector<Question> ScriptedDialogs::messages() const
{
    std::vector<Question> out;
    for (const auto &q : asked)
        if (q.is_message())
            out.push_back(q);
    return out;
}

std::vector<std::string> ScriptedDialogs::message_texts() const
{
    std::vector<std::string> out;
    for (const auto &q : asked)
        if (q.is_message())
            out.push_back(q.text);
    return out;
}

// auto_ok is a setting of the test and keeps its value.
void ScriptedDialogs::reset()
{
    asked.clear();
    beeps = 0;
    busy_depth = 0;
    max_busy_depth = 0;
    busy_calls = 0;
    messages_.clear();
    inputs_.clear();
    unexpected_.clear();
}

} // namespace ee::platform
