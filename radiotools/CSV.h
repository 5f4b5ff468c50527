#pragma once
// The repeater CSV export tool: a repeater list (CSV, TravelPlus, generic or
// tab-delimited) into a grid, sorted, searched and edited there, and exported
// to the main window's repeater sheet or to the spreadsheet memory toolkit.
#include "CSVUnit.h"
#include "Controls.h"
#include "StringGrid.h"

#include <QMainWindow>

namespace zent { class Dialogs; }

namespace radiotools {

class MemoryToolsLink;
class TSHMemory;

class TCSVForm : public QMainWindow {
public:
    TCSVForm(MemoryToolsLink& link, zent::Dialogs& dialogs, const QString& programFolder, QWidget* parent = nullptr);

    static constexpr int kColumns = 11;

    // The spreadsheet the export fills (created after this window).
    void setSheet(TSHMemory* sheet) { sheet_ = sheet; }

    zent::StringGrid* StringGrid1;   // the list, row 0 its first line
    zent::ListBox* ListBox1;         // "Raw CSV file"
    zent::SpinEdit* SpinEdit1;       // RX Freq column
    zent::SpinEdit* SpinEdit2;       // TX Freq column
    zent::SpinEdit* SpinEdit3;       // Tone column
    zent::SpinEdit* SpinEdit4;       // Name column
    zent::SpinEdit* SpinEdit5;       // "Sort on Field:"
    zent::Edit* Edit1;               // search text
    zent::Button* Button1;           // "Import Repeaters"
    zent::Button* Button3;           // "Import TravelPlus"
    zent::Button* Button7;           // "Import Generic"
    zent::Button* Button9;           // "I. Tab Delimited"
    zent::Button* Button2;           // "Export to Repeater Panel"
    zent::Button* Button10;          // "Export to Spreadsheet Toolkit"
    zent::Button* Button5;           // "Sort on Field:"
    zent::Button* Button6;           // "Search"
    zent::CheckBox* CheckBox1;       // "Edit Spreadsheet"
    zent::Label* Label5;             // outcome of the last import or export

    void Button1Click();   // Import Repeaters (the default list)
    void Button3Click();   // Import TravelPlus
    void Button7Click();   // Import Generic
    void Button9Click();   // I. Tab Delimited
    void Button2Click();   // export to the repeater panel
    void Button10Click();  // export to the spreadsheet
    void Button5Click();   // sort
    void Button6Click();   // search
    void CheckBox1Click();
    void AddRow();
    void DeleteRow();
    void SaveModified();   // the list back under the default list's name
    void HelpClick();

    // Empties every cell and leaves one row.
    void clear_grid();
    RepeaterColumns columns() const;
    // The default list: program folder + "/Repeaters/repeaters.csv".
    QString defaultList() const;

private:
    // Loads CSV lines (rows = lines + extraRows). False (grid untouched) and a
    // message when the file is no list.
    bool loadCsv(const QString& path, int extraRows);
    void setChoosers(int rx, int tx, int tone, int name, bool visible);
    void startImport();
    QString repeatersFolder() const;

    MemoryToolsLink& link_;
    zent::Dialogs& dialogs_;
    QString programFolder_;
    TSHMemory* sheet_ = nullptr;
    QList<QWidget*> chooserWidgets_;
};

} // namespace radiotools
