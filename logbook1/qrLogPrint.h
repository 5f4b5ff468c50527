#pragma once
// "Log Print": the loaded log as a landscape US Letter listing in date order,
// one contact a line, read through a dataset of its own and shown in a
// preview from which the operator prints.
#include "PreviewWindow.h"
#include "ReportLayout.h"
#include "Zediriz6db.h"

namespace zent::log1 {

class TForm1;

// The listing's header (on every page: "Log for " + call, the date, the page
// number and the underlined column titles) and columns, in report units.
ReportSpec logPrintSpec(const QString& ownCall, const QDate& today);
// The dataset's fields that are printed, left to right (-1: the "/" between
// the two reports).
std::vector<int> logPrintFields(const dbf::TZedirizDataSet& data);
// The printed fields of the dataset's current record.
QStringList logPrintRow(const dbf::TZedirizDataSet& data, const std::vector<int>& fields);
// The printed fields of every record from the dataset's current one to the
// end; the dataset ends past its last record.
std::vector<QStringList> logPrintRows(dbf::TZedirizDataSet& data);

class TqrLogPrintForm : public PreviewWindow {
    Q_OBJECT
public:
    TqrLogPrintForm(TForm1& main, Dialogs& dialogs);
    ~TqrLogPrintForm() override;

    dbf::TZedirizDataSet LogData;

    // "File" > "Print": the report in the preview; nothing without a log.
    void Print();
    // Opens the log and its date order and starts the report anew with its
    // first page laid out; the rest of the log is read as the preview lays
    // out its pages, and the log closes when the last is read or the preview
    // goes. False (and the failure reported) when the log or its index
    // cannot be read.
    bool QuickRep1BeforePrint();

private:
    TForm1& main_;
};

} // namespace zent::log1
