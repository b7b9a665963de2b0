#pragma once

// The owner window's rules without any widget: stepping through the owner records, the
// checks of every field as it changes and as it is left, adding a record, SAVE and CANCEL.
// The editor works on its own copy of the owner tables; the program's tables and the owner
// file change only when a save has been written.

#include "core/owners.h"
#include "core/status.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ee::options {

enum class OwnerField { Name, Ssn, Address, City, State, Zip, SecondName, SecondSsn };
inline constexpr int kOwnerFields = 8;
// The text boxes of the fields, in field order.
inline constexpr std::array<const char *, kOwnerFields> kOwnerFieldControls{
    "owner_name1",  "owner_ssn1", "owner_address1", "owner_city1",
    "owner_state1", "owner_zip1", "owner_co_name2", "owner_co_ssn2"};

// Nothing unsaved, a new record being entered, existing records changed.
enum class Pending { None = 0, New = 1, Changed = 2 };

// The field's check: the message when the text is refused, else nothing.
std::optional<std::string> check_owner_field(OwnerField f, std::string_view text);

// What a field event asks of the window: a message for auditmsg, the field to focus and a beep.
struct FieldReply {
    std::string message; // empty: nothing to say
    std::optional<OwnerField> focus;
    bool beep = false;
    bool refused() const { return !message.empty(); }
};

// What the window shows, as values.
struct OwnerScreen {
    std::array<std::string, kOwnerFields> text;
    bool co_owner = false;
    bool beneficiary = false;
    std::string totrecs;
    std::string viewing;
    bool fields_enabled = false;
    bool next_enabled = false;
    bool back_enabled = false;
    bool add_enabled = false;
    bool save_enabled = false;
    bool cancel_enabled = false;
    bool auditmsg_visible = false;
    std::string auditmsg;
};

class OwnerEditor {
public:
    // Writes a table to the owner file and reads it back into the table; the program's
    // save_owner_file on the owner file.
    using Writer = std::function<Status(OwnerTable &)>;
    // Reads the owner file into a table.
    using Reader = std::function<Status(OwnerTable &)>;

    explicit OwnerEditor(OwnerTable owners);

    const OwnerScreen &screen() const { return screen_; }
    const OwnerTable &owners() const { return table_; }
    Pending pending() const { return pending_; }
    int index() const { return index_; }
    // True while the window fills the fields itself (and through ADD until SAVE or CANCEL):
    // field events are then ignored.
    bool filling() const { return filling_; }

    void next();
    void back();
    FieldReply changed(OwnerField f, std::string_view text);
    FieldReply left(OwnerField f, std::string_view text);
    void choose_kind(bool co_owner); // "Co-owner" or "Beneficiary" clicked
    FieldReply add();

    // SAVE. A refusal of a field is returned as a reply and nothing is written; a failed
    // write is returned as a failed status with the window left as it was (still pending).
    struct SaveResult {
        FieldReply reply;
        Status status;
        bool saved = false;
    };
    SaveResult save(const Writer &write);
    // CANCEL: the table read again from the file. When the file cannot be read the last
    // saved table is kept and the failure returned.
    Status cancel(const Reader &read, const OwnerTable &last_saved);

private:
    void show_record(); // the window's "showing a record"
    void set_pending(Pending p);
    FieldReply refuse(OwnerField f, std::string message);
    FieldReply store(OwnerField f, std::string_view text);
    std::optional<FieldReply> check_all() const;
    Owner record_from_screen() const;
    void lock_fields();

    OwnerTable table_;
    OwnerScreen screen_;
    Pending pending_ = Pending::None;
    int index_ = -1;
    bool filling_ = false;
    bool stay_ = false;
};

} // namespace ee::options
