// The expression side of a table's fields: one variable per field and the
// record functions RECNO, DELETED, BOF, EOF, TYPE, LEN and FIELDNO, gathered
// in the link that the table owns as its FieldLink.
#pragma once

#include "zdExpHandler.h"

#include <memory>

namespace zent::dbf {

// A field of the current record as an expression variable (kind 17).
class TzdlDBFFieldVars : public TzdUserDefFieldVar {
public:
    TzdlDBFFieldVars(TzdFieldAccess& table, int fieldNo, std::string_view names);
    int VarKind() const override { return 17; }
    uint8_t VarValue(TzdExpValue& value) override;
    const TzdFieldAccess& Access() const { return Table; }
    int FieldNumber() const { return FieldNo; }

private:
    TzdFieldAccess& Table;
    int FieldNo;
};

#define ZD_EXP_RECORD_FUNCTION(Cls, NameText)                                  \
    class Cls : public TzdUserDefFunction {                                    \
    public:                                                                    \
        explicit Cls(TzdFieldAccess& table) : Table(table) {}                  \
        std::string Name() const override { return NameText; }                 \
        uint8_t Execute(TzdExpFunction& call, TzdExpValue& result) override;   \
                                                                               \
    private:                                                                   \
        TzdFieldAccess& Table;                                                 \
    };
ZD_EXP_RECORD_FUNCTION(TzdlDBFRecNo, "RECNO")
ZD_EXP_RECORD_FUNCTION(TzdlDBFDeleted, "DELETED")
ZD_EXP_RECORD_FUNCTION(TzdlDBFBOF, "BOF")
ZD_EXP_RECORD_FUNCTION(TzdlDBFEOF, "EOF")
ZD_EXP_RECORD_FUNCTION(TzdlDBFType, "TYPE")
ZD_EXP_RECORD_FUNCTION(TzdlDBFLen, "LEN")
ZD_EXP_RECORD_FUNCTION(TzdlDBFFieldNo, "FIELDNO")
#undef ZD_EXP_RECORD_FUNCTION

// The link of one open table: the seven record functions, then every field
// registered under its name and under ALIAS.NAME.
std::unique_ptr<TzdExpUserLink> MakeTableLink(TzdFieldAccess& table);

}  // namespace zent::dbf
