/*
 * Keeps one owner record on show and decides what an edit, a step, a save or a cancel does to it.
 * Edits go into screen_ first and, once accepted, into table_, a private copy, with pending_
 * telling that something is unsaved. show_record refills screen_ from table_ and works out the
 * buttons, so pending_, index_ and stay_ must be set before it is called. During an ADD, filling_
 * keeps the typed text in screen_ alone, and save builds the new record from there.
 */
#include "options/owner_editor.h"

#include "core/text.h"

#include <algorithm>
#include <string>

namespace ee::options {

namespace {

struct FieldRule {
    std::size_t max_length;
    bool required;
    const char *message;
};

// The lengths are upper limits; required refuses a blank text and is set for Name alone.
constexpr FieldRule rule_of(OwnerField f)
{
    switch (f) {
    case OwnerField::Name:
        return {35, true, "Name must be 1 to 35 positions"};
    case OwnerField::Ssn:
    case OwnerField::SecondSsn:
        return {11, false, "SSN must be 11 positions w/dashes"};
    case OwnerField::Address:
        return {35, false, "Address must be 1 to 35 positions"};
    case OwnerField::City:
        return {35, false, "City must be 1 to 35 positions"};
    case OwnerField::State:
        return {2, false, "State must be 2 positions"};
    case OwnerField::Zip:
        return {10, false, "ZIP must be 1 to 10 positions"};
    case OwnerField::SecondName:
        return {35, false, "Name must be 1 to 35 positions"};
    }
    return {0, false, ""};
}

std::size_t at(OwnerField f)
{
    return static_cast<std::size_t>(f);
}

bool is_ssn(OwnerField f)
{
    return f == OwnerField::Ssn || f == OwnerField::SecondSsn;
}

std::string &field_of(Owner &o, OwnerField f)
{
    switch (f) {
    case OwnerField::Name:
        return o.name;
    case OwnerField::Ssn:
        return o.ssn;
    case OwnerField::Address:
        return o.address;
    case OwnerField::City:
        return o.city;
    case OwnerField::State:
        return o.state;
    case OwnerField::Zip:
        return o.zip;
    case OwnerField::SecondName:
        return o.second_name;
    case OwnerField::SecondSsn:
        return o.second_ssn;
    }
    return o.name;
}

// The first character of the text that the owner file's character set cannot hold.
std::string first_foreign_character(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t n = 1;
        // The lead byte of a UTF-8 character tells how many bytes belong to it: 0xE2 lies between
        // 0xE0 and 0xF0, so three bytes are tested as one character. If the text ends inside a
        // character, substr stops at the end and the loop finishes.
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC0)
            n = 2;
        std::string_view ch = text.substr(i, n);
        if (!fits_1252(ch))
            return std::string(ch);
        i += n;
    }
    return {};
}

} // namespace

std::optional<std::string> check_owner_field(OwnerField f, std::string_view text)
{
    const FieldRule r = rule_of(f);
    // The length test gets the text untrimmed, so blanks at the ends count: 34 letters and two
    // blanks are refused at a limit of 35.
    if ((r.required && trim(text).empty()) || length_1252(text) > r.max_length)
        return std::string(r.message);
    if (std::string ch = first_foreign_character(text); !ch.empty())
        return "The character \"" + ch + "\" cannot be stored in the owner file.";
    return std::nullopt;
}

OwnerEditor::OwnerEditor(OwnerTable owners) : table_(std::move(owners))
{
    show_record();
}

void OwnerEditor::lock_fields()
{
    screen_.text = {};
    screen_.co_owner = false;
    screen_.beneficiary = false;
    screen_.viewing.clear();
    screen_.fields_enabled = false;
    screen_.next_enabled = false;
    screen_.back_enabled = false;
}

void OwnerEditor::show_record()
{
    const int count = table_.owner_count();
    screen_.totrecs = std::to_string(count);
    screen_.add_enabled = count < kMaxOwners && pending_ == Pending::None;
    if (pending_ == Pending::None) {
        screen_.save_enabled = false;
        screen_.cancel_enabled = false;
    }
    filling_ = false;
    screen_.auditmsg_visible = false;
    // Returning early also keeps clamp below from getting an upper bound of -1. The index of -1
    // set here makes changed, left and choose_kind stop before they reach the table.
    if (count == 0) {
        // No record to show: the fields stay locked (again, after an ADD that was cancelled).
        index_ = -1;
        stay_ = false;
        lock_fields();
        return;
    }
    // Showing a record means stepping forward unless told otherwise: from -1 to 0 at the start and
    // after CANCEL, from 0 to 1 on NEXT. stay_ holds the index for one call and is then reset.
    if (!stay_)
        ++index_;
    stay_ = false;
    index_ = std::clamp(index_, 0, count - 1);

    Owner o = table_.owner[static_cast<std::size_t>(index_)];
    for (int i = 0; i < kOwnerFields; ++i) {
        auto f = static_cast<OwnerField>(i);
        screen_.text[at(f)] = trim(field_of(o, f));
    }
    screen_.co_owner = trim(o.second_kind) == "1";
    screen_.beneficiary = !screen_.co_owner;
    screen_.viewing = std::to_string(index_ + 1);
    screen_.next_enabled = index_ < count - 1;
    screen_.back_enabled = index_ > 0;
    screen_.fields_enabled = true;
}

void OwnerEditor::set_pending(Pending p)
{
    if (pending_ != Pending::None)
        return;
    pending_ = p;
    screen_.save_enabled = true;
    screen_.cancel_enabled = true;
    screen_.add_enabled = false;
}

void OwnerEditor::next()
{
    if (!screen_.next_enabled)
        return;
    show_record();
}

void OwnerEditor::back()
{
    if (!screen_.back_enabled)
        return;
    // The index is moved here, so show_record must not add one to it: from 2 it goes to 1 and
    // stays there.
    stay_ = true;
    --index_;
    show_record();
}

// Leaves the table alone, so it keeps the last accepted text while the screen holds the refused
// one.
FieldReply OwnerEditor::refuse(OwnerField f, std::string message)
{
    screen_.auditmsg = message;
    screen_.auditmsg_visible = true;
    return FieldReply{std::move(message), f, true};
}

FieldReply OwnerEditor::store(OwnerField f, std::string_view text)
{
    Owner &o = table_.owner[static_cast<std::size_t>(index_)];
    // The upper-case form of State goes into the table alone; the box keeps "ny" as typed until
    // the record is shown again.
    field_of(o, f) = f == OwnerField::State ? upper(text) : std::string(text);
    screen_.auditmsg_visible = false;
    set_pending(Pending::Changed);
    return {};
}

FieldReply OwnerEditor::changed(OwnerField f, std::string_view text)
{
    // Kept before any check, because save checks and stores what stands here, in an ADD as well.
    screen_.text[at(f)] = std::string(text);
    if (filling_ || index_ < 0)
        return {};
    // A half-typed number is not refused. The pending state is set at once, so SAVE is already
    // enabled while the cursor is still in the box.
    if (is_ssn(f)) {
        // Checked and stored when the field is left.
        set_pending(Pending::Changed);
        return {};
    }
    if (auto m = check_owner_field(f, text))
        return refuse(f, *m);
    return store(f, text);
}

FieldReply OwnerEditor::left(OwnerField f, std::string_view text)
{
    if (filling_ || index_ < 0)
        return {};
    std::string trimmed = trim(text);
    if (!is_ssn(f)) {
        // Typing has already stored or refused this text unless trimming alters it; the trimmed
        // form then goes through changed like a keystroke.
        if (trimmed == text)
            return {};
        return changed(f, trimmed);
    }
    screen_.text[at(f)] = trimmed;
    if (auto m = check_owner_field(f, trimmed))
        return refuse(f, *m);
    Owner &o = table_.owner[static_cast<std::size_t>(index_)];
    // Passing through an SSN box without typing must not turn SAVE on, so an equal number is not
    // stored again.
    if (trimmed != trim(field_of(o, f)))
        return store(f, trimmed);
    return {};
}

void OwnerEditor::choose_kind(bool co_owner)
{
    screen_.co_owner = co_owner;
    screen_.beneficiary = !co_owner;
    if (filling_ || index_ < 0)
        return;
    table_.owner[static_cast<std::size_t>(index_)].second_kind = co_owner ? "1" : "2";
    set_pending(Pending::Changed);
}

FieldReply OwnerEditor::add()
{
    if (pending_ != Pending::None || table_.owner_count() >= kMaxOwners)
        return {};
    // Until show_record runs again, after SAVE or CANCEL, edits stay in screen_. index_ still
    // names the record shown before, and they must not reach it.
    filling_ = true;
    screen_.text = {};
    screen_.co_owner = true; // both cleared, then "Co-owner" selected
    screen_.beneficiary = false;
    screen_.add_enabled = false;
    screen_.next_enabled = false;
    screen_.back_enabled = false;
    pending_ = Pending::New;
    screen_.save_enabled = true;
    screen_.cancel_enabled = true;
    screen_.fields_enabled = true;
    screen_.auditmsg_visible = false;
    screen_.viewing = std::to_string(table_.owner_count() + 1); // the number the new record will have
    return FieldReply{"", OwnerField::Name, false};
}

std::optional<FieldReply> OwnerEditor::check_all() const
{
    for (int i = 0; i < kOwnerFields; ++i) {
        auto f = static_cast<OwnerField>(i);
        if (auto m = check_owner_field(f, trim(screen_.text[at(f)])))
            return FieldReply{*m, f, true};
    }
    return std::nullopt;
}

// Starts from a fresh Owner, so a member of Owner that is not filled here would be lost from the
// record on SAVE.
Owner OwnerEditor::record_from_screen() const
{
    Owner o;
    for (int i = 0; i < kOwnerFields; ++i) {
        auto f = static_cast<OwnerField>(i);
        field_of(o, f) = trim(screen_.text[at(f)]);
    }
    o.state = upper(o.state);
    o.second_kind = screen_.co_owner ? "1" : "2";
    return o;
}

OwnerEditor::SaveResult OwnerEditor::save(const Writer &write)
{
    SaveResult r;
    if (pending_ == Pending::None)
        return r;
    // Every field is checked as it shows, so a text that was refused on the screen is never
    // passed over for the value stored before it.
    if (auto refusal = check_all()) {
        r.reply = refuse(*refusal->focus, refusal->message);
        return r;
    }
    // The writer works on a copy, so a failed write leaves table_ as it was. The copy also holds
    // accepted edits to other records stepped through since the last save.
    OwnerTable next = table_;
    int shown;
    if (pending_ == Pending::New) {
        // The spare entry must stay last: with three owners the new record goes in at 3 and the
        // spare moves to 4.
        next.owner.insert(next.owner.end() - 1, record_from_screen());
        shown = next.owner_count() - 1;
    } else {
        next.owner[static_cast<std::size_t>(index_)] = record_from_screen();
        shown = index_;
    }
    r.status = write(next);
    if (!r.status)
        return r; // still pending, the entries on screen kept
    table_ = std::move(next);
    pending_ = Pending::None;
    index_ = shown;
    // Without this, show_record would step on to the record after the saved one.
    stay_ = true;
    show_record();
    r.saved = true;
    return r;
}

Status OwnerEditor::cancel(const Reader &read, const OwnerTable &last_saved)
{
    OwnerTable t;
    // Read into a local table, so that a read failing halfway leaves nothing of itself in table_.
    Status st = read(t);
    table_ = st ? std::move(t) : last_saved;
    pending_ = Pending::None;
    index_ = -1;
    stay_ = false;
    show_record();
    return st;
}

} // namespace ee::options
