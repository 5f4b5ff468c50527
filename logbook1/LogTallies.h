#pragma once
// The WAS and DXCC tallies of the loaded log, counted into the reference
// tables beside it. Each run rewrites every mark of its table, so the marks
// depend only on the log's current view (its filter and order).
#include "Zediriz6db.h"

#include <QStringList>

namespace zent::log1 {

struct TallyLists {
    QStringList Worked, Confirmed;  // codes or prefixes, in the table's order
};

// `log` as filtered and ordered; `states` open on its tag "STATE". A
// contact counts for the state of the first two characters of its STATE.
TallyLists TallyStates(dbf::TZedirizDataSet& log, dbf::TZedirizDataSet& states);
// `dxcc` open on its tag "CTRYPFX". A contact counts for the entity whose
// prefix is its whole PREFIX (VK9C and VK9X are different entities).
TallyLists TallyDxcc(dbf::TZedirizDataSet& log, dbf::TZedirizDataSet& dxcc);

// Opens a reference table of the current folder (any letter case) on its
// index tag; raises the engine's error when a file is missing.
void OpenReferenceTable(dbf::TZedirizDataSet& table, const std::string& stem, const std::string& tag);

}  // namespace zent::log1
