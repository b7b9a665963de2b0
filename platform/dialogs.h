#pragma once

// Message boxes, input boxes, the beep and the hourglass. Windows ask through this
// interface, so tests answer with a scripted double and never block on a modal box.

#include "core/title.h"

#include <optional>
#include <string>

namespace ee::platform {

enum class Icon { None, Stop, Information, Question, Exclamation };
enum class Buttons { Ok, OkCancel, YesNo };
enum class Answer { Ok, Cancel, Yes, No };

// Whether a box of these buttons has a button for the answer.
inline bool has_answer(Buttons buttons, Answer answer)
{
    switch (buttons) {
    case Buttons::Ok:
        return answer == Answer::Ok;
    case Buttons::OkCancel:
        return answer == Answer::Ok || answer == Answer::Cancel;
    case Buttons::YesNo:
        return answer == Answer::Yes || answer == Answer::No;
    }
    return false;
}

// The answer of a box's first button, which Enter presses unless the question names another.
inline Answer first_answer(Buttons buttons)
{
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

// The answer that does the least, which Escape and closing the box give: Ok on an Ok box,
// Cancel, No.
inline Answer escape_answer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
        return Answer::Cancel;
    case Buttons::YesNo:
        return Answer::No;
    }
    return Answer::Cancel;
}

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // default_answer is the button Enter presses; none: the first (Ok, Ok, Yes). A question
    // whose Yes destroys something names No, so Enter never does it.
    virtual Answer message(const std::string &title, const std::string &text, Icon icon,
                           Buttons buttons = Buttons::Ok, std::optional<Answer> default_answer = {}) = 0;
    // std::nullopt when the user cancels.
    virtual std::optional<std::string> input(const std::string &prompt, const std::string &title,
                                             const std::string &default_answer) = 0;
    virtual void beep() = 0;
    // The hourglass pointer for a long operation; calls nest.
    virtual void set_busy(bool busy) = 0;
};

// Shows the hourglass for the life of the object.
class BusyCursor {
public:
    explicit BusyCursor(Dialogs &d) : d_(d) { d_.set_busy(true); }
    ~BusyCursor() { d_.set_busy(false); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    Dialogs &d_;
};

// The title of the program's message boxes.
inline constexpr const char *kProgramTitle = ee::kProgramTitle;
// The title of every question about changes not yet saved.
inline constexpr const char *kNotSavedTitle = "UPDATES NOT SAVED";
inline constexpr const char *kExitWithoutSaving = "   Exit without saving?";

// The question of a window closed with changes not yet saved: true when the user answers Yes.
inline bool confirm_exit_without_saving(Dialogs &dialogs)
{
    return dialogs.message(kNotSavedTitle, kExitWithoutSaving, Icon::Question, Buttons::YesNo) == Answer::Yes;
}

} // namespace ee::platform
