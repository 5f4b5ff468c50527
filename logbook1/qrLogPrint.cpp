/*
 * Prints the log as a landscape listing, pulling its records one by one as pages are laid out.
 * logPrintSpec gives the geometry, logPrintFields resolves the field names once, and logPrintRow
 * turns the current record into cells in the order of the columns. QuickRep1BeforePrint opens the
 * table in date order and gives the job a pager that draws its rows from a LogWalk. The walk
 * closes LogData when it is destroyed, so the job holding it must be cleared before LogData is
 * opened again or goes away.
 */
#include "qrLogPrint.h"

#include "LogSchema.h"
#include "PSKUnit1.h"

#include <QDate>
#include <QMetaObject>

#include <memory>

namespace zent::log1 {

namespace {

constexpr double kMargin = 48; // half an inch

// Field, or "/" for the literal between the two reports.
const char* const kPrintedFields[] = {"STATION", "DATE", "TIME",   "FREQ", "MODE", "NRSENT",
                                      "/",       "NRRCVD", "SPARE1", "QTH",  "CITY", "QSLR"};

} // namespace

ReportSpec logPrintSpec(const QString& ownCall, const QDate& today) {
    const QFont body = reportFont(QStringLiteral("Arial"), 12);
    const QFont bold = reportFont(QStringLiteral("Arial"), 12, true);
    ReportSpec s;
    s.area = QRectF(kMargin, kMargin, 11 * kReportUnitsPerInch - 2 * kMargin, 8.5 * kReportUnitsPerInch - 2 * kMargin);
    const double width = s.area.width();
    const int left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter,
              centre = Qt::AlignCenter;
    struct Col {
        double left, width;
        int flags;
        const char* title; // null: no title of its own
        double titleWidth;
    };
    // One entry for each of kPrintedFields, in the same order; a change to one list needs the same
    // change in the other. The title "RST-S/R" is 80 wide and spans three columns, 410 to 490: the
    // sent report set right, the slash, and the received report set left, so they read as one.
    const Col cols[] = {{0, 100, left, "Callsign", 100},     {100, 90, centre, "Date", 90},
                        {190, 60, centre, "Time", 60},       {250, 90, right, "Freq", 90},
                        {350, 60, centre, "Mode", 60},       {410, 35, right, "RST-S/R", 80},
                        {445, 8, centre, nullptr, 0},        {453, 37, left, nullptr, 0},
                        {500, 110, left, "Name", 110},       {610, 140, left, "QTH", 140},
                        {750, 130, left, "City", 130},       {880, 80, centre, "QSL Rcvd", 80}};
    s.header.height = 82;
    s.header.texts = {
        {QRectF(0, 0, width, 24), QStringLiteral("Log for ") + ownCall, reportFont(QStringLiteral("Arial"), 16, true),
         centre},
        {QRectF(0, 28, 300, 18), QStringLiteral("Date: ") + today.toString(QStringLiteral("MM/dd/yyyy")), body, left},
        {QRectF(width - 200, 28, 200, 18), QStringLiteral("Page: {page}"), body, right},
    };
    for (const Col& c : cols) {
        s.columns.push_back({c.left, c.width, c.flags, body});
        if (!c.title) continue;
        const int flags = c.flags == right ? right : (c.flags == centre || c.titleWidth != c.width ? centre : left);
        s.header.texts.push_back({QRectF(c.left, 56, c.titleWidth, 18), QString::fromLatin1(c.title), bold, flags});
        // Stops 6 short of the title's width to part neighbouring underlines: "Callsign" is
        // underlined from 0 to 94 and "Date" begins at 100.
        s.header.lines.push_back(QLineF(c.left, 76, c.left + c.titleWidth - 6, 76));
    }
    s.rowHeight = 18;
    s.printWhenEmpty = false;
    return s;
}

std::vector<int> logPrintFields(const dbf::TZedirizDataSet& data) {
    std::vector<int> fields;
    // FieldIndex also answers below zero for a name the table lacks, and logPrintRow prints any
    // negative index as a slash.
    for (const char* name : kPrintedFields) fields.push_back(std::string_view(name) == "/" ? -1 : data.FieldIndex(name));
    return fields;
}

QStringList logPrintRow(const dbf::TZedirizDataSet& data, const std::vector<int>& fields) {
    QStringList row;
    for (int f : fields) {
        if (f < 0) {
            row << QStringLiteral("/");
            continue;
        }
        const dbf::TFieldValue value = data.FieldValue(f);
        if (const auto* number = std::get_if<double>(&value)) {
            // Numbers print as the grids show them: 599, not 599.0000.
            row << QString::number(*number, 'g', 15);
        } else {
            row << ansiText(data.FieldText(f));
        }
    }
    return row;
}

std::vector<QStringList> logPrintRows(dbf::TZedirizDataSet& data) {
    const std::vector<int> fields = logPrintFields(data);
    std::vector<QStringList> rows;
    // Starts at the current record without a First(), so the caller chooses where to begin.
    for (; !data.Eof(); data.Next()) rows.push_back(logPrintRow(data, fields));
    return rows;
}

namespace {

// Walks the form's log dataset for the report's pages; the dataset closes
// when the walk ends or is dropped (a new report, the preview closed).
struct LogWalk {
    // Looks the fields up at once, so LogData must already be open.
    LogWalk(TqrLogPrintForm* f, TForm1* m) : form(f), main(m), fields(logPrintFields(f->LogData)) {}
    // A copy would close LogData under the walk still using it.
    LogWalk(const LogWalk&) = delete;
    LogWalk& operator=(const LogWalk&) = delete;
    ~LogWalk() { form->LogData.Close(); }

    TqrLogPrintForm* form;
    TForm1* main;
    std::vector<int> fields;

    // The row is taken before Next() moves off the record. The queued message carries its own
    // copies of main and the text, since the walk may be gone when it runs; it is dropped if the
    // form goes first.
    bool next(QStringList& row) {
        try {
            if (form->LogData.Eof()) return false;
            row = logPrintRow(form->LogData, fields);
            form->LogData.Next();
            return true;
        } catch (const std::exception& e) {
            // The pages end with the last record read. The message waits for
            // the layout step that met the fault to end.
            QMetaObject::invokeMethod(
                form,
                [main = main, message = QString::fromLocal8Bit(e.what())] { main->reportError(message); },
                Qt::QueuedConnection);
            return false;
        }
    }
};

} // namespace

TqrLogPrintForm::TqrLogPrintForm(TForm1& main, Dialogs& dialogs)
    : PreviewWindow(QStringLiteral("qrLogPrintForm"), QStringLiteral("Log Print"), dialogs), main_(main) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    LogData.TranslateASCII = true;
    // The main window may have the same table open, as its name is taken from logTable, so this
    // second opening does not ask for sole use.
    LogData.Exclusive = false;
    Title = QStringLiteral("Log Print");
    main_.windows.qrLogPrintForm = this;
}

TqrLogPrintForm::~TqrLogPrintForm() {
    // The report's walk closes LogData, which goes before the job does.
    job().clear();
    // Withdraws only its own entry, in case another form has taken the place since.
    if (main_.windows.qrLogPrintForm == this) main_.windows.qrLogPrintForm = nullptr;
}

// Relies on QuickRep1BeforePrint having laid out the first page: a page count of 0 then means
// there was nothing to print.
void TqrLogPrintForm::Print() {
    if (main_.CurrentLogBase().empty()) return;
    if (!QuickRep1BeforePrint()) return;
    if (job().pageCount() == 0) return; // an empty log prints no pages
    showPreview();
}

bool TqrLogPrintForm::QuickRep1BeforePrint() {
    // A report still being laid out lets go of LogData first.
    job().clear();
    try {
        LogData.Close();
        const std::string table = main_.logTable.Data().TableName();
        // The previous report's index files and tag are dropped before the table changes, so that
        // Open() does not apply them to another log.
        LogData.SetIndexFiles({});
        LogData.SetIndexName({});
        LogData.SetTableName(table.empty() ? std::string("dummy.DBF") : table);
        LogData.Open();
        // The log dataset declares every field of the log.
        for (const std::string& line : LogFieldLines()) {
            // The field name is the part before the first semicolon; a line without one is taken
            // whole.
            const std::string name = line.substr(0, line.find(';'));
            if (LogData.FieldIndex(name) < 0) throw std::runtime_error("Field '" + name + "' not found");
        }
        // Index files are named relative to the table's folder.
        std::string index = FileNameOnly(main_.logTable.IndexFile());
        // With no index file known, a log "MYLOG" is read with "MYLOG.Cdx".
        if (index.empty()) index = main_.CurrentLogBase() + ".Cdx";
        LogData.OpenIndexFiles(index, "DATE");
        LogData.SelectIndexTag("DATE");
        // After the tag is selected, because the order decides which record is first.
        LogData.First();
        device().setPageSize(QPageSize(QPageSize::Letter));
        device().setOrientation(QPageLayout::Landscape);
        newJob();
        // Shared, so that copies of the callback below use one walk and LogData closes when the
        // last of them goes.
        auto walk = std::make_shared<LogWalk>(this, &main_);
        job().adoptSource(std::make_unique<ReportPager>(
            logPrintSpec(ansiText(main_.settings().OwnCallsign), QDate::currentDate()),
            [walk](QStringList& row) { return walk->next(row); }));
        // One page is enough to tell an empty log from one with records, without reading it all.
        job().layoutUntil(1);
        if (job().pageCount() == 0) job().clear(); // an empty log: no pages
        return true;
    } catch (const std::exception& e) {
        // Reached when opening or setting up fails. A fault while reading a row is caught in
        // LogWalk::next instead and reported later, so this method can then return true with no
        // pages.
        job().clear();
        LogData.Close();
        main_.reportError(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

void TForm1::Print1Click() {
    if (windows.qrLogPrintForm) windows.qrLogPrintForm->Print();
}

} // namespace zent::log1
