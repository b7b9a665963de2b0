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

std::string Question::describe() const
{
    if (kind == Kind::Input)
        return "input box \"" + title + "\": prompt \"" + text + "\", default \"" + default_answer + "\"";
    return "message box \"" + title + "\" (" + to_string(icon) + ", " + to_string(buttons) + ", default " +
           to_string(default_button) + "): \"" + text + "\"";
}

namespace {

bool fits(Answer a, Buttons b)
{
    switch (b) {
    case Buttons::Ok:
        return a == Answer::Ok;
    case Buttons::OkCancel:
        return a == Answer::Ok || a == Answer::Cancel;
    case Buttons::YesNo:
        return a == Answer::Yes || a == Answer::No;
    }
    return false;
}

// The button a box makes its default unless told otherwise.
Answer first_button(Buttons b)
{
    return b == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

// The answer that does the least: what closing the box would give.
Answer safe_default(Buttons b)
{
    switch (b) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
        return Answer::Cancel;
    case Buttons::YesNo:
        return Answer::No;
    }
    return Answer::Cancel;
}

} // namespace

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
    q.default_button = default_answer.value_or(first_button(buttons));
    q.busy = busy_depth > 0;
    asked.push_back(q);
    if (default_answer && !fits(*default_answer, buttons))
        unexpected_.push_back("default answer " + to_string(*default_answer) + " does not fit " +
                              q.describe());

    if (messages_.empty()) {
        if (auto_ok && buttons == Buttons::Ok)
            return Answer::Ok;
        unexpected_.push_back("unscripted " + q.describe());
        return safe_default(buttons);
    }
    Answer a = messages_.front();
    messages_.pop_front();
    if (!fits(a, buttons)) {
        unexpected_.push_back("scripted answer " + to_string(a) + " does not fit " + q.describe());
        return safe_default(buttons);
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

    if (inputs_.empty()) {
        unexpected_.push_back("unscripted " + q.describe());
        return std::nullopt;
    }
    auto a = inputs_.front();
    inputs_.pop_front();
    return a;
}

void ScriptedDialogs::set_busy(bool busy)
{
    if (busy) {
        ++busy_calls;
        ++busy_depth;
        if (busy_depth > max_busy_depth)
            max_busy_depth = busy_depth;
        return;
    }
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
