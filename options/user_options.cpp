/*
 * Turns the settings record into the values the options window shows, and turns those values back
 * into a record, without touching a widget. load_form does the first half. On SAVE the form goes
 * through check_save, then check_printer_font, then settings_from_form, and that order matters
 * because the later two take the font size as already checked. Switches travel as pairs of a
 * settings table row and a bool, and the row's sense decides how a control's tick translates to on
 * or off.
 */
#include "options/user_options.h"

#include "core/colours.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace ee::options {

namespace {

// The name with its extension (everything after the last dot) made `ext`; a name without
// a dot gets one.
std::string with_extension(std::string_view name, std::string_view ext)
{
    // rfind gives npos when there is no dot, and min turns that into the whole length: "a.b.bnd"
    // becomes "a.b.ASC" and "family" becomes "family.ASC".
    std::string base(name.substr(0, std::min(name.rfind('.'), name.size())));
    return base + "." + std::string(ext);
}

std::string lower_ascii(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The font size the box asks for, rounded as integer assignment rounds (half to even),
// or 0 when it is no size a settings record can hold.
int font_size_of(std::string_view text)
{
    // With the default rounding mode 8.5 gives 8 and 9.5 gives 10, while 0.5 gives 0 and is
    // refused. The upper limit is the largest std::int16_t, the type settings_from_form casts the
    // size to.
    double v = std::nearbyint(val(text));
    return v >= 1 && v <= 32767 ? static_cast<int>(v) : 0;
}

} // namespace

AsciiNames default_ascii_names(std::string_view bond_file_name, const std::filesystem::path &dir)
{
    std::string name = bond_file_name.empty() ? std::string("EEVAULT.ASC")
                                              : std::filesystem::path(bond_file_name).filename().string();
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(dir, ec);
    std::string prefix = (ec ? dir : folder).lexically_normal().string();
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';
    return {prefix + with_extension(name, "ASC"), prefix + with_extension(name, "SLD")};
}

std::vector<std::string> bond_files_in(const std::filesystem::path &dir)
{
    std::vector<std::string> out;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, and an error part way ends the scan with
    // the names found so far.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        std::string name = it->path().filename().string();
        // The length test leaves out a file called just ".bnd". type_ec is separate from ec so
        // that an entry whose type cannot be read is skipped without ending the loop.
        if (name.size() > 4 && lower_ascii(name.substr(name.size() - 4)) == ".bnd" &&
            it->is_regular_file(type_ec))
            out.push_back(std::move(name));
    }
    // Names equal but for case fall back to byte order, so the list does not depend on the order
    // the folder is read in.
    std::sort(out.begin(), out.end(), [](const std::string &a, const std::string &b) {
        std::string la = lower_ascii(a), lb = lower_ascii(b);
        return la != lb ? la < lb : a < b;
    });
    return out;
}

OptionsForm load_form(const Program &p, bool printer_available, const std::vector<std::string> &printer_fonts,
                      const std::vector<std::string> &bond_files)
{
    const Settings &s = p.settings;
    OptionsForm f;
    // Anything outside 0 to 2 becomes 3, owner, so the window's fill gets the number of a sort
    // button that exists.
    f.sort = s.sort_sequence >= 0 && s.sort_sequence <= 2 ? s.sort_sequence : 3;
    f.switches = SwitchStates(s);

    AsciiNames names = default_ascii_names(p.bond_file_open() ? p.bond_file_name : "", p.dir);
    f.bond_report_filename = s.bond_report_file.empty() ? names.bond : s.bond_report_file;
    f.sold_bond_report_filename = s.sold_report_file.empty() ? names.sold : s.sold_report_file;

    if (printer_available) {
        f.fonts = printer_fonts;
        // A stored name the printer does not list stays as the box's text.
        f.font = s.printer_font_name;
        f.font_size = std::to_string(s.printer_font_size);
    } else {
        // With font_enabled false, check_save and settings_from_form pass over both font fields,
        // so these placeholder texts do not reach the settings.
        f.fonts = {kNoPrinter};
        f.font = kNoPrinter;
        f.font_enabled = false;
        f.font_size = kNoFontSize;
    }

    f.back_colour = colour_index(s.grid_back_color);
    f.fore_colour = colour_index(s.grid_fore_color);
    f.label_colour = colour_index(s.label_color);

    f.bond_files = {kNoDefaultFile};
    f.bond_files.insert(f.bond_files.end(), bond_files.begin(), bond_files.end());
    // DOS names were case-blind, so "family.bnd" selects FAMILY.BND.
    const std::string wanted = lower_ascii(trim(s.default_bond_file));
    // Starting at 1 keeps the "None" entry from matching a stored name; a name that is not in the
    // list leaves default_file at 0.
    for (std::size_t i = 1; i < f.bond_files.size() && !wanted.empty(); ++i)
        if (lower_ascii(trim(f.bond_files[i])) == wanted) {
            f.default_file = static_cast<int>(i);
            break;
        }
    return f;
}

SwitchStates::SwitchStates(const Settings &s)
{
    // The pairs hold addresses of table rows, and on and set compare those addresses, so the table
    // has to give the same rows on every call.
    for (const SettingInfo &row : settings_table())
        if (row.toggle)
            states.emplace_back(&row, switch_on(s, row));
}

bool SwitchStates::on(std::int16_t Settings::*setting) const
{
    const SettingInfo *wanted = &setting_info(setting);
    for (const auto &[row, state] : states)
        if (row == wanted)
            return state;
    return false;
}

void SwitchStates::set(std::int16_t Settings::*setting, bool on)
{
    const SettingInfo *wanted = &setting_info(setting);
    for (auto &[row, state] : states)
        if (row == wanted)
            state = on;
}

std::vector<const SettingInfo *> check_box_switches()
{
    std::vector<const SettingInfo *> boxes;
    for (const SettingInfo &row : settings_table())
        if (row.toggle && row.control && !row.control_off)
            boxes.push_back(&row);
    std::sort(boxes.begin(), boxes.end(),
              [](const SettingInfo *a, const SettingInfo *b) { return a->field < b->field; });
    return boxes;
}

bool checked_when(const SettingInfo &row, bool on)
{
    // With CheckedWhenOn the result equals on; with another sense it is the opposite, so a switch
    // that is on shows unchecked.
    return on == (row.sense == SettingSense::CheckedWhenOn);
}

bool on_when(const SettingInfo &row, bool checked)
{
    return checked_when(row, checked); // a sense turns the state the same way back
}

std::string switch_caption(const SettingInfo &row, bool checked)
{
    return std::string(row.caption ? row.caption : "") + (on_when(row, checked) ? " ON" : " OFF");
}

OwnerTick tick_owner_info(bool want_ticked, int owner_count)
{
    if (want_ticked && owner_count <= 0)
        return {false, msg::no_owner};
    return {want_ticked, ""};
}

LabelChoice choose_label_colour(int chosen, int current)
{
    if (chosen == kWhite)
        return {current, true};
    return {chosen, false};
}

std::optional<SaveRefusal> check_save(const OptionsForm &f)
{
    if (f.sort == 3 && !f.switches.on(&Settings::owner_info))
        return SaveRefusal{msg::owner_sort, "report_owner"};
    // With no printer the font cannot be chosen; SAVE keeps the stored one.
    if (f.font_enabled && font_size_of(f.font_size) == 0)
        return SaveRefusal{msg::font_size, "fontsizebox"};
    if (f.font_enabled && trim(f.font).empty())
        return SaveRefusal{msg::font, "Combo1"};
    return std::nullopt;
}

std::optional<SaveRefusal> check_printer_font(const OptionsForm &f, platform::Printer &printer)
{
    if (!f.font_enabled)
        return std::nullopt;
    const platform::PrintError e = printer.check_font(f.font, font_size_of(f.font_size));
    if (e.ok())
        return std::nullopt;
    return SaveRefusal{e.text, "Combo1"};
}

std::string upper_file_name(std::string_view path)
{
    // "/home/a/family.asc" gives "/home/a/FAMILY.ASC"; without a slash, at is 0 and the whole text
    // is upper-cased.
    std::size_t slash = path.rfind('/');
    std::size_t at = slash == std::string_view::npos ? 0 : slash + 1;
    return std::string(path.substr(0, at)) + upper(path.substr(at));
}

std::uint32_t colour_or(const ColourLists &colours, int index, std::uint32_t kept)
{
    return index >= 0 && index < static_cast<int>(colours.colour_value.size())
               ? colours.colour_value[static_cast<std::size_t>(index)]
               : kept;
}

Settings settings_from_form(const OptionsForm &f, const Settings &current, const ColourLists &colours)
{
    // Starting from a copy lets a field that no control edits keep its current value.
    Settings s = current;
    s.bond_report_file = upper_file_name(f.bond_report_filename);
    s.sold_report_file = upper_file_name(f.sold_bond_report_filename);
    s.sort_sequence = static_cast<std::int16_t>(std::clamp(f.sort, 0, 3));
    for (const auto &[row, on] : f.switches.states)
        set_switch(s, *row, on);
    if (f.font_enabled) {
        s.printer_font_name = f.font;
        s.printer_font_size = static_cast<std::int16_t>(font_size_of(f.font_size));
    }
    s.grid_back_color = colour_or(colours, f.back_colour, current.grid_back_color);
    s.grid_fore_color = colour_or(colours, f.fore_colour, current.grid_fore_color);
    s.label_color = colour_or(colours, f.label_colour, current.label_color);
    // Entry 0 is the text "None", not a file, so it and an index outside the list store an empty
    // name.
    const bool chosen = f.default_file > 0 && f.default_file < static_cast<int>(f.bond_files.size());
    s.default_bond_file = chosen ? f.bond_files[static_cast<std::size_t>(f.default_file)] : "";
    return s;
}

} // namespace ee::options
