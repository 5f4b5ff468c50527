#include "qrLogPrint.h"

#include "LogSchema.h"
#include "PSKUnit1.h"

#include <QDate>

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
        s.header.lines.push_back(QLineF(c.left, 76, c.left + c.titleWidth - 6, 76));
    }
    s.rowHeight = 18;
    s.printWhenEmpty = false;
    return s;
}

std::vector<QStringList> logPrintRows(dbf::TZedirizDataSet& data) {
    std::vector<int> fields;
    for (const char* name : kPrintedFields) fields.push_back(std::string_view(name) == "/" ? -1 : data.FieldIndex(name));
    std::vector<QStringList> rows;
    for (; !data.Eof(); data.Next()) {
        QStringList row;
        for (int f : fields) {
            const dbf::TFieldValue value = f < 0 ? dbf::TFieldValue() : data.FieldValue(f);
            if (f < 0) {
                row << QStringLiteral("/");
            } else if (const auto* number = std::get_if<double>(&value)) {
                // Numbers print as the grids show them: 599, not 599.0000.
                row << QString::number(*number, 'g', 15);
            } else {
                row << ansiText(data.FieldText(f));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

TqrLogPrintForm::TqrLogPrintForm(TForm1& main, Dialogs& dialogs)
    : PreviewWindow(QStringLiteral("qrLogPrintForm"), QStringLiteral("Log Print"), dialogs), main_(main) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    LogData.TranslateASCII = true;
    LogData.Exclusive = false;
    Title = QStringLiteral("Log Print");
    main_.windows.qrLogPrintForm = this;
}

TqrLogPrintForm::~TqrLogPrintForm() {
    if (main_.windows.qrLogPrintForm == this) main_.windows.qrLogPrintForm = nullptr;
}

void TqrLogPrintForm::Print() {
    if (main_.CurrentLogBase().empty()) return;
    if (!QuickRep1BeforePrint()) return;
    if (job().pageCount() == 0) return; // an empty log prints no pages
    showPreview();
}

bool TqrLogPrintForm::QuickRep1BeforePrint() {
    try {
        LogData.Close();
        const std::string table = main_.logTable.Data().TableName();
        LogData.SetIndexFiles({});
        LogData.SetIndexName({});
        LogData.SetTableName(table.empty() ? std::string("dummy.DBF") : table);
        LogData.Open();
        // The log dataset declares every field of the log.
        for (const std::string& line : LogFieldLines()) {
            const std::string name = line.substr(0, line.find(';'));
            if (LogData.FieldIndex(name) < 0) throw std::runtime_error("Field '" + name + "' not found");
        }
        // Index files are named relative to the table's folder.
        std::string index = FileNameOnly(main_.logTable.IndexFile());
        if (index.empty()) index = main_.CurrentLogBase() + ".Cdx";
        LogData.OpenIndexFiles(index, "DATE");
        LogData.SelectIndexTag("DATE");
        LogData.First();
        const std::vector<QStringList> rows = logPrintRows(LogData);
        LogData.Close();
        device().setPageSize(QPageSize(QPageSize::Letter));
        device().setOrientation(QPageLayout::Landscape);
        const std::vector<ReportPage> pages =
            layoutReport(logPrintSpec(ansiText(main_.settings().OwnCallsign), QDate::currentDate()), rows);
        newJob();
        if (pages.empty()) {
            job().clear();
            return true;
        }
        printReport(job(), pages);
        return true;
    } catch (const std::exception& e) {
        LogData.Close();
        job().clear();
        main_.reportError(QString::fromLocal8Bit(e.what()));
        return false;
    }
}

void TForm1::Print1Click() {
    if (windows.qrLogPrintForm) windows.qrLogPrintForm->Print();
}

} // namespace zent::log1
