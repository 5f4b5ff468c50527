/*
 * Counts the contacts of a log view into a reference table and returns the keys worked and
 * confirmed. Both tallies share one routine: it keeps a fresh row in memory for each reference
 * record, walks the log marking the row a contact's key leads to, then writes the rows back over
 * the old marks. Rows are tied to records by record number, so the seeks in between may move the
 * table. The lookup is a key seek, so the reference table must already be open on its key tag.
 */
#include "LogTallies.h"

#include "LogSchema.h"
#include "LogTable.h"
#include "PSKUnit1.h"

#include "Tally.h"

#include "zd6_glbl.h"
#include "zd6_tool.h"

#include <functional>
#include <map>

namespace zent::log1 {

using namespace zent::dbf;
using log2::TallyContact;
using log2::TallyRow;

namespace {

// Paired by position with kBandMetres: index 4 is "M20" here and 20 there, so a change to one
// array needs the same change in the other.
const char* const kBandColumns[] = {"M160", "M80", "M40", "M30", "M20", "M17", "M15", "M12", "M10"};
constexpr int kBandMetres[] = {160, 80, 40, 30, 20, 17, 15, 12, 10};

QString Trimmed(const TZedirizDataSet& ds, int field) { return ansiText(ds.FieldText(field)).trimmed(); }

std::optional<qint64> Band(const TZedirizDataSet& ds, int field) {
    // Empty or non-numeric text gives no band rather than band 0; a fraction is cut off, so "20.5"
    // becomes 20.
    bool ok = false;
    const double v = Trimmed(ds, field).toDouble(&ok);
    return ok ? std::optional<qint64>(qint64(v)) : std::nullopt;
}

// keyOf: the seek key of a contact's value; counts: whether the row found
// stands for that key.
TallyLists Tally(TZedirizDataSet& log, TZedirizDataSet& ref, const char* keyField, const char* nameField,
                 const char* logField, const std::function<QString(const QString&)>& keyOf,
                 const std::function<bool(const QString& found, const QString& key)>& counts) {
    const int refKey = ref.FieldIndex(keyField), refName = ref.FieldIndex(nameField);
    std::map<int32_t, TallyRow> rows;  // by record number; fresh marks
    for (ref.First(); !ref.Eof() && !ref.IsEmpty(); ref.Next())
        rows.emplace(ref.RecNo(), TallyRow(Trimmed(ref, refKey), Trimmed(ref, refName)));

    if (!log.Active()) log.Open();
    const int value = log.FieldIndex(logField), mode = log.FieldIndex("MODE"), qsls = log.FieldIndex("QSLS"),
              qslr = log.FieldIndex("QSLR"), band = log.FieldIndex("BAND");
    ref.First();
    for (log.First(); !log.Eof() && !log.IsEmpty() && !rows.empty(); log.Next()) {
        const QString v = Trimmed(log, value);
        if (v.isEmpty()) continue;
        const QString key = keyOf(v);
        ref.SeekKey(ansiBytes(key), false, true);
        if (ref.Eof()) continue;
        const QString found = Trimmed(ref, refKey);
        // Not being at the end does not yet prove a match, so the key found is tested as well. A
        // blank one is turned away first, because QString::contains finds an empty string in any
        // text and the state test would accept it.
        if (found.isEmpty() || !counts(found, key)) continue;
        const auto row = rows.find(ref.RecNo());
        if (row == rows.end()) continue;
        TallyContact c;
        c.mode = Trimmed(log, mode);
        c.qsls = Trimmed(log, qsls);
        c.qslr = Trimmed(log, qslr);
        c.band = Band(log, band);
        log2::markRow(row->second, c);
    }

    TallyLists out;
    const int cw = ref.FieldIndex("CW"), ssb = ref.FieldIndex("SSB"), rtty = ref.FieldIndex("RTTY");
    for (ref.First(); !ref.Eof() && !ref.IsEmpty(); ref.Next()) {
        const auto it = rows.find(ref.RecNo());
        if (it == rows.end()) continue;
        const TallyRow& r = it->second;
        // Rows no contact reached are written too; that is what replaces the marks of an earlier
        // run.
        ref.Edit();
        ref.SetFieldValue(cw, ansiBytes(r.cw));
        ref.SetFieldValue(ssb, ansiBytes(r.ssb));
        ref.SetFieldValue(rtty, ansiBytes(r.digital));
        for (std::size_t b = 0; b < std::size(kBandColumns); ++b)
            ref.SetFieldValue(kBandColumns[b], ansiBytes(r.bands[std::size_t(log2::tallyBandColumn(kBandMetres[b]))]));
        ref.Post();
        if (r.worked()) out.Worked << r.key;
        if (r.confirmed()) out.Confirmed << r.key;
    }
    ref.Refresh();
    ref.First();
    return out;
}

}  // namespace

TallyLists TallyStates(TZedirizDataSet& log, TZedirizDataSet& states) {
    // The seek key is two characters wide: "TX 123" seeks "TX", and a lone "T" is padded to "T ".
    // The table's key is trimmed, so it is looked for inside the padded key rather than compared
    // with it.
    return Tally(
        log, states, "STATE", "NAME", "STATE", [](const QString& v) { return v.left(2).leftJustified(2, QLatin1Char(' ')); },
        [](const QString& found, const QString& key) { return key.contains(found); });
}

TallyLists TallyDxcc(TZedirizDataSet& log, TZedirizDataSet& dxcc) {
    return Tally(
        log, dxcc, "CTRYPFX", "CTRYNAME", "PREFIX", [](const QString& v) { return v.toUpper(); },
        [](const QString& found, const QString& key) { return found.compare(key, Qt::CaseInsensitive) == 0; });
}

void OpenReferenceTable(TZedirizDataSet& table, const std::string& stem, const std::string& tag) {
    if (table.Active()) table.Close();
    std::string dbf = FindAnyCase("", stem + ".DBF");
    std::string cdx = FindAnyCase("", stem + ".CDX");
    // With no match in the folder the plain name is still passed on, so a missing file fails in
    // the opening calls below.
    if (dbf.empty()) dbf = stem + ".DBF";
    if (cdx.empty()) cdx = stem + ".CDX";
    table.SetTableName(FileNameOnly(dbf));
    table.Open();
    table.OpenIndexFiles(FileNameOnly(cdx), tag);
}

}  // namespace zent::log1
