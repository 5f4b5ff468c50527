// Expression language of the table engine (unit zd6_sql): index keys, FOR
// conditions and record filters in the dBase style, compiled once into a
// tree of nodes and evaluated against the table's current record.
#pragma once

#include "zdExpBaseShim.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zent::dbf {

// Type codes of values and nodes.
enum TzdExpType : uint8_t {
    etUnknown = 0,
    etEmpty = 1,
    etAny = 2,
    etText = 3,
    etNumber = 4,
    etInteger = 5,
    etDate = 6,
    etDateTime = 7,
    etBoolean = 8,
    etMemo = 9,
    etPointer = 10,
};

// The missing date (CTOD of an empty text).
inline constexpr double EmptyDate = 1e100;

// "Unknown", "Empty", ... as messages show a type code.
std::string ExpTypeName(int code);
inline bool IsNumericType(int code) { return code >= etNumber && code <= etDateTime; }

// A value during evaluation: null, boolean, integer, double or text.
using TzdExpValue = std::variant<std::monostate, bool, int64_t, double, std::string>;
inline bool ExpIsNull(const TzdExpValue& v) { return std::holds_alternative<std::monostate>(v); }
double ExpNumber(const TzdExpValue& v);       // 0 for what is no number
std::string ExpText(const TzdExpValue& v);    // "" for what is no text
bool ExpBool(const TzdExpValue& v);           // false for what is no boolean

// Julian day of a date value; no date (0) for EmptyDate and for values
// outside the 32-bit range.
int32_t ExpJulian(double v);
// v rounded half away from zero at `decimals` digits after the point (a
// negative count rounds to tens, hundreds, ...), taken from the shortest
// decimal text of v so that 2.675 rounds to 2.68.
double ExpRoundDecimal(double v, int decimals);
// v in fixed notation with that many decimals, rounded as above.
std::string ExpFixedText(double v, int decimals);

// Operator codes.
enum TzdExpOpCode : uint8_t {
    opEqual = 129,
    opNotEqual = 130,
    opGreater = 131,
    opLess = 132,
    opGreaterEqual = 133,
    opLessEqual = 134,
    opInString = 135,
    opPlus = 137,
    opMinus = 138,
    opTimes = 139,
    opDivide = 140,
    opPower = 141,
    opAnd = 144,
    opOr = 145,
    opNot = 146,
};

class TzdExpHandler;
class TzdExpFunction;

// A function that expressions can call.
class TzdUserDefFunction {
public:
    virtual ~TzdUserDefFunction() = default;
    virtual std::string Name() const { return {}; }
    // Computes the call's value into result and returns its type code.
    virtual uint8_t Execute(TzdExpFunction& call, TzdExpValue& result);
};

// A named value that expressions can read (table field or constant).
class TzdUserDefFieldVar {
public:
    explicit TzdUserDefFieldVar(std::string_view names);
    virtual ~TzdUserDefFieldVar() = default;
    std::string Names;   // upper case; several names separated by ';'
    int32_t Width = 0;
    uint8_t Qualifier = 0;
    int32_t RefCount = 0;
    virtual std::string FullName() const { return Names; }
    virtual std::string VarName() const;
    virtual int VarKind() const { return 16; }
    virtual uint8_t VarValue(TzdExpValue& value);
};

class TzdSDVTrue : public TzdUserDefFieldVar {
public:
    TzdSDVTrue() : TzdUserDefFieldVar("TRUE") {}
    uint8_t VarValue(TzdExpValue& value) override;
};
class TzdSDVFalse : public TzdUserDefFieldVar {
public:
    TzdSDVFalse() : TzdUserDefFieldVar("FALSE") {}
    uint8_t VarValue(TzdExpValue& value) override;
};
class TzdSDVPi : public TzdUserDefFieldVar {
public:
    TzdSDVPi() : TzdUserDefFieldVar("PI") {}
    uint8_t VarValue(TzdExpValue& value) override;
};

// Functions by upper-cased name; owns them.
class TzdFunctionReg {
public:
    TzdFunctionReg() = default;
    TzdFunctionReg(const TzdFunctionReg&) = delete;
    TzdFunctionReg& operator=(const TzdFunctionReg&) = delete;
    // False (and the function destroyed) for a duplicate or empty name.
    bool RegisterFunction(std::unique_ptr<TzdUserDefFunction> func);
    TzdUserDefFunction* Find(std::string_view name) const;  // any case
    int Count() const { return static_cast<int>(Items.size()); }
    std::string FunctionName(int i) const;
    TzdUserDefFunction* FunctionAt(int i) const;

private:
    std::vector<std::pair<std::string, std::unique_ptr<TzdUserDefFunction>>> Items;  // sorted
};

// Variables by upper-cased name; shares them by RefCount.
class TzdFieldVarReg {
public:
    TzdFieldVarReg() = default;
    TzdFieldVarReg(const TzdFieldVarReg&) = delete;
    TzdFieldVarReg& operator=(const TzdFieldVarReg&) = delete;
    ~TzdFieldVarReg();
    // Registers the variable under every ';'-separated part of FullName;
    // false when any part fails. A variable that no registry holds is
    // destroyed at once.
    bool RegisterVariable(TzdUserDefFieldVar* var);
    TzdUserDefFieldVar* Find(std::string_view name) const;  // any case
    int Count() const { return static_cast<int>(Items.size()); }
    TzdUserDefFieldVar* VariableAt(int i) const;

private:
    std::vector<std::pair<std::string, TzdUserDefFieldVar*>> Items;  // sorted
};

// The process-wide registries: every built-in function, and TRUE, FALSE, PI.
TzdFunctionReg& GlobalFunctions();
TzdFieldVarReg& GlobalVariables();

// One per open table: its record functions and field variables.
class TzdExpUserLink {
public:
    TzdExpUserLink() = default;
    virtual ~TzdExpUserLink() = default;
    TzdFunctionReg Functions;
    TzdFieldVarReg Variables;
    int32_t StrWidth = 10;  // STR's width when none is given; negative: the argument's width
    virtual TzdUserDefFunction* FindFunction(std::string_view name);
    virtual TzdUserDefFieldVar* FindVariable(std::string_view name);  // first 10 characters
    [[noreturn]] virtual void MissingFunction(std::string_view name);
    bool AddFunction(std::unique_ptr<TzdUserDefFunction> func) { return Functions.RegisterFunction(std::move(func)); }
    bool AddVariable(TzdUserDefFieldVar* var) { return Variables.RegisterVariable(var); }
};

// Node classes.
enum TzdExpNodeClass : uint8_t {
    ncGroup = 0,
    ncReducedOperator = 2,
    ncOperator = 3,
    ncFunction = 4,
    ncVariable = 5,
    ncTextLit = 6,
    ncNumLit = 7,
    ncDateLit = 8,
    ncBlnLit = 9,
};

class TzdExpBaseObject {
public:
    virtual ~TzdExpBaseObject() = default;
    uint8_t NodeClass = 0;
    uint8_t ValueType = 0;
    uint8_t Flag = 0;
    int32_t Width = 0;
    int32_t Decimals = 0;
    std::unique_ptr<TzdExpBaseObject> Left;
    std::unique_ptr<TzdExpBaseObject> Right;
    int32_t Depth = 1;  // height of the subtree, bounded at compile time

    virtual std::string NodeText() const { return {}; }
    virtual int NodeKind() const { return -1; }
    virtual std::string TextForm() const;
    virtual std::string CollectNames(int kind) const;
    virtual uint8_t EvaluateNode(TzdExpValue& value);
};

class TzdExpContainer : public TzdExpBaseObject {
public:
    TzdExpContainer() { NodeClass = ncGroup; }
    std::string TextForm() const override;
    std::string CollectNames(int kind) const override;
    uint8_t EvaluateNode(TzdExpValue& value) override;
};

class TzdExpFunction : public TzdExpBaseObject {
public:
    TzdExpFunction() { NodeClass = ncFunction; }
    TzdUserDefFunction* Func = nullptr;                  // not owned
    std::vector<std::unique_ptr<TzdExpBaseObject>> Args;
    TzdExpHandler* Owner = nullptr;                      // the handler that compiled the call
    std::string NodeText() const override { return Func ? Func->Name() : std::string(); }
    std::string TextForm() const override;
    std::string CollectNames(int kind) const override;
    uint8_t EvaluateNode(TzdExpValue& value) override;
};

class TzdExpFieldvar : public TzdExpBaseObject {
public:
    TzdExpFieldvar() { NodeClass = ncVariable; }
    TzdUserDefFieldVar* Variable = nullptr;  // not owned
    std::string NodeText() const override { return Variable->VarName(); }
    int NodeKind() const override { return Variable->VarKind(); }
    uint8_t EvaluateNode(TzdExpValue& value) override;
};

class TzdExpOperator : public TzdExpBaseObject {
public:
    TzdExpOperator() { NodeClass = ncOperator; }
    uint8_t OpCode = 0;
    uint8_t Precedence = 0;
    bool CaseInsensitive = false;
    bool PartialCompare = true;
    char ManyChar = '*';
    char OneChar = '?';
    std::string NodeText() const override;
    std::string TextForm() const override;
    uint8_t EvaluateNode(TzdExpValue& value) override;
    int CompareOperands(const TzdExpValue& left, const TzdExpValue& right) const;
};

class TzdExpTextLit : public TzdExpBaseObject {
public:
    TzdExpTextLit() { NodeClass = ncTextLit; }
    std::string Value;
    std::string NodeText() const override;
    uint8_t EvaluateNode(TzdExpValue& value) override;
};

class TzdExpNumLit : public TzdExpBaseObject {
public:
    TzdExpNumLit() { NodeClass = ncNumLit; }
    double Value = 0;
    std::string NodeText() const override { return ExpFixedText(Value, Decimals); }
    uint8_t EvaluateNode(TzdExpValue& value) override;
};

class TzdExpDateLit : public TzdExpBaseObject {
public:
    TzdExpDateLit() { NodeClass = ncDateLit; }
    double Value = 0;
    std::string NodeText() const override;
    uint8_t EvaluateNode(TzdExpValue& value) override;
};

class TzdExpBlnLit : public TzdExpBaseObject {
public:
    TzdExpBlnLit() { NodeClass = ncBlnLit; }
    bool Value = false;
    std::string NodeText() const override { return Value ? ".T." : ".F."; }
    uint8_t EvaluateNode(TzdExpValue& value) override;
};

// Argument i of a call evaluated into value; raises "%s needed for Argument
// %d of %s" when its type does not fit the expected one. A missing argument
// has the type Empty.
uint8_t GetArgument(TzdExpFunction& call, int i, TzdExpValue& value, uint8_t expected);
int32_t ArgWidth(const TzdExpFunction& call, int i);

// A compiled expression.
class TzdExpHandler {
public:
    // Compiles the text (compile errors raise from here). A given alias is
    // removed where it qualifies a name ("LOG.CALL", "LOG->CALL").
    TzdExpHandler(TzdExpUserLink* link, std::string_view expression, std::string_view alias = {},
                  bool sqlStyle = false);
    virtual ~TzdExpHandler() = default;
    TzdExpHandler(const TzdExpHandler&) = delete;
    TzdExpHandler& operator=(const TzdExpHandler&) = delete;

    TzdExpUserLink* Link;
    uint8_t ResultType = etUnknown;
    int32_t MaxWidth = 0;
    int32_t MaxDecimals = 0;
    std::unique_ptr<TzdExpBaseObject> Root;
    int32_t OperandCount = 0;
    bool CaseInsensitive = false;
    bool PartialCompare = true;
    char ManyChar = '*';
    char OneChar = '?';

    virtual std::string ExpressionText() const;
    // Evaluates into value; without a tree ResultType becomes 0 and value
    // is left alone.
    virtual void Evaluate(TzdExpValue& value);
    // Evaluates into a key buffer by the result's type.
    virtual void EvaluateTo(TzdVariant& value);
    void SetExpression(std::string_view expression);
    std::string FieldList(int kind) const;

    // Nesting of groups and calls, and the height of the tree, are bounded
    // so that no text can exhaust the stack.
    static constexpr int MaxNesting = 64;
    static constexpr int MaxTreeDepth = 512;

private:
    struct Token;
    std::string Alias;
    std::vector<Token> Tokenize(std::string_view text);
    std::unique_ptr<TzdExpBaseObject> Compile(std::string_view text, int nesting);
    void Reset();
};

}  // namespace zent::dbf
