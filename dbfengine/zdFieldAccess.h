// What an expression needs of a table: its fields and the current record.
#pragma once

#include <cstdint>
#include <string>

namespace zent::dbf {

class TzdFieldAccess {
public:
    virtual ~TzdFieldAccess() = default;
    virtual int FieldCount() const = 0;
    virtual int FieldNumber(const std::string& name) const = 0;  // 0 = none
    virtual std::string FieldName(int n) const = 0;
    virtual char FieldType(int n) const = 0;
    virtual int FieldLength(int n) const = 0;
    virtual int FieldDecimals(int n) const = 0;
    virtual std::string FieldRaw(int n) const = 0;
    virtual std::string TextByNumber(int n) = 0;
    virtual double NumberByNumber(int n) = 0;
    virtual int32_t DateByNumber(int n) = 0;
    virtual bool LogicalByNumber(int n) = 0;
    virtual std::string MemoTextByNumber(int n) = 0;
    virtual int32_t RecNo() const = 0;
    virtual bool IsDeleted() const = 0;
    virtual bool AtBOF() const = 0;
    virtual bool AtEOF() const = 0;
    virtual std::string AliasName() const = 0;
    virtual std::string TableFileName() const = 0;
};

}  // namespace zent::dbf
