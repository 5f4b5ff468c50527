/*
 * Makes sure the STATES and DXCC tally tables exist before they are counted in. Control runs from
 * ensureReferenceTables: damaged tables are deleted first, then each table whose DBF is absent is
 * built from state rows or from the country file. The DBF's presence is the only signal between
 * the two steps, so the deleting must come first. The field lines serve both sides, as the layout
 * MakeTable creates and as the names TableIsWhole expects.
 */
#include "LogReferenceTables.h"

#include "LogTable.h"
#include "ReferenceTables.h"

#include "CT.h"
#include "Zediriz6db.h"
#include "zd6_tool.h"

#include <QFile>
#include <QStringList>

#include <filesystem>

namespace zent::log1 {

using namespace zent::dbf;

namespace {

const char* const kModes[] = {"CW", "SSB", "RTTY"};
const char* const kBands[] = {"M160", "M80", "M40", "M30", "M20", "M17", "M15", "M12", "M10"};

// Appends the mode columns, one character wide, and the band columns, three wide, after the two
// columns given. Both tables so have 2 + 3 + 9 = 14 fields, named from the same arrays that
// MakeTable uses to fill them.
std::vector<std::string> WithMarks(std::vector<std::string> lines) {
    for (const char* m : kModes) lines.push_back(std::string(m) + ";C;1;0");
    for (const char* b : kBands) lines.push_back(std::string(b) + ";C;3;0");
    return lines;
}

struct Row {
    std::string key, name;
};

// Writes the table in a temporary name, indexes it and only then gives it
// its name, so a table that exists is always whole.
void MakeTable(const std::string& folder, const std::string& stem, const std::vector<std::string>& fields,
               const std::vector<Row>& rows, const char* keyField, const char* nameField) {
    namespace fs = std::filesystem;
    // Plain concatenation, so folder must be empty or end in "/": "logs/" and "STATES" give
    // "logs/STATES.TMP.DBF".
    const std::string tmp = folder + stem + ".TMP";
    {
        TZedirizDataSet ds;
        ds.SetTableName(tmp + ".DBF");
        TCreateZedirizDataSet creator;
        creator.DBFTable = &ds;
        creator.DBFType = TCreateZedirizDataSet::TzdDBFTypes::DBaseIV;
        // A temporary table left by a run that broke off is replaced without a question.
        creator.AutoOverwrite = true;
        creator.CreateFields = fields;
        creator.CreateTable();
        for (const Row& r : rows) {
            ds.Append();
            ds.SetFieldValue(keyField, r.key);
            ds.SetFieldValue(nameField, r.name);
            // Each row starts with no mode or band marked.
            for (const char* m : kModes) ds.SetFieldValue(m, std::string("-"));
            for (const char* b : kBands) ds.SetFieldValue(b, std::string("---"));
            ds.Post();
        }
        // The tag is built after the rows are in, and the table is closed before the files are
        // renamed.
        ds.CreateIndexTag(tmp + ".CDX", keyField, keyField, "", 1, 0);
        ds.Close();
    }
    // The index file keeps no table name, so both files can be renamed.
    fs::rename(tmp + ".CDX", folder + stem + ".CDX");
    // The DBF gets its name last because ensureReferenceTables looks for the DBF alone. If the
    // program stops between the renames, only the CDX is there, and the next start builds the
    // table again.
    fs::rename(tmp + ".DBF", folder + stem + ".DBF");
}

// The table's header agrees with its file and its fields, the engine opens
// it with its index, and it holds rows: anything else is a damaged table.
bool TableIsWhole(const std::string& folder, const std::string& dbfName, const std::string& cdxName,
                  const std::vector<std::string>& fieldLines) {
    // Both names are matched in any letter case, and a table without its index counts as damaged.
    const std::string dbf = FindAnyCase(folder, dbfName), cdx = FindAnyCase(folder, cdxName);
    if (dbf.empty() || cdx.empty()) return false;
    {
        QFile f(QFile::decodeName(QByteArray::fromStdString(dbf)));
        if (!f.open(QIODevice::ReadOnly)) return false;
        const QByteArray h = f.read(12);
        if (h.size() < 12) return false;
        // The numbers are stored low byte first. The cast to quint8 keeps a byte above 127 from
        // turning negative and spoiling the sum.
        auto u = [&h](int i) { return quint64(quint8(h[i])); };
        const quint64 records = u(4) | u(5) << 8 | u(6) << 16 | u(7) << 24;
        const quint64 headerLen = u(8) | u(9) << 8, recordLen = u(10) | u(11) << 8;
        // The file may be longer than the header calls for but not shorter: 50 records of 53 bytes
        // after a 481-byte header need 481 + 2650 = 3131 bytes.
        if (records == 0 || recordLen == 0 || quint64(f.size()) < headerLen + records * recordLen) return false;
    }
    try {
        TZedirizDataSet ds;
        ds.SetTableName(dbf);
        ds.SetIndexFiles({cdx});
        ds.Open();
        const auto& defs = ds.FieldDefs();
        // Equal field counts are required first, which keeps the index into fieldLines within
        // range in the loop below. That loop compares names and their order only, taking "STATE"
        // from "STATE;C;2;0"; types and widths are not compared.
        bool whole = defs.size() == fieldLines.size() && ds.RecordCount() > 0;
        for (std::size_t i = 0; whole && i < defs.size(); ++i)
            whole = fieldLines[i].compare(0, fieldLines[i].find(';'), UpperStr(defs[i].Name)) == 0;
        // A key that is a number is a row cut in the wrong place (a country
        // file name with a comma split the row of an older build).
        for (ds.First(); whole && !ds.Eof(); ds.Next()) {
            const std::string key = ds.FieldText(0);
            double number = 0;
            whole = !key.empty() && !zdParseNumber(key, number);
        }
        ds.Close();
        return whole;
    } catch (const std::exception&) {
        // An exception from the engine counts as damage too, so the caller removes the table.
        return false;
    }
}

// A damaged table goes, so the code below makes it anew.
void DropIfDamaged(const std::string& folder, const char* stem, const std::vector<std::string>& fieldLines,
                   QStringList* rebuilt) {
    // A table that is absent is not damaged: it is left to the creating step and not listed in
    // rebuilt.
    const std::string dbfName = std::string(stem) + ".DBF", cdxName = std::string(stem) + ".CDX";
    if (FindAnyCase(folder, dbfName).empty() || TableIsWhole(folder, dbfName, cdxName, fieldLines)) return;
    std::error_code ec;
    // The index goes with its table, since it describes rows that are about to be replaced.
    for (const std::string& name : {dbfName, cdxName})
        if (const std::string found = FindAnyCase(folder, name); !found.empty()) std::filesystem::remove(found, ec);
    if (rebuilt) rebuilt->push_back(QString::fromLatin1(dbfName.c_str()));
}

}  // namespace

// Built on the first call and kept for the program's life, so callers may hold the reference.
const std::vector<std::string>& StatesFieldLines() {
    static const std::vector<std::string> lines = WithMarks({"STATE;C;2;0", "NAME;C;20;0"});
    return lines;
}

// The widths 5 and 30 are the ones ensureReferenceTables cuts the prefix and the name to; change
// them together.
const std::vector<std::string>& DxccFieldLines() {
    static const std::vector<std::string> lines = WithMarks({"CTRYPFX;C;5;0", "CTRYNAME;C;30;0"});
    return lines;
}

bool ensureReferenceTables(const QString& folderIn, const QString& ctyPath, QString* error, QStringList* rebuilt) {
    std::string folder = QFile::encodeName(folderIn).toStdString();
    // An empty folder stays empty and means the current one; adding "/" to it would point at the
    // root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    try {
        DropIfDamaged(folder, "STATES", StatesFieldLines(), rebuilt);
        DropIfDamaged(folder, "DXCC", DxccFieldLines(), rebuilt);
        if (FindAnyCase(folder, "STATES.DBF").empty()) {
            std::vector<Row> rows;
            for (const auto& s : log2::stateReferenceRows())
                rows.push_back({s.state.toStdString(), s.name.toLatin1().toStdString()});
            MakeTable(folder, "STATES", StatesFieldLines(), rows, "STATE", "NAME");
        }
        if (FindAnyCase(folder, "DXCC.DBF").empty()) {
            CountryTable cty;
            std::string why;
            // The country file is read only when DXCC.DBF is absent. STATES is already in place by
            // then, so a failure here leaves just DXCC for a later start.
            if (ctyPath.isEmpty() || !cty.load(QFile::encodeName(ctyPath).toStdString(), &why)) {
                if (error) *error = QStringLiteral("DXCC.DBF was not made: no country file (cty.dat) could be read.");
                return false;
            }
            std::vector<Row> rows;
            // Text is cut before the change to Latin-1, which uses one byte a character, so the
            // cut lengths fit the field widths.
            for (const auto& d : log2::dxccReferenceRows(cty))
                rows.push_back({d.prefix.left(5).toLatin1().toStdString(), d.name.left(30).toLatin1().toStdString()});
            MakeTable(folder, "DXCC", DxccFieldLines(), rows, "CTRYPFX", "CTRYNAME");
        }
    } catch (const std::exception& e) {
        if (error) *error = QString::fromLocal8Bit(e.what());
        return false;
    }
    return true;
}

}  // namespace zent::log1
