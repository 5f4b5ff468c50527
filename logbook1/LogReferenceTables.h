#pragma once
// The tally tables beside the logs: STATES.DBF with STATES.CDX (tag
// "STATE") and DXCC.DBF with DXCC.CDX (tag "CTRYPFX"), made through the
// engine on first use from the same state rows and country-file entities
// the other logbook counts against. A table already there (in any letter
// case) is never touched.
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace zent::log1 {

// Field lines of the two tables: the code or prefix, the name, the mode
// marks ("-", "W", "O" or "C") and the band marks ("---" or "YES").
const std::vector<std::string>& StatesFieldLines();
const std::vector<std::string>& DxccFieldLines();

// Makes the missing tables in `folder` (empty: the current folder); the
// DXCC table needs the country file `ctyPath` and is left for a later start
// when it cannot be read. A table that is there but damaged (its file
// shorter than its header says, no rows, other fields, no index, or one the
// engine cannot open) is made anew and its name added to `rebuilt`. False
// with `error` set when something could not be made.
bool ensureReferenceTables(const QString& folder, const QString& ctyPath, QString* error = nullptr,
                           QStringList* rebuilt = nullptr);

}  // namespace zent::log1
