#pragma once
// The radio's numbered menu as the main window shows it: which "EX" queries
// read it, which grid row each answer belongs to, the row titles, the value
// taken from each answer and the value in words with the controls elsewhere
// in the program that mirror it. Also the menu editor's tables and the
// serial-number decoder. No Qt here: the windows apply what these return.
//
// Radio types are the items of the "Select Radio Type" selector: 0 TS-2000
// K-type, 1 (not used), 2 TS-2000 E-type with 61 items, 3 E-type with 60
// items, 4 TS-480/590.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace radio {

inline bool MenuIsTs480(int radioType) { return radioType >= 4; }

// ---- read-out -----------------------------------------------------------------------

// Every query of one read-out, in the order written ("EX0000000;" ...).
std::vector<std::string> MenuQueries(int radioType);
// Rows of the menu grid: 61 for the TS-480/590, 92 otherwise.
int MenuRowCount(int radioType);
// Column 0 and 1 of a row: the item's title and its number as the operator
// knows it ("6a"); empty for rows without an item.
std::string MenuRowTitle(int radioType, int row);
std::string MenuRowNumber(int radioType, int row);
// The item and sub-item digits ("0060100") the answer of a row starts with;
// empty for a row that no answer fills.
std::string MenuRowKey(int radioType, int row);
// The rows an answer belongs to (an answer may fill two rows: the read-out
// asks one sub-item twice); none for an answer no row expects.
std::vector<int> MenuRowsOf(int radioType, std::string_view answer);

// The last row whose value is cut (85 for type 2, 80 for type 3, else 90).
int MenuCutLastRow(int radioType);
// The value of a row taken from its answer's parameters: the last w
// characters (w by row), or the whole text after the seven item digits
// when that is longer (w would drop digits the value needs).
std::string MenuValueCut(int row, std::string_view answer);

// An answer's item (its 2nd and 3rd digits) and value digit (its 8th
// character), as the DSP boxes read them; nothing when either is not a number.
struct MenuDspAnswer {
    int item;
    int digit;
};
std::optional<MenuDspAnswer> ParseMenuDspAnswer(std::string_view answer);

// ---- translation ----------------------------------------------------------------------

enum class MenuWindow { Main, Utilities, Keyer };

// One control elsewhere that follows a menu value: a selector takes item
// `value`, a slider position `value`, a check box is checked for value 1,
// a list selects item `value`.
struct MenuMirror {
    MenuWindow window;
    const char* control;
    int value;
    bool operator==(const MenuMirror& o) const {
        return window == o.window && std::string_view(control) == std::string_view(o.control) && value == o.value;
    }
};

struct MenuRowWords {
    bool translated = false;            // false: the row is left alone
    std::optional<std::string> words;   // nothing: column 4 keeps its text
    std::vector<MenuMirror> mirrors;
    std::string command;                // a set command for the radio, or empty
};

// The last row the translation covers: 85 type 2, 80 type 3, 61 type 4, else 90.
int MenuTranslateLastRow(int radioType);
// Translates one row from its value (column 2) and its answer (column 3).
// A value that is not an integer leaves the row alone; the callsign rows of
// the K-type read the answer itself. `decimalSep` is the locale's separator.
MenuRowWords TranslateMenuRow(int radioType, int row, const std::string& value, const std::string& answer,
                              const std::string& decimalSep);

// The keyer window's lists that two menu rows select in.
std::vector<std::string> KeyerPitchItems();   // "400" .. "1000" Hz
std::vector<std::string> KeyerWeightItems();  // "AUTO", "2.5" .. "4.0"

// One radio menu setting a control of the Utilities or keyer window writes:
// its key (item, sub-item and "00", as "0190100") on the TS-2000 types and on
// the TS-480/590 (null where that radio has no such item), and whether the
// control's "on" is menu value 0.
struct MenuSetting {
    const char* control;
    const char* ts2000;
    const char* ts480;
    bool inverted = false;
};
const MenuSetting* FindMenuSetting(std::string_view control);
// The key of a control's item on this radio type, or empty.
std::string MenuSettingKey(int radioType, std::string_view control);
// "EX" + key (its first digit the menu bank, 0 A or 1 B) + value + ";", or
// empty where the radio type has no such item.
std::string MenuSettingCommand(int radioType, std::string_view control, const std::string& value, int bank = 0);

// The set command a mirror control writes for `value` ("EX0120000" + value + ";"),
// or empty where the radio type has no such item.
std::string MenuMirrorCommand(int radioType, const char* control, int value);

// ---- menu editor ------------------------------------------------------------------------

enum class MenuEditor { None, YesNo, OffTo9, OffTo2, Misc };

// The editor of an editor row (menu grid row + 1) of the TS-2000 layout.
MenuEditor MenuEditorOf(int editorRow);
// The items "Misc" offers on an editor row.
std::vector<std::string> MenuMiscItems(int editorRow);
// The words the editor shows for item `index` of its editor on `editorRow`.
std::string MenuEditorWords(MenuEditor editor, int editorRow, int index, const std::vector<std::string>& miscItems);
// The answer with its value replaced by `value`, kept at the value's width
// ("0180000" + "0" -> "0180000" + "1"; "031000012" with 0 -> "031000000").
std::string MenuReplaceValue(const std::string& answer, const std::string& value);

// ---- serial number --------------------------------------------------------------------

// "Month/Year" from the first three characters of a TS-2000 serial number.
std::string SerialNumberDate(std::string_view serial);

} // namespace radio
