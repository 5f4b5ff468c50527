#pragma once
// The menu editor: a copy of the main window's menu grid in which the
// operator picks new values for the items that may safely be changed and
// writes one item or all of them to the radio's menu A or B. It knows the
// TS-2000 menu only and refuses to write for a TS-480/590.
#include "Controls.h"
#include "StringGrid.h"
#include "shells/Shells.h"

#include <array>

namespace radio {

class TMENUfm : public ShellWindow {
public:
    TMENUfm(Station& station, Windows& windows, QWidget* parent = nullptr);

    zent::StringGrid* StringGrid1;
    zent::Label* Label1;          // what the tool does
    zent::Label* Label2;          // how to use it
    zent::Label* Label3;          // "MENU Change Tool"
    zent::Label* Label4;          // status line
    zent::RadioGroup* RadioGroup1; // "Write to MENU": A, B
    zent::RadioGroup* RadioGroup2; // "NO / YES"
    zent::RadioGroup* RadioGroup3; // "OFF .. 9"
    zent::RadioGroup* RadioGroup4; // "OFF .. 2"
    zent::RadioGroup* RadioGroup5; // "Misc"
    zent::Button* Button1;        // hidden "Can be changed"
    zent::Button* Button2;        // hidden "Load"
    zent::Button* Button3;        // "Change Item"
    zent::Button* Button4;        // "Change ALL"
    int MenuEditRow = 0;          // the row of the last selected cell

    void FormShow();
    void Button2Click();
    void Button1Click();
    void StringGrid1SelectCell(int col, int row);
    void ValueClick(zent::RadioGroup* editor);
    void Button3Click();
    void Button4Click();
    void RadioGroup1Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool knowsLayout() const;
    void write(const QString& command);
    void selectBank();
    std::array<zent::RadioGroup*, 4> editors() const { return {RadioGroup2, RadioGroup3, RadioGroup4, RadioGroup5}; }
    Station& station_;
    Windows& windows_;
    bool selecting_ = false;     // an editor follows the selected cell: its choice is not the operator's
};

} // namespace radio
