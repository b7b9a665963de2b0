#pragma once

// Which controls of the main window are shown and usable in each of its modes, their
// captions, the status line and the focus: one function per mode, without any widget.
// The window applies the state of its mode in one method (MainWindow::apply_state) and
// never sets a control's visibility or enabled state by hand.

#include <array>
#include <cstddef>
#include <string>

namespace ee::view {

enum class Mode {
    Idle,         // no bond file: the status line only
    ChoosingFile, // the list shows the bond files ("&Open Bonds")
    TypingName,   // a new file name is typed ("New File" chosen)
    FileShown,    // the bond list of the open file and the operation buttons
    NoBonds,      // the open file lists no bond: only "&ADD" offered
    Add,          // the four operations, carried out by update_file
    Change,
    Delete,
    Sell,
};

// The mode's three-character text: "ADD", "CHG", "DEL", "SEL", three blanks otherwise.
const char *mode_text(Mode mode);
// An operation is under way: the list and the menus are locked.
bool is_operation(Mode mode);
// The file list is shown or a new file name is typed.
bool is_choosing_file(Mode mode);
// The open file is shown, with bonds or without, and no operation is under way.
bool is_file_shown(Mode mode);

// The controls whose state changes with the mode (each by its control name).
enum class Control {
    Label1,        // "Denomination"
    Label2,        // "ISSUE YEAR"
    Label3,        // "ISSUE MONTH"
    Label4,        // "Serial Number" / "Enter file name"
    EnterSerial,   // enter_serial
    BondList,      // ee1_serial
    DenomBox,      // ee1_denom_box
    Label6,        // "SERIES"
    SeriesBox,     // ee1_series_box
    YearBox,       // ee1_issue_year_box
    MonthBox,      // ee1_issue_month_box
    ShowBox,       // ee1_show_box
    AddBond,       // add_bond
    ChangeBond,    // change_bond
    DeleteBond,    // delete_bond
    SellBond,      // sell_bond
    UpdateFile,    // update_file
    CancelUpdate,  // cancel_update
    Msg1,          // msg1
    FileBox,       // file_box
    SellPicture,   // sell_picture
    OwnerTitle,    // owner_title
    OwnerBox,      // owner_box
    OwnerMsg,      // owner_msg
    BondValue,     // bond_value: the current bond's value now (bond_glance.h)
    BondMaturity,  // bond_maturity: its final maturity
    BondNote,      // bond_note: the note once it has stopped earning
    FileTotal,     // file_total: the file's total value and bond count, beside the file name
    OpenBondsItem, // "&Open Bonds" (menu items are always shown; only enabled counts)
    ReportsItem,   // "&Reports"
    OptionsMenu,   // "&Options"
};
inline constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::OptionsMenu) + 1;

// The control given the focus when a mode is entered.
enum class Focus { None, BondList, EnterSerial, AddBond, UpdateFile, SellMonth };

struct ControlState {
    bool visible = false;
    bool enabled = false;
    bool operator==(const ControlState &) const = default;
};

// What the rules depend on besides the mode.
struct StateInputs {
    bool owner_info = false;      // owner information is in use (settings): ADD's owner box is usable
    bool sold_bond_shown = false; // "Show All" is on and the current bond is sold: its sell data show
    // The bond file is open only to be read (another window holds it, or it cannot be
    // written): its bonds are listed and reported on; ADD, CHANGE, DELETE and SELL are locked.
    bool read_only = false;
};

struct WindowState {
    std::array<ControlState, kControlCount> controls{};
    std::string label4;         // Label4's caption
    std::string serial_name;    // enter_serial's accessible name
    std::string list_name;      // ee1_serial's accessible name
    std::string update_caption; // update_file
    std::string cancel_caption; // cancel_update
    std::string message;        // msg1, set when the mode is entered
    bool sell_editable = false; // sell_month, sell_year and sell_price take typing
    Focus focus = Focus::None;

    ControlState &operator[](Control c) { return controls[static_cast<std::size_t>(c)]; }
    const ControlState &operator[](Control c) const { return controls[static_cast<std::size_t>(c)]; }
};

// One function per mode.
WindowState idle_state();
WindowState choosing_file_state();
WindowState typing_name_state();
WindowState file_shown_state(const StateInputs &in);
WindowState no_bonds_state(const StateInputs &in = {});
WindowState add_state(const StateInputs &in);
WindowState change_state(const StateInputs &in);
WindowState delete_state(const StateInputs &in);
WindowState sell_state();

// The state of mode, by the functions above.
WindowState window_state(Mode mode, const StateInputs &in = {});

// Texts of the status line.
namespace msg {
inline constexpr const char *idle = "Choose FILE, OPEN BONDS to load or initialize bond file.";
inline constexpr const char *file_list =
    "Double click on existing file to open.  Double Click NEW FILE to initialize new bond file.";
inline constexpr const char *new_name = "Enter new file name. Enter up to 8 characters (.BND is extension).  "
                                        "Choose ADD FILE when done or use Enter.";
inline constexpr const char *no_bonds =
    "NO BONDS ON THIS FILE.  Choose ADD to add bond or choose IMPORT to load a file.";
inline constexpr const char *file_shown =
    "Choose ADD to add new bond. Select existing bond and choose CHANGE to modify, "
    "DELETE to remove bond from file, or SELL to sell bond. "
    " Choose CLOSE FILE select another bond file.";
inline constexpr const char *add =
    "ADD Mode.  Enter Serial number, then use mouse or TAB to select ISSUE MONTH, "
    "ISSUE YEAR and DENOMINATION and select ADD BOND."
    " Select CANCEL to cancel ADD.";
inline constexpr const char *change = "CHANGE Mode.  Change serial number, issue month, issue year, or "
                                      "denomination.  If Bond is sold, you may change sell data."
                                      " Select CHANGE to update.  Choose CANCEL to cancel update.";
inline constexpr const char *del = "DELETE Mode - Select DELETE to delete this bond.";
inline constexpr const char *read_only =
    "READ-ONLY: this bond file is open in another EeVault window, or cannot be written.  Its bonds "
    "can be viewed and reported on; ADD, CHANGE, DELETE, SELL, IMPORT and ASSIGN OWNERS are not "
    "available here.  Choose CLOSE FILE to close it.";
inline constexpr const char *sell =
    "SELL Mode.  Enter Sell month, sell year, sell price and select SELL button to sell."
    "  Interest is automatically calculated.  Select CANCEL to exit.";
} // namespace msg

} // namespace ee::view
