/*
 * Computes what the main window shows in each mode as plain values, touching no widget. The states
 * are built in layers: idle_state is the base, choosing_file_state and file_shown_state start from
 * it, and the rest start from one of those, directly or through operation_state. A layer
 * overwrites what it inherits, so the later assignment wins and a change to a lower layer reaches
 * the modes above it. window_state picks the function for a mode.
 */
#include "main_window/window_state.h"

#include <initializer_list>

namespace ee::view {

namespace {

constexpr ControlState kShown{true, true};
constexpr ControlState kLocked{true, false}; // shown, not usable
constexpr ControlState kHidden{false, false};

constexpr std::initializer_list<Control> kChoiceFrames = {Control::DenomBox, Control::SeriesBox,
                                                          Control::YearBox, Control::MonthBox};
constexpr std::initializer_list<Control> kOperations = {Control::AddBond, Control::ChangeBond,
                                                        Control::DeleteBond, Control::SellBond};
// The glance at the current bond: shown while a bond is current and its details are not
// being edited.
constexpr std::initializer_list<Control> kBondGlance = {Control::BondValue, Control::BondMaturity,
                                                        Control::BondNote};

// Replaces both flags of each control listed; the others keep what an earlier layer gave them.
void set(WindowState &s, std::initializer_list<Control> controls, ControlState state)
{
    for (Control c : controls)
        s[c] = state;
}

// Every mode with a bond file open starts from the file shown; an operation locks the
// list, the view option, the buttons and the menus, and opens the choice frames and the
// serial to typing.
WindowState operation_state(const StateInputs &in)
{
    // The sell frame's visibility comes from here, so a sold bond's sale stays in view unless the
    // operation hides it.
    WindowState s = file_shown_state(in);
    set(s, {Control::BondList, Control::ShowBox, Control::ReportsItem, Control::OptionsMenu}, kLocked);
    set(s, kOperations, kLocked);
    set(s, kChoiceFrames, kShown);
    set(s, {Control::EnterSerial, Control::UpdateFile, Control::CancelUpdate}, kShown);
    // Replaces "C&LOSE FILE": during an operation the same button gives up the operation, not the
    // file.
    s.cancel_caption = "CANCE&L";
    s.focus = Focus::EnterSerial;
    return s;
}

} // namespace

const char *mode_text(Mode mode)
{
    // The modes are all named and there is no default, so a compiler that warns of unhandled
    // enumerators points here when a mode is added.
    switch (mode) {
    case Mode::Add:
        return "ADD";
    case Mode::Change:
        return "CHG";
    case Mode::Delete:
        return "DEL";
    case Mode::Sell:
        return "SEL";
    case Mode::Idle:
    case Mode::ChoosingFile:
    case Mode::TypingName:
    case Mode::FileShown:
    case Mode::NoBonds:
        break;
    }
    return "   ";
}

bool is_operation(Mode mode)
{
    return mode == Mode::Add || mode == Mode::Change || mode == Mode::Delete || mode == Mode::Sell;
}

bool is_choosing_file(Mode mode)
{
    return mode == Mode::ChoosingFile || mode == Mode::TypingName;
}

// Together with is_operation and is_choosing_file this divides the modes: each except Idle belongs
// to exactly one of the three groups.
bool is_file_shown(Mode mode)
{
    return mode == Mode::FileShown || mode == Mode::NoBonds;
}

WindowState idle_state()
{
    // A control that no later line mentions therefore stays hidden and unusable.
    WindowState s; // every control hidden
    s[Control::Msg1] = kShown;
    set(s, {Control::OpenBondsItem, Control::OptionsMenu}, kShown);
    s[Control::ReportsItem] = kLocked;
    // Captions and names are set even for hidden controls, so the states built on this one change
    // only those that differ.
    s.label4 = "Serial Number";
    s.serial_name = "Serial Number";
    s.list_name = "Bonds";
    s.update_caption = "UPDATE";
    s.cancel_caption = "CANCE&L";
    s.message = msg::idle;
    return s;
}

WindowState choosing_file_state()
{
    // The list and the cancel button join the idle window, while the menus are locked until a file
    // is chosen or the choice is cancelled.
    WindowState s = idle_state();
    set(s, {Control::BondList, Control::CancelUpdate}, kShown);
    set(s, {Control::OpenBondsItem, Control::ReportsItem, Control::OptionsMenu}, kLocked);
    s.list_name = "Bond files";
    s.message = msg::file_list;
    s.focus = Focus::BondList;
    return s;
}

WindowState typing_name_state()
{
    WindowState s = choosing_file_state();
    // The list keeps its place on screen but cannot be used while the name is typed; the serial
    // box and the update button serve for the name.
    s[Control::BondList] = kLocked; // emptied
    set(s, {Control::Label4, Control::EnterSerial, Control::UpdateFile}, kShown);
    s.label4 = "Enter file name";
    s.serial_name = "Enter file name";
    s.update_caption = "ADD &FILE";
    s.message = msg::new_name;
    s.focus = Focus::EnterSerial;
    return s;
}

WindowState file_shown_state(const StateInputs &in)
{
    WindowState s = idle_state();
    set(s,
        {Control::Label1, Control::Label2, Control::Label3, Control::Label4, Control::Label6,
         Control::BondList, Control::ShowBox, Control::CancelUpdate, Control::FileBox, Control::FileTotal,
         Control::ReportsItem},
        kShown);
    set(s, kOperations, kShown);
    set(s, kBondGlance, kShown);
    set(s, kChoiceFrames, kLocked);
    s[Control::EnterSerial] = kLocked; // shows the current bond's serial
    s[Control::OpenBondsItem] = kLocked;
    // sell_editable stays false here, so a sale in view cannot be typed over.
    s[Control::SellPicture] = in.sold_bond_shown ? kShown : kHidden;
    s.cancel_caption = "C&LOSE FILE";
    s.message = msg::file_shown;
    s.focus = Focus::BondList;
    // Has to follow the lines that show the operation buttons, or they would be usable again. The
    // list keeps the focus, since viewing is still allowed.
    if (in.read_only) {
        set(s, kOperations, kLocked);
        s.message = msg::read_only;
    }
    return s;
}

WindowState no_bonds_state(const StateInputs &in)
{
    // Only read_only is passed on. With no bond in the list there is no current one, so
    // sold_bond_shown stays false and the sell frame hidden.
    StateInputs shown;
    shown.read_only = in.read_only;
    WindowState s = file_shown_state(shown);
    set(s,
        {Control::BondList, Control::ChangeBond, Control::DeleteBond, Control::SellBond,
         Control::ReportsItem},
        kLocked);
    set(s, kBondGlance, kHidden);
    s.message = in.read_only ? msg::read_only : msg::no_bonds;
    // The list has just been locked, so the focus moves to ADD; in a read-only file ADD is locked
    // too, and nothing gets it.
    s.focus = in.read_only ? Focus::None : Focus::AddBond;
    return s;
}

WindowState add_state(const StateInputs &in)
{
    WindowState s = operation_state(in);
    // A new bond has no sale, even when the bond that was current is a sold one.
    s[Control::SellPicture] = kHidden;
    s[Control::OwnerTitle] = kShown;
    // The owner box is visible either way. Without owner information it is locked and the owner
    // message appears with it.
    s[Control::OwnerBox] = in.owner_info ? kShown : kLocked;
    s[Control::OwnerMsg] = in.owner_info ? kHidden : kShown;
    set(s, kBondGlance, kHidden);
    s.update_caption = "&ADD BOND";
    s.message = msg::add;
    return s;
}

WindowState change_state(const StateInputs &in)
{
    WindowState s = operation_state(in);
    // The same flag shows the sell frame, so its boxes take typing only when they can be seen.
    s.sell_editable = in.sold_bond_shown; // a sold bond's sell data may be changed
    set(s, kBondGlance, kHidden);
    s.update_caption = "&CHANGE";
    s.message = msg::change;
    return s;
}

WindowState delete_state(const StateInputs &in)
{
    // Undoes the opening done by operation_state: there is nothing to type, so the focus goes to
    // the button that confirms. The glance at the bond stays, showing what is about to be deleted.
    WindowState s = operation_state(in);
    set(s, kChoiceFrames, kLocked);
    s[Control::EnterSerial] = kLocked;
    s.update_caption = "&DELETE";
    s.message = msg::del;
    s.focus = Focus::UpdateFile;
    return s;
}

WindowState sell_state()
{
    // Empty inputs leave the sell frame hidden at first; it is shown below for the new sale.
    WindowState s = operation_state({}); // only an unsold bond can be sold
    set(s, kChoiceFrames, kLocked);
    // The bond itself is fixed during a sale; only its sell data take typing.
    s[Control::EnterSerial] = kLocked;
    s[Control::SellPicture] = kShown;
    s.sell_editable = true;
    s.update_caption = "&SELL";
    s.message = msg::sell;
    s.focus = Focus::SellMonth;
    return s;
}

WindowState window_state(Mode mode, const StateInputs &in)
{
    switch (mode) {
    case Mode::Idle:
        // Idle leaves the switch for the final return, which also answers for a value outside the
        // enumeration.
        break;
    case Mode::ChoosingFile:
        return choosing_file_state();
    case Mode::TypingName:
        return typing_name_state();
    case Mode::FileShown:
        return file_shown_state(in);
    case Mode::NoBonds:
        return no_bonds_state(in);
    case Mode::Add:
        return add_state(in);
    case Mode::Change:
        return change_state(in);
    case Mode::Delete:
        return delete_state(in);
    case Mode::Sell:
        return sell_state();
    }
    return idle_state();
}

} // namespace ee::view
