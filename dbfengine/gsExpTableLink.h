// The expression side of a table's fields: one variable per field and the
// record functions RECNO, DELETED, BOF, EOF, TYPE, LEN and FIELDNO, gathered
// in the link that the table owns as its FieldLink.
#pragma once

#include "gsExpHandler.h"

#include <memory>

namespace zent::dbf {

// A field of the current record as an expression variable (kind 17).
class TgslDBFFieldVars : public TgsUserDefFieldVar {
public:
    TgslDBFFieldVars(TgsFieldAccess& table, int fieldNo, std::string_view names);
    int VarKind() const override { return 17; }
    uint8_t VarValue(TgsExpValue& value) override;
    const TgsFieldAccess& Access() const { return Table; }
    int FieldNumber() const { return FieldNo; }

private:
    TgsFieldAccess& Table;
    int FieldNo;
};

#define GS_EXP_RECORD_FUNCTION(Cls, NameText)                                  \
    class Cls : public TgsUserDefFunction {                                    \
    public:                                                                    \
        explicit Cls(TgsFieldAccess& table) : Table(table) {}                  \
        std::string Name() const override { return NameText; }                 \
        uint8_t Execute(TgsExpFunction& call, TgsExpValue& result) override;   \
                                                                               \
    private:                                                                   \
        TgsFieldAccess& Table;                                                 \
    };
GS_EXP_RECORD_FUNCTION(TgslDBFRecNo, "RECNO")
GS_EXP_RECORD_FUNCTION(TgslDBFDeleted, "DELETED")
GS_EXP_RECORD_FUNCTION(TgslDBFBOF, "BOF")
GS_EXP_RECORD_FUNCTION(TgslDBFEOF, "EOF")
GS_EXP_RECORD_FUNCTION(TgslDBFType, "TYPE")
GS_EXP_RECORD_FUNCTION(TgslDBFLen, "LEN")
GS_EXP_RECORD_FUNCTION(TgslDBFFieldNo, "FIELDNO")
#undef GS_EXP_RECORD_FUNCTION

// The link of one open table: the seven record functions, then every field
// registered under its name and under ALIAS.NAME.
std::unique_ptr<TgsExpUserLink> MakeTableLink(TgsFieldAccess& table);

}  // namespace zent::dbf
