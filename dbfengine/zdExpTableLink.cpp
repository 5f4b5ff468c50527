#include "zdExpTableLink.h"

namespace zent::dbf {

TzdlDBFFieldVars::TzdlDBFFieldVars(TzdFieldAccess& table, int fieldNo, std::string_view names)
    : TzdUserDefFieldVar(names), Table(table), FieldNo(fieldNo) {
    Width = table.FieldLength(fieldNo);
}

uint8_t TzdlDBFFieldVars::VarValue(TzdExpValue& value) {
    switch (Table.FieldType(FieldNo)) {
        case 'C': value = Table.FieldRaw(FieldNo); return etText;
        case 'D': value = static_cast<double>(Table.DateByNumber(FieldNo)); return etDate;
        case 'N':
        case 'F': value = Table.NumberByNumber(FieldNo); return etNumber;
        case 'L': value = Table.LogicalByNumber(FieldNo); return etBoolean;
        case 'M': value = Table.MemoTextByNumber(FieldNo); return etText;
        default: value = Table.FieldRaw(FieldNo); return etMemo;
    }
}

namespace {
int NamedField(TzdFieldAccess& table, TzdExpFunction& call) {
    TzdExpValue v;
    GetArgument(call, 0, v, etText);
    const std::string name = UpperStr(ExpText(v));
    const int n = table.FieldNumber(name);
    if (n <= 0) throw EZedirizExpression(zdFormat("There is no field name %s", {name}));
    return n;
}
}  // namespace

uint8_t TzdlDBFRecNo::Execute(TzdExpFunction&, TzdExpValue& r) {
    r = static_cast<double>(Table.RecNo());
    return etNumber;
}
uint8_t TzdlDBFDeleted::Execute(TzdExpFunction&, TzdExpValue& r) {
    r = Table.IsDeleted();
    return etBoolean;
}
uint8_t TzdlDBFBOF::Execute(TzdExpFunction&, TzdExpValue& r) {
    r = Table.AtBOF();
    return etBoolean;
}
uint8_t TzdlDBFEOF::Execute(TzdExpFunction&, TzdExpValue& r) {
    r = Table.AtEOF();
    return etBoolean;
}
uint8_t TzdlDBFType::Execute(TzdExpFunction& c, TzdExpValue& r) {
    r = std::string(1, Table.FieldType(NamedField(Table, c)));
    return etText;
}
uint8_t TzdlDBFLen::Execute(TzdExpFunction& c, TzdExpValue& r) {
    r = static_cast<double>(Table.FieldLength(NamedField(Table, c)));
    return etNumber;
}
uint8_t TzdlDBFFieldNo::Execute(TzdExpFunction& c, TzdExpValue& r) {
    TzdExpValue v;
    GetArgument(c, 0, v, etText);
    r = static_cast<double>(Table.FieldNumber(UpperStr(ExpText(v))));
    return etNumber;
}

std::unique_ptr<TzdExpUserLink> MakeTableLink(TzdFieldAccess& table) {
    auto link = std::make_unique<TzdExpUserLink>();
    link->AddFunction(std::make_unique<TzdlDBFRecNo>(table));
    link->AddFunction(std::make_unique<TzdlDBFDeleted>(table));
    link->AddFunction(std::make_unique<TzdlDBFBOF>(table));
    link->AddFunction(std::make_unique<TzdlDBFEOF>(table));
    link->AddFunction(std::make_unique<TzdlDBFType>(table));
    link->AddFunction(std::make_unique<TzdlDBFLen>(table));
    link->AddFunction(std::make_unique<TzdlDBFFieldNo>(table));
    const std::string alias = table.AliasName();
    for (int n = 1; n <= table.FieldCount(); ++n) {
        const std::string name = table.FieldName(n);
        link->AddVariable(new TzdlDBFFieldVars(table, n, name + ";" + alias + "." + name));
    }
    return link;
}

}  // namespace zent::dbf
