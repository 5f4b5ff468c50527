#pragma once
// The ADIF window ("Log / ADIF Conversions"): "Log to ADIF" writes a chosen
// log as an ADIF file in the logbook's folder; "ADIF to Log" reads an ADIF
// file into the editable staging grid and builds a new log from it, at once
// or after the operator has corrected the grid.
//
// While the window is shown the main window's clock stands still; an import
// hides the main window, which comes back when this window is hidden (or at
// once when the import fails, with its clock running again).
#include "AdifLog.h"
#include "StagingModel.h"

#include "Controls.h"
#include "Zediriz6db.h"

#include <QMainWindow>

#include <optional>
#include <vector>

class QAction;
class QProgressBar;
class QTableView;

namespace zent {
class Dialogs;
}

namespace zent::log1 {

class TForm1;
using log2::StagingModel;

class TADIFform : public QMainWindow {
public:
    TADIFform(TForm1& main, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TADIFform() override;

    // ---- export ----
    Button* BitBtn1;        // Log to ADIF
    CheckBox* CheckBox1;    // save as txt
    Label *Label2, *Label4; // the chosen log's name; "was converted to ADIF" (both hidden)
    // ---- import ----
    Button* BitBtn2;        // ADIF to Log
    CheckBox* CheckBox3;    // Is this XMLOG?
    CheckBox* CheckBox2;    // Is this DigiPan? (a file without a header)
    Button* Button1;        // Using edited ascii file to create logger database
    CheckBox* CheckBox6;    // View original ADI file
    Button* Button6;        // Close
    Memo *RichEdit1, *Memo4, *Memo3;  // the file's header, its first record, the whole file
    Label *Label6, *Label7, *Label8;  // records, start and finish times
    Label* Label9;          // shown while an import runs
    QProgressBar* ProgressBar1;       // records written into the new log
    QTableView* StringGrid1;          // the staging grid
    QAction *Exit1, *Help2;
    dbf::TZedirizDataSet DB1;

    void BitBtn1Click();    // Log to ADIF
    void BitBtn2Click();    // ADIF to Log
    // Builds the new log from the grid; false when nothing was made.
    bool Button9Click();
    void Button6Click() { hide(); }
    void Exit1Click() { hide(); }
    void Help2Click();
    void CheckBox6Click();

    StagingModel& staging() { return *staging_; }
    // The country codes as loaded (empty until an XMLOG build needs them).
    const std::vector<QStringList>& countryCodes() const { return countryCodes_; }

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void buildWidgets();
    void setCaption(const QString& tail);
    // The end of an import: Close and the file view offered again.
    void endImport();
    // A failed import: says why, and the main window is back with its clock.
    void failImport(const QString& message);
    void restoreMain();
    // True (and the import ended with the reason) when `logName` is the log
    // the main window has loaded.
    bool refuseLoadedLog(const std::string& logName);
    void busy(bool on);
    bool loadCountryCodes();

    TForm1& main_;
    Dialogs& dialogs_;
    StagingModel* staging_;
    QString importPath_;    // the ADIF file of the grid
    QString fileText_;      // its text, shown on request
    std::vector<QStringList> countryCodes_;
};

}  // namespace zent::log1
