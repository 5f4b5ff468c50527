/*
 * Compiles expression text into a tree of nodes and evaluates that tree as often as needed.
 * SetExpression strips the alias and calls Compile, which has Tokenize cut one nesting level into
 * tokens and then builds operators by precedence; parenthesised groups and arguments are kept as
 * text and compiled by recursion. Names are resolved during compilation against the global
 * registries and then the user link, so the nodes hold pointers into those registries and depend
 * on them staying alive. Evaluation walks the tree through EvaluateNode, where a node stores its
 * value and returns its type code. Functions receive their own node and fetch arguments through
 * GetArgument.
 */
#include "zdExpHandler.h"

#include "zdExpFunctions.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <cmath>
#include <limits>

namespace zent::dbf {

namespace {

[[noreturn]] void Fail(std::string_view fmt, std::initializer_list<std::string> args = {}) {
    throw EZedirizExpression(zdFormat(fmt, args));
}

// The cast keeps bytes from 128 up from counting as negative and so as control characters.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return IsLetter(c) || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

// Returns a view into the caller's storage, which has to outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
    return s;
}

// Removes blanks alone, unlike Trim; tabs and other control characters remain part of the value.
std::string TrimRightBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The word must be given in upper case, since only the characters of s are converted. For this
// reason the constructor stores the alias in upper case.
bool StartsNoCase(std::string_view s, size_t pos, std::string_view word) {
    if (pos + word.size() > s.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = s[pos + i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != word[i]) return false;
    }
    return true;
}

// The character that closes a text or date literal opened by c, or 0.
char LiteralCloser(char c) {
    if (c == '"' || c == '\'') return c;
    if (c == '[') return ']';
    if (c == '{') return '}';
    return 0;
}

// Position of the ')' that closes the '(' before `from`: parentheses are
// counted outside text literals ("", '', []) and date literals ({}).
size_t FindCloser(std::string_view s, size_t from) {
    // The opening parenthesis is already behind `from`, so a closing one met at depth 0 is the
    // answer. For "(A+(B))" from 1, the inner pair raises and lowers the depth and 6 is returned.
    int depth = 0;
    for (size_t i = from; i < s.size(); ++i) {
        char c = s[i];
        const char close = LiteralCloser(c);
        if (close) {
            size_t j = s.find(close, i + 1);
            if (j == std::string_view::npos) return std::string_view::npos;
            // Continues after the closing mark, so parentheses and commas inside a literal are not
            // seen.
            i = j;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0) return i;
            --depth;
        }
    }
    return std::string_view::npos;
}

// Splits a call's argument text at its top-level commas.
std::vector<std::string_view> SplitArguments(std::string_view s) {
    // Yields at least one piece, which is empty for an empty argument text; Compile skips empty
    // pieces. The pieces are views into s.
    std::vector<std::string_view> out;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        const char close = LiteralCloser(c);
        if (close) {
            size_t j = s.find(close, i + 1);
            // The argument text was cut out by FindCloser under the same literal rules, so a
            // literal opened in it is also closed in it.
            if (j == std::string_view::npos) break;
            i = j;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            // Commas inside inner parentheses belong to a nested call: "A,F(B,C)" gives "A" and
            // "F(B,C)".
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(s.substr(start));
    return out;
}

struct OpInfo {
    std::string_view text;
    uint8_t code;
};
// Tokenize compares a whole run of symbol characters with these texts, so the order of the entries
// does not matter and ">=" cannot be taken for ">". Synonyms share a code, which is why the
// spelling is lost in the canonical text.
constexpr OpInfo kSymbolOps[] = {
    {"=", opEqual},          {"==", opEqual},     {"#", opNotEqual},     {"<>", opNotEqual},
    {"!=", opNotEqual},      {">", opGreater},    {"<", opLess},         {">=", opGreaterEqual},
    {"=>", opGreaterEqual},  {"<=", opLessEqual}, {"=<", opLessEqual},   {"$", opInString},
    {"+", opPlus},           {"-", opMinus},      {"*", opTimes},        {"/", opDivide},
    {"^", opPower},          {"**", opPower},
};
// Written in upper case because the word from the expression is converted before the comparison.
// NOT is absent, as it stands before an operand and is recognised there.
constexpr OpInfo kWordOps[] = {
    {"AND", opAnd}, {"OR", opOr}, {"EQ", opEqual}, {"NE", opNotEqual},
    {"GE", opGreaterEqual}, {"LE", opLessEqual}, {"LT", opLess}, {"GT", opGreater},
};

// Smaller numbers bind tighter: power, then times and divide, plus and minus, comparisons, NOT,
// AND, and last OR. Compile depends on 8 being the largest value and on subtracting 1 to reach the
// next tighter level.
uint8_t PrecedenceOf(uint8_t code) {
    switch (code) {
        case opPlus: case opMinus: return 4;
        case opTimes: case opDivide: return 3;
        case opPower: return 2;
        case opAnd: return 7;
        case opOr: return 8;
        case opNot: return 6;
        default: return 5;
    }
}

// Depends on the codes from opEqual to opInString being consecutive.
bool IsComparison(uint8_t code) { return code >= opEqual && code <= opInString; }

// Keeps texts within what a key or a filter can sensibly hold.
constexpr size_t kMaxText = 1u << 20;
// Meant to be called with the sum of the sizes before the texts are joined.
void CheckTextLength(size_t n, std::string_view what) {
    if (n > kMaxText) Fail("Result of %s is too long", {std::string(what)});
}

// Reports a result that left the finite range although both operands were in it. An infinity or
// NaN that came in with an operand passes through. A negative base with a fractional exponent
// gives NaN and the first exception; 10 to the power 400 gives the second.
double CheckedArith(double l, double r, double res) {
    if (std::isfinite(l) && std::isfinite(r) && !std::isfinite(res)) {
        if (std::isnan(res)) throw std::domain_error("Invalid floating point operation");
        throw std::overflow_error("Floating point overflow");
    }
    return res;
}

}  // namespace

// ---------------------------------------------------------------- values

std::string ExpTypeName(int code) {
    // Indexed by the type code, so the order must follow the codes.
    static const char* const names[] = {"Unknown", "Empty", "Any",     "Text",   "Number", "Integer",
                                        "Date",    "DateTime", "Boolean", "Memo", "Pointer"};
    return code >= 0 && code <= 10 ? names[code] : "Invalid Value";
}

// Reads without converting: text, booleans and null give 0, so callers that care check the type
// code first.
double ExpNumber(const TzdExpValue& v) {
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    return 0;
}
std::string ExpText(const TzdExpValue& v) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    return {};
}
// A number is not taken as a truth value; whatever is not a bool gives false.
bool ExpBool(const TzdExpValue& v) {
    if (auto b = std::get_if<bool>(&v)) return *b;
    return false;
}

int32_t ExpJulian(double v) {
    // The negated test catches NaN together with zero and negative values. The upper bound is
    // 2^31, from which the cast to int32_t would be undefined. The cast drops the fraction of a
    // day.
    if (!(v > 0) || v >= 2147483648.0) return 0;
    return static_cast<int32_t>(v);
}

namespace {
// Digits of |v| without point, and the count of integer digits.
bool DecimalDigits(double v, std::string& digits, int& intDigits) {
    // Infinities and NaN have no digits, and callers must handle the false themselves.
    if (!std::isfinite(v)) return false;
    char buf[400];
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // so 2.675 yields "2675" with one integer digit and not the 2.67499... of its binary value.
    // Fixed notation needs about 310 bytes for the largest double, which the buffer holds.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
    if (res.ec != std::errc()) return false;
    std::string_view s(buf, res.ptr - buf);
    size_t dot = s.find('.');
    std::string_view ip = s.substr(0, dot);
    std::string_view fp = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    digits.assign(ip);
    digits.append(fp);
    intDigits = static_cast<int>(ip.size());
    return true;
}

// Rounds digits (half away from zero) keeping `keep` of them; may add a
// leading digit, which raises intDigits.
void RoundDigits(std::string& digits, int& intDigits, int keep) {
    // The rounding place lies left of the first digit by more than one position, so nothing of the
    // number remains.
    if (keep < 0) {
        digits.assign(1, '0');
        intDigits = 1;
        return;
    }
    // Fewer digits exist than are to be kept; callers add the zeros they need.
    if (keep >= static_cast<int>(digits.size())) return;
    // One digit decides, and 5 rounds up in magnitude. This has to be read before the resize cuts
    // it off.
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        int i = keep - 1;
        // Carries through nines. 9.99 to one decimal has digits "999" and keeps 2: both nines turn
        // to 0, a 1 goes in front, and "100" with two integer digits reads 10.0.
        for (; i >= 0; --i) {
            if (digits[i] == '9') digits[i] = '0';
            else { ++digits[i]; break; }
        }
        // Also reached with nothing kept: 70 rounded to hundreds keeps 0 digits, the 7 rounds up,
        // and the inserted 1 with three integer digits stands for 100.
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++intDigits;
        }
    }
}
}  // namespace

// Rounds the decimal form of the number and reads the result back, so that 2.675 to two decimals
// gives 2.68. Negative decimals round to tens, hundreds and so on. Zero, infinities and NaN come
// back unchanged.
double ExpRoundDecimal(double v, int decimals) {
    std::string digits;
    int intDigits = 0;
    if (v == 0 || !DecimalDigits(v, digits, intDigits)) return v;
    decimals = std::clamp(decimals, -400, 400);
    RoundDigits(digits, intDigits, intDigits + decimals);
    std::string text = digits.substr(0, std::min<size_t>(intDigits, digits.size()));
    if (text.empty()) text = "0";
    // Puts back zeros for integer digits that were rounded off: 1234.5 with -2 decimals keeps
    // "12", which becomes "1200".
    for (int i = static_cast<int>(digits.size()); i < intDigits; ++i) text += '0';
    if (static_cast<int>(digits.size()) > intDigits) text += "." + digits.substr(intDigits);
    double r = 0;
    std::from_chars(text.data(), text.data() + text.size(), r);
    return v < 0 ? -r : r;
}

std::string ExpFixedText(double v, int decimals) {
    // Negative counts act as 0 and counts above 60 as 60, which bounds the text length.
    decimals = std::clamp(decimals, 0, 60);
    std::string digits;
    int intDigits = 0;
    if (!DecimalDigits(v, digits, intDigits)) return std::isnan(v) ? "NAN" : (v < 0 ? "-INF" : "INF");
    RoundDigits(digits, intDigits, intDigits + decimals);
    while (static_cast<int>(digits.size()) < intDigits + decimals) digits += '0';
    std::string ip = digits.substr(0, intDigits);
    // Strips leading zeros but leaves the last digit, so a number below 1 keeps its 0 before the
    // point.
    ip.erase(0, std::min(ip.find_first_not_of('0'), ip.size() ? ip.size() - 1 : 0));
    if (ip.empty()) ip = "0";
    std::string out = ip;
    if (decimals > 0) out += "." + digits.substr(intDigits, decimals);
    // A value that rounds to zero loses its sign: -0.004 with two decimals gives "0.00", not
    // "-0.00".
    bool zero = out.find_first_not_of("0.") == std::string::npos;
    if (std::signbit(v) && !zero) out.insert(out.begin(), '-');
    return out;
}

// ---------------------------------------------------------------- functions and variables

uint8_t TzdUserDefFunction::Execute(TzdExpFunction&, TzdExpValue& result) {
    // The default for a function without an Execute of its own: a null value of type Empty.
    result = std::monostate{};
    return etEmpty;
}

// Takes one name or several separated by semicolons. Upper-casing here lets the names match the
// keys of the registry.
TzdUserDefFieldVar::TzdUserDefFieldVar(std::string_view names) : Names(UpperStr(names)) {}

// The first name is the main one. Without a semicolon, find returns npos and substr yields the
// whole text.
std::string TzdUserDefFieldVar::VarName() const { return Names.substr(0, Names.find(';')); }

uint8_t TzdUserDefFieldVar::VarValue(TzdExpValue& value) {
    value = std::monostate{};
    return etEmpty;
}
uint8_t TzdSDVTrue::VarValue(TzdExpValue& value) {
    value = true;
    return etBoolean;
}
uint8_t TzdSDVFalse::VarValue(TzdExpValue& value) {
    value = false;
    return etBoolean;
}
uint8_t TzdSDVPi::VarValue(TzdExpValue& value) {
    value = 3.1415926535897932385;
    return etNumber;
}

// Takes ownership in either case: a function that is refused is destroyed with the unique_ptr.
// False means a null pointer, an empty name or a name already taken, so the first registration
// wins.
bool TzdFunctionReg::RegisterFunction(std::unique_ptr<TzdUserDefFunction> func) {
    if (!func) return false;
    std::string key = UpperStr(func->Name());
    if (key.empty()) return false;
    // The position found serves both the duplicate test and the insertion, which keeps Items
    // sorted as Find requires.
    auto it = std::lower_bound(Items.begin(), Items.end(), key,
                               [](const auto& e, const std::string& k) { return e.first < k; });
    if (it != Items.end() && it->first == key) return false;
    Items.emplace(it, std::move(key), std::move(func));
    return true;
}

// The letter case of the name does not matter. The pointer still belongs to the registry, and null
// means that the name is unknown.
TzdUserDefFunction* TzdFunctionReg::Find(std::string_view name) const {
    std::string key = UpperStr(name);
    auto it = std::lower_bound(Items.begin(), Items.end(), key,
                               [](const auto& e, const std::string& k) { return e.first < k; });
    return it != Items.end() && it->first == key ? it->second.get() : nullptr;
}

std::string TzdFunctionReg::FunctionName(int i) const {
    return i >= 0 && i < Count() ? Items[i].first : std::string();
}
TzdUserDefFunction* TzdFunctionReg::FunctionAt(int i) const {
    return i >= 0 && i < Count() ? Items[i].second.get() : nullptr;
}

TzdFieldVarReg::~TzdFieldVarReg() {
    // A variable has one entry, and one count, for each of its names. Dropping one count per entry
    // deletes it with the last entry, and not once per name.
    for (auto& e : Items)
        if (--e.second->RefCount < 1) delete e.second;
}

// Enters the variable under each name of its list. The result is false if one of the names is
// empty or taken, yet the others stay registered: with "A;B" and B taken, A is found afterwards.
bool TzdFieldVarReg::RegisterVariable(TzdUserDefFieldVar* var) {
    if (!var) return false;
    bool ok = true;
    std::string full = UpperStr(var->FullName());
    size_t start = 0;
    while (true) {
        size_t semi = full.find(';', start);
        std::string key = full.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        auto it = std::lower_bound(Items.begin(), Items.end(), key,
                                   [](const auto& e, const std::string& k) { return e.first < k; });
        if (key.empty() || (it != Items.end() && it->first == key)) {
            ok = false;
        } else {
            Items.emplace(it, key, var);
            ++var->RefCount;
        }
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    // Nobody holds a variable for which no name was accepted, so it is deleted here. A caller must
    // not go on using the pointer after a false result unless it keeps a count of its own.
    if (var->RefCount < 1) delete var;
    return ok;
}

TzdUserDefFieldVar* TzdFieldVarReg::Find(std::string_view name) const {
    std::string key = UpperStr(name);
    auto it = std::lower_bound(Items.begin(), Items.end(), key,
                               [](const auto& e, const std::string& k) { return e.first < k; });
    return it != Items.end() && it->first == key ? it->second : nullptr;
}

// The index counts names, so a variable with several names is returned for several indexes.
TzdUserDefFieldVar* TzdFieldVarReg::VariableAt(int i) const {
    return i >= 0 && i < Count() ? Items[i].second : nullptr;
}

TzdFunctionReg& GlobalFunctions() {
    // The registry is allocated once and not destroyed, so the function pointers held by compiled
    // expressions remain valid while static objects are torn down at exit. C++ runs this
    // initialisation once even with several threads.
    static TzdFunctionReg* reg = [] {
        auto* r = new TzdFunctionReg;
        RegisterBuiltinFunctions(*r);
        return r;
    }();
    return *reg;
}

TzdFieldVarReg& GlobalVariables() {
    static TzdFieldVarReg* reg = [] {
        auto* r = new TzdFieldVarReg;
        // The registry takes over these objects through their reference counts.
        r->RegisterVariable(new TzdSDVTrue);
        r->RegisterVariable(new TzdSDVFalse);
        r->RegisterVariable(new TzdSDVPi);
        return r;
    }();
    return *reg;
}

TzdUserDefFunction* TzdExpUserLink::FindFunction(std::string_view name) { return Functions.Find(name); }

TzdUserDefFieldVar* TzdExpUserLink::FindVariable(std::string_view name) {
    // Looks up the first ten characters, the length limit of dBase field names, so a longer
    // spelling finds the same field.
    return Variables.Find(name.substr(0, 10));
}

// Ends by throwing. Compile raises the same error itself afterwards, for a call without a link.
void TzdExpUserLink::MissingFunction(std::string_view name) {
    Fail("There is no function for %s", {std::string(name)});
}

// ---------------------------------------------------------------- nodes

std::string TzdExpBaseObject::TextForm() const {
    // Left side, own text, right side: the written order of an infix expression.
    return (Left ? Left->TextForm() : std::string()) + NodeText() + (Right ? Right->TextForm() : std::string());
}

// Walks in written order and puts a semicolon after each name. Repeats are kept, so a field used
// twice is listed twice.
std::string TzdExpBaseObject::CollectNames(int kind) const {
    std::string s = Left ? Left->CollectNames(kind) : std::string();
    if (NodeKind() == kind) s += NodeText() + ";";
    if (Right) s += Right->CollectNames(kind);
    return s;
}

uint8_t TzdExpBaseObject::EvaluateNode(TzdExpValue& value) {
    // Node types that carry a value override this; the base reports null with type Unknown.
    value = std::monostate{};
    return etUnknown;
}

std::string TzdExpContainer::TextForm() const {
    // Parentheses are a node of their own, so the canonical text keeps the grouping without
    // looking at precedence.
    return "(" + (Right ? Right->TextForm() : std::string()) + ")";
}
std::string TzdExpContainer::CollectNames(int kind) const {
    return Right ? Right->CollectNames(kind) : std::string();
}
uint8_t TzdExpContainer::EvaluateNode(TzdExpValue& value) {
    // Empty parentheses compile to a container without a child and give an Empty value.
    if (!Right) {
        value = std::monostate{};
        return ValueType = etEmpty;
    }
    // ValueType keeps the type of the latest evaluation.
    return ValueType = Right->EvaluateNode(value);
}

std::string TzdExpFunction::TextForm() const {
    std::string s = NodeText() + "(";
    for (size_t i = 0; i < Args.size(); ++i) {
        if (i) s += ",";
        s += Args[i]->TextForm();
    }
    return s + ")";
}
std::string TzdExpFunction::CollectNames(int kind) const {
    std::string s;
    // Collects from the arguments and leaves out the function's own name.
    for (const auto& a : Args) s += a->CollectNames(kind);
    return s;
}
uint8_t TzdExpFunction::EvaluateNode(TzdExpValue& value) {
    // Passes the node itself and not evaluated arguments, so the function decides which ones are
    // worked out. Func is set, because Compile throws when it finds no function.
    return ValueType = Func->Execute(*this, value);
}

uint8_t TzdExpFieldvar::EvaluateNode(TzdExpValue& value) {
    // Asks the variable anew at each evaluation, so one compiled tree can serve many records.
    return ValueType = Variable->VarValue(value);
}

std::string TzdExpTextLit::NodeText() const {
    // Double quotes unless the text holds one; there are no escapes.
    if (Value.find('"') == std::string::npos) return "\"" + Value + "\"";
    if (Value.find('\'') == std::string::npos) return "'" + Value + "'";
    // Text with both kinds of quotes can come from a bracketed literal alone, which ends at its
    // first "]", so it holds none itself.
    return "[" + Value + "]";
}
uint8_t TzdExpTextLit::EvaluateNode(TzdExpValue& value) {
    value = Value;
    return ValueType = etText;
}
uint8_t TzdExpNumLit::EvaluateNode(TzdExpValue& value) {
    value = Value;
    return ValueType = etNumber;
}
std::string TzdExpDateLit::NodeText() const { return "{" + DBFDate().JulianToText(ExpJulian(Value)) + "}"; }
uint8_t TzdExpDateLit::EvaluateNode(TzdExpValue& value) {
    value = Value;
    return ValueType = etDate;
}
uint8_t TzdExpBlnLit::EvaluateNode(TzdExpValue& value) {
    value = Value;
    return ValueType = etBoolean;
}

std::string TzdExpOperator::NodeText() const {
    switch (OpCode) {
        case opEqual: return "=";
        // Each code has one canonical sign, so "<>" and "!=" both come back as "#".
        case opNotEqual: return "#";
        case opGreater: return ">";
        case opLess: return "<";
        case opGreaterEqual: return ">=";
        case opLessEqual: return "<=";
        case opInString: return "in string";
        case opPlus: return "+";
        case opMinus: return "-";
        case opTimes: return "*";
        case opDivide: return "/";
        case opPower: return "^";
        case opAnd: return ".AND.";
        case opOr: return ".OR.";
        case opNot: return ".NOT.";
        default: return {};
    }
}

std::string TzdExpOperator::TextForm() const {
    // "$" is named "in string" in messages but written as "$", so that the
    // canonical text compiles again.
    std::string op = OpCode == opInString ? std::string("$") : NodeText();
    // A left text "A=1" before .AND. gives "A=1 .AND.", as the number scanner takes digits and
    // periods together and would read "1." otherwise. NOT has no left side and starts with the
    // operator.
    std::string left = Left ? Left->TextForm() : std::string();
    // A number before a dotted word would take the period as its own.
    if (op.front() == '.' && !left.empty() && IsDigit(left.back())) left += ' ';
    return left + op + (Right ? Right->TextForm() : std::string());
}

// Three-way comparison of texts as the expression language sees them: trailing blanks do not
// count, case may be ignored, and the right side may be a pattern. 0 means equal or matching.
int TzdExpOperator::CompareOperands(const TzdExpValue& left, const TzdExpValue& right) const {
    std::string l = ExpText(left), r = ExpText(right);
    // Empty texts are settled before trimming and before patterns; an empty text sorts before a
    // non-empty one, and two empty ones are equal.
    if (l.empty() && !r.empty()) return -1;
    if (r.empty() && !l.empty()) return 1;
    if (l.empty() && r.empty()) return 0;
    // Lets a padded field value "AB" with blanks behind it equal the literal "AB".
    l = TrimRightBlanks(std::move(l));
    r = TrimRightBlanks(std::move(r));
    if (CaseInsensitive) {
        l = UpperStr(l);
        r = UpperStr(r);
    }
    // The right side is a pattern only if it begins or ends with ManyChar; "A*B" is compared as
    // plain text. The trim above may have emptied r, so its size is tested before front and back.
    if (PartialCompare && !r.empty() && (r.front() == ManyChar || r.back() == ManyChar)) {
        // MatchWildcard is given "*" and "?", so other wildcard characters are translated first:
        // in SQL style "SM%" becomes "SM*".
        if (ManyChar != '*' || OneChar != '?') {
            for (char& c : r) {
                if (c == ManyChar) c = '*';
                else if (c == OneChar) c = '?';
            }
        }
        // A pattern has no order, so a mismatch counts as less. This suits equality and inequality
        // tests.
        return MatchWildcard(r, l) != 0 ? 0 : -1;
    }
    return CompareStrCase(l, r);
}

uint8_t TzdExpOperator::EvaluateNode(TzdExpValue& value) {
    // NOT is the one operator without a left side. An operator at the end of a text can compile
    // without its right side, and this is where that shows.
    if (!Right || (!Left && OpCode != opNot)) Fail("Target value missing for %s operation", {NodeText()});
    TzdExpValue r, l;
    // Both sides are evaluated before the operator is looked at, the right one first. AND and OR
    // therefore do not skip their second operand; IIF is the means to avoid evaluating something.
    const uint8_t rt = Right->EvaluateNode(r);
    // NOT borrows the right type so that the match test below lets it pass.
    const uint8_t lt = Left ? Left->EvaluateNode(l) : rt;
    if (lt != rt && !(IsNumericType(lt) && IsNumericType(rt))) Fail("The two sides of an operation do not match");
    // For arithmetic the result keeps the type of the right operand; comparisons and logical
    // operators change it at the end.
    ValueType = rt;
    // Turns the sign of a three-way comparison into the answer. The default stands for
    // opLessEqual, so callers must let in nothing but the six comparison codes.
    auto compareResult = [&](int c) {
        switch (OpCode) {
            case opEqual: return c == 0;
            case opNotEqual: return c != 0;
            case opGreater: return c > 0;
            case opLess: return c < 0;
            case opGreaterEqual: return c >= 0;
            default: return c <= 0;
        }
    };
    if (rt == etBoolean) {
        // Booleans know equality and the logical operators; order comparisons and arithmetic are
        // refused.
        const bool a = ExpBool(l), b = ExpBool(r);
        switch (OpCode) {
            case opEqual: value = a == b; break;
            case opNotEqual: value = a != b; break;
            case opAnd: value = a && b; break;
            case opOr: value = a || b; break;
            case opNot: value = !b; break;
            case opPlus: case opMinus: case opTimes: case opDivide: case opPower:
                Fail("A %s value is required but invalid", {"number"});
            default: Fail("A %s value is required but invalid", {"assigned"});
        }
    } else if (IsNumericType(rt)) {
        const double a = ExpNumber(l), b = ExpNumber(r);
        if (OpCode >= opEqual && OpCode <= opLessEqual) {
            const double d = a - b;
            value = compareResult(d > 0 ? 1 : d < 0 ? -1 : d == 0 ? 0 : 2);
            // An undefined difference came through as 2 and would look greater. This line
            // overrides it, so that NaN is unequal to everything and neither less nor greater.
            if (std::isnan(d)) value = OpCode == opNotEqual;
        } else {
            switch (OpCode) {
                case opPlus: value = CheckedArith(a, b, a + b); break;
                case opMinus: value = CheckedArith(a, b, a - b); break;
                case opTimes: value = CheckedArith(a, b, a * b); break;
                case opDivide:
                    // Tested by hand because floating point division by zero gives an infinity or
                    // NaN and does not throw.
                    if (b == 0) throw std::domain_error("Division by zero");
                    value = CheckedArith(a, b, a / b);
                    break;
                case opPower: value = CheckedArith(a, b, std::pow(a, b)); break;
                default: Fail("A %s value is required but invalid", {"assigned"});
            }
        }
    } else if (rt == etText || rt == etMemo) {
        if (OpCode >= opEqual && OpCode <= opLessEqual) {
            value = compareResult(CompareOperands(l, r));
        } else {
            std::string a = ExpText(l), b = ExpText(r);
            switch (OpCode) {
                // The left text is sought in the right one, with case and blanks counting; empty
                // text is found in every text.
                case opInString: value = b.find(a) != std::string::npos; break;
                case opPlus:
                    CheckTextLength(a.size() + b.size(), "+");
                    value = a + b;
                    break;
                case opMinus: {
                    CheckTextLength(a.size() + b.size(), "-");
                    const size_t total = a.size() + b.size();
                    // Moves the trailing blanks of the left text to the end: "AB" plus two blanks,
                    // minus "CD", gives "ABCD" plus two blanks. The length stays the sum of both,
                    // as with "+".
                    std::string s = TrimRightBlanks(a) + b;
                    s.resize(total, ' ');
                    value = std::move(s);
                    break;
                }
                default: Fail("A %s value is required but invalid", {"assigned"});
            }
        }
    } else if (rt == etEmpty && OpCode >= opEqual && OpCode <= opLessEqual) {
        // Two absent values are equal.
        value = compareResult(CompareOperands(l, r));
    } else {
        Fail("A %s value is required but invalid", {"assigned"});
    }
    // These operators yield a Boolean whatever type their operands have.
    if (IsComparison(OpCode) || OpCode == opAnd || OpCode == opOr || OpCode == opNot) ValueType = etBoolean;
    return ValueType;
}

// ---------------------------------------------------------------- calls

uint8_t GetArgument(TzdExpFunction& call, int i, TzdExpValue& value, uint8_t expected) {
    // Evaluates the argument at the moment of the call, and again at a further call. An index
    // without an argument gives null and type Empty, which passes for etAny and fails for a
    // definite type such as etNumber.
    uint8_t actual = etEmpty;
    if (i >= 0 && i < static_cast<int>(call.Args.size())) actual = call.Args[i]->EvaluateNode(value);
    else value = std::monostate{};
    // Type code 11 is replaced by the type asked for, so such a value passes the check below.
    if (actual == 11) actual = expected;
    // Number and Integer may stand in for each other; other types have to match exactly. The
    // message counts arguments from 1, the index from 0.
    if (expected != etAny && actual != expected && !(IsNumericType(actual) && IsNumericType(expected)))
        Fail("%s needed for Argument %d of %s",
             {ExpTypeName(expected), std::to_string(i + 1), call.Func ? call.Func->Name() : std::string()});
    return actual;
}

int32_t ArgWidth(const TzdExpFunction& call, int i) {
    // The width was fixed at compile time, so this does not evaluate the argument. Without such an
    // argument it is 10.
    return i >= 0 && i < static_cast<int>(call.Args.size()) ? call.Args[i]->Width : 10;
}

// ---------------------------------------------------------------- handler

struct TzdExpHandler::Token {
    // Groups and function calls stay single tokens with their inner text unparsed; Compile runs
    // over that text later.
    enum Kind { Operator, Not, Group, Logical, Function, Variable, Text, Date, Number } kind;
    std::string text;                      // name, literal text, group or argument text
    uint8_t code = 0;                      // operator code
    // Set for Variable tokens and owned by its registry, not by the token.
    TzdUserDefFieldVar* var = nullptr;
    bool logical = false;
};

TzdExpHandler::TzdExpHandler(TzdExpUserLink* link, std::string_view expression, std::string_view alias,
                             bool sqlStyle)
    : Link(link), Alias(UpperStr(alias)) {
    // SQL style changes nothing but the two wildcard characters.
    if (sqlStyle) {
        ManyChar = '%';
        OneChar = '_';
    }
    // Has to come last: Compile copies the wildcard characters into each operator node, so a
    // setting changed later affects no tree that already exists.
    SetExpression(expression);
}

void TzdExpHandler::Reset() {
    Root.reset();
    MaxWidth = MaxDecimals = OperandCount = 0;
    ResultType = etUnknown;
}

// Replaces the current expression. Blank text leaves no tree and is not an error; the evaluation
// methods handle that case. When compilation throws, the former expression is gone as well.
void TzdExpHandler::SetExpression(std::string_view expression) {
    Reset();
    std::string text(expression);
    if (!Alias.empty()) {
        // Remove the alias where it qualifies a name: at the start of a
        // name, outside literals.
        std::string out;
        // The index is advanced by hand, since a pass may skip a literal or an alias as a whole.
        for (size_t i = 0; i < text.size();) {
            char c = text[i];
            char close = c == '"' || c == '\'' ? c : c == '[' ? ']' : c == '{' ? '}' : 0;
            if (close) {
                size_t j = text.find(close, i + 1);
                // A literal that is not closed is copied to the end, and Tokenize then reports it.
                j = j == std::string::npos ? text.size() : j + 1;
                out.append(text, i, j - i);
                i = j;
                continue;
            }
            // The preceding character must not belong to a name, so the alias CUST is not cut out
            // of MYCUST.
            const bool nameStart = IsNameStart(c) && (i == 0 || !IsNameChar(text[i - 1]));
            if (nameStart && StartsNoCase(text, i, Alias)) {
                size_t k = i + Alias.size();
                // "CUST->NAME" becomes "NAME". StartsNoCase has made sure that k does not pass the
                // end of the text, which compare would answer with an exception.
                if (text.compare(k, 2, "->") == 0) { i = k + 2; continue; }
                // A period counts as a qualifier only when a name can start right after it.
                if (k < text.size() && text[k] == '.' && k + 1 < text.size() && IsNameStart(text[k + 1])) {
                    i = k + 1;
                    continue;
                }
            }
            out += c;
            ++i;
        }
        text = std::move(out);
    }
    std::string_view t = Trim(text);
    if (t.empty()) return;
    try {
        Root = Compile(t, 0);
    } catch (...) {
        // Compile adds to the counters as it goes, so a failure midway must clear them again.
        Reset();
        throw;
    }
}

// Cuts one nesting level into tokens in a single pass from left to right. The flag operand says
// what has to come next, and that decides the meaning of signs such as "-" and ".": in "A--1" the
// first minus is the operator and the second belongs to the number.
std::vector<TzdExpHandler::Token> TzdExpHandler::Tokenize(std::string_view text) {
    std::vector<Token> out;
    const std::string whole(text);
    auto syntaxError = [&]() { Fail("Syntax Error in expression \"%s\"", {whole}); };
    size_t p = 0;
    const size_t n = text.size();
    bool operand = true;
    while (true) {
        while (p < n && IsBlankOrControl(text[p])) ++p;
        if (p >= n) break;
        const char c = text[p];
        if (operand) {
            // NOT is a prefix operator wherever an operand may start.
            if (c == '!') {
                out.push_back({Token::Not, {}, opNot});
                ++p;
                // NOT is followed by an operand, so the flag stays set; this continue skips the
                // line that clears it.
                continue;
            }
            if (StartsNoCase(text, p, ".NOT.")) {
                out.push_back({Token::Not, {}, opNot});
                p += 5;
                continue;
            }
            // The next character must not continue a name, so a field called NOTE stays a name.
            if (StartsNoCase(text, p, "NOT") && p + 3 < n && !IsNameChar(text[p + 3])) {
                out.push_back({Token::Not, {}, opNot});
                p += 3;
                continue;
            }
            if (c == '(') {
                // Finding the partner of the parenthesis here lets the group be stored as raw
                // text, with everything inside it left for the recursive Compile.
                size_t q = FindCloser(text, p + 1);
                if (q == std::string_view::npos) Fail("Missing closing parentheses");
                out.push_back({Token::Group, std::string(text.substr(p + 1, q - p - 1))});
                p = q + 1;
            } else if (c == '.') {
                size_t q = text.find('.', p + 1);
                if (q == std::string_view::npos) Fail("Missing closing period");
                std::string lit = UpperStr(text.substr(p, q - p + 1));
                // The literal is in upper case by now, so ".t." is accepted too.
                if (lit != ".T." && lit != ".F.") Fail("Expecting \".T.\" or \".F.\"");
                Token t{Token::Logical, {}};
                t.logical = lit == ".T.";
                out.push_back(t);
                p = q + 1;
            } else if (IsNameStart(c)) {
                size_t q = p;
                while (q < n && IsNameChar(text[q])) ++q;
                const std::string written(text.substr(p, q - p));
                // The parenthesis must follow the name directly; with a blank between them the
                // name is looked up as a variable.
                if (q < n && text[q] == '(') {
                    size_t e = FindCloser(text, q + 1);
                    if (e == std::string_view::npos) Fail("Missing closing parentheses");
                    Token t{Token::Function, written};
                    t.var = nullptr;
                    out.push_back(t);
                    // Name and argument text share one string, parted by the byte 1. A name
                    // consists of letters, digits and underscores, so the first such byte is the
                    // separator.
                    out.back().text = written + "\x01" + std::string(text.substr(q + 1, e - q - 1));
                    p = e + 1;
                } else {
                    std::string name = UpperStr(written);
                    // Extends the name until a variable is found. If A is unknown in "A->B", the
                    // next round looks up "A.B", so arrow and period lead to the same key. Each
                    // round consumes a separator, and without one the name is reported as unknown,
                    // so the loop ends.
                    while (true) {
                        TzdUserDefFieldVar* v = GlobalVariables().Find(name);
                        // Global variables come first and hide a link's variable of the same name.
                        if (!v && Link) v = Link->FindVariable(name);
                        const bool dot = q < n && text[q] == '.';
                        // A plain variable is accepted even before a period, since in "PAID.AND.X"
                        // that period belongs to the operator. A qualifier followed by a period
                        // needs more of the name.
                        if (v && (!v->Qualifier || !dot)) {
                            Token t{Token::Variable, name};
                            t.var = v;
                            out.push_back(t);
                            break;
                        }
                        const bool arrow = !v && text.compare(q, 2, "->") == 0;
                        if (!arrow && !dot) Fail("There is no function for %s", {written});
                        size_t r = q + (arrow ? 2 : 1), s = r;
                        while (s < n && IsNameChar(text[s])) ++s;
                        name += "." + UpperStr(text.substr(r, s - r));
                        q = s;
                    }
                    p = q;
                }
            } else if (c == '"' || c == '\'' || c == '[' || c == '{') {
                const char close = c == '[' ? ']' : c == '{' ? '}' : c;
                // The literal ends at the first closing mark; there are no escapes, so a text
                // holding one kind of quote needs another kind around it.
                size_t q = text.find(close, p + 1);
                if (q == std::string_view::npos) Fail("Missing closing \"%s\" on literal", {std::string(1, c)});
                out.push_back({c == '{' ? Token::Date : Token::Text, std::string(text.substr(p + 1, q - p - 1))});
                p = q + 1;
            } else if (c == '+' || c == '-' || IsDigit(c)) {
                // The first character is taken unseen, as it may be a sign. Whether digits and
                // periods form a proper number is decided in Compile.
                size_t q = p + 1;
                while (q < n && (IsDigit(text[q]) || text[q] == '.')) ++q;
                out.push_back({Token::Number, std::string(text.substr(p, q - p))});
                p = q;
            } else {
                syntaxError();
            }
            operand = false;
        } else {
            static constexpr std::string_view kSymbolStart = "!#$*+-/<=>^";
            // After its first character an operator may go on with these alone. Minus and plus are
            // missing, so "A=-1" splits into "=" and "-1".
            static constexpr std::string_view kSymbolRun = "*<=>";
            bool matched = false;
            if (kSymbolStart.find(c) != std::string_view::npos) {
                size_t q = p + 1;
                while (q < n && kSymbolRun.find(text[q]) != std::string_view::npos) ++q;
                std::string_view sym = text.substr(p, q - p);
                for (const auto& op : kSymbolOps) {
                    // Something must follow the operator, so text that ends in a symbol operator
                    // is a syntax error.
                    if (op.text == sym && q < n) {
                        out.push_back({Token::Operator, {}, op.code});
                        p = q;
                        matched = true;
                        break;
                    }
                }
            } else {
                const bool dotted = c == '.';
                size_t r = p + (dotted ? 1 : 0), q = r;
                while (q < n && IsLetter(text[q])) ++q;
                const std::string word = UpperStr(text.substr(r, q - r));
                for (const auto& op : kWordOps) {
                    if (op.text != word) continue;
                    // The dotted form needs its closing period; the plain form needs a following
                    // character that is not a letter.
                    if (dotted ? (q < n && text[q] == '.') : (q < n && !IsLetter(text[q]))) {
                        out.push_back({Token::Operator, {}, op.code});
                        p = dotted ? q + 1 : q;
                        matched = true;
                    }
                    // No other entry can match the word, so a badly delimited one leaves matched
                    // false and becomes a syntax error.
                    break;
                }
            }
            if (!matched) syntaxError();
            operand = true;
        }
    }
    return out;
}

// Builds the tree for one nesting level and calls itself for groups and arguments. Depth is
// limited in two ways: nesting counts these calls, and the Depth of the nodes bounds the recursion
// of later walks over the tree.
std::unique_ptr<TzdExpBaseObject> TzdExpHandler::Compile(std::string_view text, int nesting) {
    if (nesting > MaxNesting) Fail("Expression cannot be evaluated");
    std::vector<Token> tokens = Tokenize(text);
    size_t pos = 0;

    auto makeOperator = [&](uint8_t code) {
        auto op = std::make_unique<TzdExpOperator>();
        op->OpCode = code;
        op->Precedence = PrecedenceOf(code);
        // The comparison settings are copied into the node, so evaluation does not need the
        // handler.
        op->CaseInsensitive = CaseInsensitive;
        op->PartialCompare = PartialCompare;
        op->ManyChar = ManyChar;
        op->OneChar = OneChar;
        return op;
    };
    auto setDepth = [](TzdExpBaseObject& node) {
        int d = 0;
        if (node.Left) d = node.Left->Depth;
        if (node.Right) d = std::max(d, node.Right->Depth);
        // A chain such as A+B+C grows down its left side, one level per operator, so a long flat
        // expression can reach the limit too.
        node.Depth = d + 1;
        if (node.Depth > MaxTreeDepth) Fail("Expression cannot be evaluated");
    };
    auto countOperand = [&](TzdExpBaseObject& node) {
        // The totals belong to the handler and not to this call, so nested compilations add to the
        // same counts. MaxWidth looks at variables and number literals alone.
        ++OperandCount;
        if (node.NodeClass == ncVariable || node.NodeClass == ncNumLit) MaxWidth = std::max(MaxWidth, node.Width);
        if (node.NodeClass == ncNumLit) MaxDecimals = std::max(MaxDecimals, node.Decimals);
    };

    // Precedence climbing: a lower precedence number binds tighter; every
    // level groups from the left.
    std::function<std::unique_ptr<TzdExpBaseObject>(int)> parse;
    // Builds the node for one operand. It is declared after parse because NOT needs parse, while
    // parse in turn calls this.
    auto primary = [&]() -> std::unique_ptr<TzdExpBaseObject> {
        Token& t = tokens[pos++];
        switch (t.kind) {
            case Token::Not: {
                auto op = makeOperator(opNot);
                // Takes in what binds tighter than NOT, comparisons included, so NOT A=B AND C
                // means (NOT (A=B)) AND C.
                if (pos < tokens.size()) op->Right = parse(op->Precedence - 1);
                op->NodeClass = ncReducedOperator;
                setDepth(*op);
                return op;
            }
            case Token::Group: {
                auto g = std::make_unique<TzdExpContainer>();
                std::string_view inner = Trim(t.text);
                if (!inner.empty()) g->Right = Compile(inner, nesting + 1);
                setDepth(*g);
                return g;
            }
            case Token::Function: {
                const size_t sep = t.text.find('\x01');
                const std::string name = t.text.substr(0, sep);
                const std::string args = t.text.substr(sep + 1);
                auto f = std::make_unique<TzdExpFunction>();
                f->Owner = this;
                // Built-in functions come first, so a link cannot replace one of them under the
                // same name.
                f->Func = GlobalFunctions().Find(name);
                if (!f->Func && Link) f->Func = Link->FindFunction(name);
                if (!f->Func) {
                    // The link reports the missing function first; the line after it serves when
                    // there is no link or when the link returns.
                    if (Link) Link->MissingFunction(name);
                    Fail("There is no function for %s", {name});
                }
                int depth = 0;
                for (std::string_view a : SplitArguments(args)) {
                    a = Trim(a);
                    // Empty pieces are dropped, so F() has no arguments and the ones after a gap
                    // move up.
                    if (a.empty()) continue;
                    auto node = Compile(a, nesting + 1);
                    if (!node) continue;
                    depth = std::max(depth, node->Depth);
                    f->Args.push_back(std::move(node));
                }
                // Set by hand because arguments are kept in Args, where setDepth does not look.
                f->Depth = depth + 1;
                if (f->Depth > MaxTreeDepth) Fail("Expression cannot be evaluated");
                countOperand(*f);
                return f;
            }
            case Token::Variable: {
                if (!Link) Fail("Field/variable %s is unknown", {t.text});
                auto v = std::make_unique<TzdExpFieldvar>();
                v->Variable = t.var;
                v->Width = t.var->Width;
                countOperand(*v);
                return v;
            }
            case Token::Text: {
                auto s = std::make_unique<TzdExpTextLit>();
                s->Value = t.text;
                s->Width = static_cast<int32_t>(t.text.size());
                s->ValueType = etText;
                countOperand(*s);
                return s;
            }
            case Token::Number: {
                auto num = std::make_unique<TzdExpNumLit>();
                const std::string& s = t.text;
                double v = 0;
                const char* b = s.data();
                const char* e = s.data() + s.size();
                const bool neg = !s.empty() && s[0] == '-';
                // std::from_chars takes no plus sign, so the sign is skipped and applied to the
                // result.
                if (!s.empty() && (s[0] == '-' || s[0] == '+')) ++b;
                auto res = std::from_chars(b, e, v, std::chars_format::fixed);
                // The whole text must be one number; otherwise, as with "1.2.3", the literal
                // counts as 0.
                if (res.ec != std::errc() || res.ptr != e) v = 0;
                num->Value = neg ? -v : v;
                // Width counts sign and point as written: "-12.50" has width 6 and 6 - 3 - 1 = 2
                // decimals.
                num->Width = static_cast<int32_t>(s.size());
                const size_t dot = s.find('.');
                num->Decimals = dot == std::string::npos ? 0 : static_cast<int32_t>(s.size() - dot - 1);
                num->ValueType = etNumber;
                countOperand(*num);
                return num;
            }
            case Token::Date: {
                auto d = std::make_unique<TzdExpDateLit>();
                d->Value = DBFDate().TextToJulian(t.text);
                d->ValueType = etDate;
                countOperand(*d);
                return d;
            }
            case Token::Logical: {
                auto l = std::make_unique<TzdExpBlnLit>();
                l->Value = t.logical;
                l->ValueType = etBoolean;
                countOperand(*l);
                return l;
            }
            case Token::Operator: break;
        }
        Fail("Expression cannot be evaluated");
    };
    int active = 0;
    // Reads an operand and then the operators whose precedence number does not exceed limit. In
    // A+B*C the right side of "+" is read with limit 3, which takes in "*". In A-B-C that same
    // limit leaves the second "-" to this loop, which makes (A-B)-C.
    parse = [&](int limit) -> std::unique_ptr<TzdExpBaseObject> {
        // Counts the calls of parse that are active, so a long row of NOTs is stopped before it
        // exhausts the stack. The destructor lowers the count on each way out.
        struct Guard {
            int& n;
            explicit Guard(int& a) : n(a) {
                if (++n > MaxTreeDepth) Fail("Expression cannot be evaluated");
            }
            ~Guard() { --n; }
        } guard(active);
        std::unique_ptr<TzdExpBaseObject> lhs = primary();
        while (pos < tokens.size() && tokens[pos].kind == Token::Operator &&
               PrecedenceOf(tokens[pos].code) <= limit) {
            auto op = makeOperator(tokens[pos++].code);
            op->Left = std::move(lhs);
            if (pos < tokens.size()) op->Right = parse(op->Precedence - 1);
            op->NodeClass = ncReducedOperator;
            setDepth(*op);
            lhs = std::move(op);
        }
        return lhs;
    };
    // parse reads a token without a test, so an empty list must not reach it.
    if (tokens.empty()) return nullptr;
    // Starts with 8, the loosest precedence, so that no operator is left out.
    auto root = parse(8);
    if (pos != tokens.size()) Fail("Expression cannot be evaluated");
    return root;
}

// Rebuilt from the tree and not the text passed in: spacing is normalised, synonyms are unified
// and the alias is gone.
std::string TzdExpHandler::ExpressionText() const { return Root ? Root->TextForm() : std::string(); }

std::string TzdExpHandler::FieldList(int kind) const { return Root ? Root->CollectNames(kind) : std::string(); }

void TzdExpHandler::Evaluate(TzdExpValue& value) {
    if (!Root) {
        // Without an expression the caller's value is left untouched and the type tells that there
        // is none.
        ResultType = etUnknown;
        return;
    }
    // Evaluating into a local leaves the caller's value and ResultType as they were when a
    // function or operator throws.
    TzdExpValue v;
    const uint8_t t = Root->EvaluateNode(v);
    value = std::move(v);
    ResultType = t;
}

void TzdExpHandler::EvaluateTo(TzdVariant& value) {
    if (!Root) {
        // Unlike Evaluate, this stores an empty text when there is no expression.
        value.PutString("");
        ResultType = etUnknown;
        return;
    }
    TzdExpValue v;
    const uint8_t t = Root->EvaluateNode(v);
    ResultType = t;
    // A value that gives no key (null, or of a type keys cannot hold) is
    // stored as the empty text, never left as the previous record's key.
    if (ExpIsNull(v)) {
        value.PutString("");
        return;
    }
    switch (t) {
        case etText: value.PutString(ExpText(v)); break;
        // A date with time keeps its fraction by going through the float form, while a plain date
        // below is cut to the whole day.
        case etNumber:
        case etDateTime: value.PutFloat(ExpNumber(v)); break;
        case etDate: value.PutJulian(ExpJulian(ExpNumber(v))); break;
        case etBoolean: value.PutBoolean(ExpBool(v) ? 1 : 0); break;
        default:
            // Types without a case here, such as etInteger and etMemo, are reported as unknown to
            // match the empty text.
            ResultType = etUnknown;
            value.PutString("");
            break;
    }
}

}  // namespace zent::dbf
