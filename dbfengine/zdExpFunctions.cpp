/*
 * Implements the functions an expression can call, each as an Execute method that turns a call
 * node into a value and its type code. Arguments are pulled through the helpers at the top
 * (Number, DateArg, Text, Optional), which go through GetArgument and so evaluate the argument's
 * tree at that moment. Answers are mostly stored with Num, Txt or Bool, which keep the stored
 * value and the returned type in step. Bad arguments end in an exception, not an error code:
 * EZedirizExpression through Fail, or a standard exception for arithmetic.
 * RegisterBuiltinFunctions hands one object per function to a registry, which then owns it.
 */
#include "zdExpFunctions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace zent::dbf {

namespace {

// Being noreturn lets callers use it as the last statement of a failing branch without a return
// value after it.
[[noreturn]] void Fail(std::string_view fmt, std::initializer_list<std::string> args = {}) {
    throw EZedirizExpression(zdFormat(fmt, args));
}

// Texts a function builds are bounded like the operators' results.
constexpr int64_t kMaxText = 1 << 20;
// Callers that pad or fill test the requested length before they allocate, so a huge width in an
// expression costs an exception and not the memory. A result of exactly 1048576 bytes still
// passes.
void CheckLength(int64_t n, const TzdExpFunction& call) {
    if (n > kMaxText) Fail("Result of %s is too long", {call.Func->Name()});
}

// Converting a double outside the int64_t range is undefined in C++, so the value is bounded
// first. The bound 9.2e18 lies just below 2^63 (about 9.223e18); infinities end at the bounds and
// NaN becomes 0.
int64_t Clamp64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return static_cast<int64_t>(9.2e18);
    if (v <= -9.2e18) return -static_cast<int64_t>(9.2e18);
    return static_cast<int64_t>(v);
}
// The integer of a number: toward zero.
int64_t TruncInt(double v) { return Clamp64(std::trunc(v)); }
// Rounded: to the nearest integer, a half going to the even neighbour.
int64_t RoundInt(double v) {
    // std::round sends halves away from zero, so exact halves are redone by rounding v / 2 and
    // doubling. For 2.5, 1.25 rounds to 1 and gives 2; for 3.5, 1.75 rounds to 2 and gives 4.
    double r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    return Clamp64(r);
}

// An absent argument has type etEmpty and therefore fails the type check in GetArgument with an
// exception, so callers need no test of their own. Integer arguments pass as well and arrive here
// as double.
double Number(TzdExpFunction& call, int i) {
    TzdExpValue v;
    GetArgument(call, i, v, etNumber);
    return ExpNumber(v);
}
// Dates travel as doubles, so ExpNumber unpacks them too. Callers pass the result on to ExpJulian
// to get the whole day.
double DateArg(TzdExpFunction& call, int i) {
    TzdExpValue v;
    GetArgument(call, i, v, etDate);
    return ExpNumber(v);
}
// Evaluates the argument anew on every call, so a function that needs the text twice keeps it in a
// local.
std::string Text(TzdExpFunction& call, int i) {
    TzdExpValue v;
    GetArgument(call, i, v, etText);
    return ExpText(v);
}
// An optional argument: its type (Empty when absent) and value.
uint8_t Optional(TzdExpFunction& call, int i, TzdExpValue& v) { return GetArgument(call, i, v, etAny); }

// The variant alone does not tell a date from a number, since both are doubles; the returned code
// does. Value and code must therefore be set together, as here.
uint8_t Num(TzdExpValue& result, double v) {
    result = v;
    return etNumber;
}
uint8_t Txt(TzdExpValue& result, std::string v) {
    result = std::move(v);
    return etText;
}
uint8_t Bool(TzdExpValue& result, bool v) {
    result = v;
    return etBoolean;
}

// Turns a quiet NaN or infinity from the floating point library into an exception, so that it does
// not travel on as a result.
double Checked(double v) {
    if (std::isnan(v)) throw std::domain_error("Invalid floating point operation");
    if (std::isinf(v)) throw std::overflow_error("Floating point overflow");
    return v;
}

bool IsTextType(uint8_t t) { return t == etText || t == etMemo; }

// Strips bytes up to 32, so tabs and line ends go as well as blanks. The cast to unsigned char
// matters: with a signed char, bytes from 128 up would be negative and be stripped too.
std::string TrimLeftCtl(std::string s) {
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
    return s.substr(i);
}
std::string TrimRightCtl(std::string s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.pop_back();
    return s;
}
// Touches the 26 ASCII letters and no other byte, so the length stays the same and positions found
// in the result hold for the original text.
std::string UpperAZ(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// Text of any value, as PADx shows it.
std::string AnyText(const TzdExpValue& v) {
    // Exactly one alternative of the variant is set, so the order of these tests does not matter.
    // A null value falls through to the empty text.
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    if (auto i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (auto d = std::get_if<double>(&v)) {
        char buf[64];
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 comes out as 0.3. Very large or
        // small numbers appear with an exponent, as 1e+20 does, and 64 bytes hold the longest such
        // text.
        auto r = std::to_chars(buf, buf + sizeof buf, *d, std::chars_format::general, 15);
        return std::string(buf, r.ptr);
    }
    return {};
}

// Three-way order of two values of one type; 2 when they do not order.
int Order(uint8_t type, const TzdExpValue& a, const TzdExpValue& b) {
    if (IsNumericType(type)) {
        // A NaN on either side fails all three comparisons and yields 2, which callers must test
        // for before they use the sign.
        double x = ExpNumber(a), y = ExpNumber(b);
        return x < y ? -1 : x > y ? 1 : x == y ? 0 : 2;
    }
    if (IsTextType(type)) return CompareStrCase(ExpText(a), ExpText(b));
    if (type == etBoolean) return int(ExpBool(a)) - int(ExpBool(b));
    return ExpIsNull(a) && ExpIsNull(b) ? 0 : 2;
}

// Finds the n-th occurrence by searching again in what is left of the text and adding up the
// positions, which count from 1. For "a" in "banana" with n = 2, the first search gives 2, the
// rest is "nana", the second gives 2 again, and the result is 4. An empty search text gives 0, as
// does an n below 1.
uint8_t AtImpl(TzdExpFunction& call, TzdExpValue& result, bool ignoreCase) {
    std::string search = Text(call, 0), text = Text(call, 1);
    TzdExpValue nv;
    const uint8_t nt = Optional(call, 2, nv);
    int64_t n = IsNumericType(nt) ? TruncInt(ExpNumber(nv)) : 1;
    if (ignoreCase) {
        search = UpperAZ(search);
        text = UpperAZ(text);
    }
    int64_t pos = 0;
    // The view must be taken after the upper-casing above, which replaces the buffer of text.
    std::string_view rest(text);
    for (int64_t i = 0; i < n && !search.empty(); ++i) {
        const int p = FindText(search, rest);
        if (p <= 0 || static_cast<size_t>(p) > rest.size()) break;
        pos += p;
        // Drops the text up to and including the first character of the match, not the whole
        // match, so overlapping occurrences are counted: "aa" occurs at 1 and again at 2 in "aaa".
        rest.remove_prefix(static_cast<size_t>(p));
    }
    return Num(result, static_cast<double>(pos));
}

// Keeps the best value so far and replaces it on a strict improvement, so among equals the first
// one wins. The result has the type of the first argument.
uint8_t MaxMin(TzdExpFunction& call, TzdExpValue& result, bool max, const char* name) {
    TzdExpValue best;
    const uint8_t t = Optional(call, 0, best);
    if (t == etEmpty) Fail("A value is required for %s", {name});
    for (int i = 1; i < static_cast<int>(call.Args.size()); ++i) {
        TzdExpValue v;
        // The codes must be identical here; unlike in GetArgument, a Number does not stand in for
        // an Integer.
        if (Optional(call, i, v) != t) Fail("All arguments for %s must be of the same type", {name});
        const int c = Order(t, v, best);
        // The 2 for unordered values is greater than 0 and would look like a larger value to MAX,
        // hence the separate test.
        if (c != 2 && (max ? c > 0 : c < 0)) best = std::move(v);
    }
    result = std::move(best);
    return t;
}

// Future or present value; `other` is the present value for FV and the
// future value for PV.
uint8_t TimeValue(TzdExpFunction& call, TzdExpValue& result, bool future) {
    // Separate declarators are evaluated from left to right, so the arguments are read, and fail,
    // in their written order. The number of periods is cut to a whole number.
    const double payment = Number(call, 0), rate = Number(call, 1);
    const double n = static_cast<double>(TruncInt(Number(call, 2)));
    TzdExpValue ov, tv;
    const double other = Optional(call, 3, ov) == etEmpty ? 0 : ExpNumber(ov);
    const int64_t time = Optional(call, 4, tv) == etEmpty ? 0 : TruncInt(ExpNumber(tv));
    if (time > 1 || time < -1)
        Fail("Argument for %s must be %s", {future ? "FV PaymentTime" : "PV PaymentTime", "0 or 1"});
    // With a rate of -1 or less, 1 + rate is zero or negative and the power below is no longer a
    // growth factor.
    if (rate <= -1) throw std::invalid_argument("Invalid argument");
    double v;
    // The general formula divides by the rate, so a zero rate gets its limit: the plain sum of the
    // payments plus the other value.
    if (rate == 0) {
        v = other + payment * n;
    } else {
        // A time of 1 lets a payment earn one more period of interest. FV of 100 at 0.1 over 2
        // periods has g = 1.21, so 100 * 0.21 / 0.1 = 210 with time 0, and 231 with time 1.
        const double m = 1 + rate * static_cast<double>(time);
        const double g = std::pow(1 + rate, n);
        v = future ? other * g + payment * m * (g - 1) / rate : other / g + payment * m * (1 - 1 / g) / rate;
    }
    // The sign is dropped, so payments entered as negative amounts give a positive result.
    return Num(result, std::fabs(Checked(v)));
}

}  // namespace

uint8_t TzdUDFAbsolute::Execute(TzdExpFunction& c, TzdExpValue& r) { return Num(r, std::fabs(Number(c, 0))); }
uint8_t TzdUDFAllTrim::Execute(TzdExpFunction& c, TzdExpValue& r) {
    return Txt(r, TrimRightCtl(TrimLeftCtl(Text(c, 0))));
}
uint8_t TzdUDFArcCos::Execute(TzdExpFunction& c, TzdExpValue& r) {
    const double v = Number(c, 0);
    // Written as a negated test so that NaN, for which every comparison is false, is refused along
    // with values outside the range.
    if (!(std::fabs(v) <= 1)) Fail("Argument for %s must be %s", {"ACOS", "-1 to +1"});
    return Num(r, std::acos(v));
}
uint8_t TzdUDFArcSin::Execute(TzdExpFunction& c, TzdExpValue& r) {
    const double v = Number(c, 0);
    if (!(std::fabs(v) <= 1)) Fail("Argument for %s must be %s", {"ASIN", "-1 to +1"});
    return Num(r, std::asin(v));
}
uint8_t TzdUDFArcTan::Execute(TzdExpFunction& c, TzdExpValue& r) { return Num(r, std::atan(Number(c, 0))); }
uint8_t TzdUDFArcTan2::Execute(TzdExpFunction& c, TzdExpValue& r) {
    // Reading both into locals first fixes the order; inside one function call the compiler could
    // evaluate them either way round.
    const double y = Number(c, 0), x = Number(c, 1);
    return Num(r, std::atan2(y, x));
}
uint8_t TzdUDFAsc::Execute(TzdExpFunction& c, TzdExpValue& r) {
    const std::string s = Text(c, 0);
    // The cast keeps bytes from 128 up positive, so the result lies between 0 and 255. Empty text
    // gives 0.
    return Num(r, s.empty() ? 0.0 : static_cast<double>(static_cast<unsigned char>(s[0])));
}
uint8_t TzdUDFAt::Execute(TzdExpFunction& c, TzdExpValue& r) { return AtImpl(c, r, false); }
uint8_t TzdUDFAtC::Execute(TzdExpFunction& c, TzdExpValue& r) { return AtImpl(c, r, true); }
// Both ends belong to the range. The type of the first argument is demanded of the two bounds,
// though Number and Integer may mix, and a NaN in one of the three makes the result False.
uint8_t TzdUDFBetween::Execute(TzdExpFunction& c, TzdExpValue& r) {
    TzdExpValue x, lo, hi;
    const uint8_t t = Optional(c, 0, x);
    GetArgument(c, 1, lo, t);
    GetArgument(c, 2, hi, t);
    const int a = Order(t, lo, x), b = Order(t, x, hi);
    return Bool(r, a != 2 && b != 2 && a <= 0 && b <= 0);
}
uint8_t TzdUDFCeiling::Execute(TzdExpFunction& c, TzdExpValue& r) { return Num(r, std::ceil(Number(c, 0))); }
uint8_t TzdUDFChr::Execute(TzdExpFunction& c, TzdExpValue& r) {
    // Fractions round, with halves to the even neighbour: 64.5 gives code 64 and 65.5 gives code
    // 66.
    const int64_t code = RoundInt(Number(c, 0));
    if (code < 0 || code > 255) Fail("A %s value is required but invalid", {"Byte"});
    return Txt(r, std::string(1, static_cast<char>(code)));
}
uint8_t TzdUDFCosine::Execute(TzdExpFunction& c, TzdExpValue& r) { return Num(r, std::cos(Number(c, 0))); }
uint8_t TzdUDFCTOD::Execute(TzdExpFunction& c, TzdExpValue& r) {
    const std::string s = Text(c, 0);
    // Text that is empty or holds nothing but blanks becomes the empty date without being parsed.
    if (s.find_first_not_of(' ') == std::string::npos) r = EmptyDate;
    else r = static_cast<double>(DBFDate().TextToJulian(s));
    return etDate;
}
uint8_t TzdUDFDate::Execute(TzdExpFunction&, TzdExpValue& r) {
    r = static_cast<double>(DBFDate().TodayJulian());
    return etDate;
}
// Maps a value so that ascending order of the results is descending order of the arguments, while
// the type code stays that of the argument.
uint8_t TzdUDFDescend::Execute(TzdExpFunction& c, TzdExpValue& r) {
    TzdExpValue v;
    const uint8_t t = Optional(c, 0, v);
    if (t == etDate || t == etDateTime) {
        const double d = ExpNumber(v);
        // Subtracting from a constant makes later dates smaller: 2451545 becomes 2780263 and the
        // day after it 2780262. The empty date is passed through unchanged.
        r = d == EmptyDate ? d : 5231808.0 - d;
    } else if (t == etNumber || t == etInteger) {
        const double d = ExpNumber(v);
        // Zero is handled apart because negating it would give -0.0.
        r = d == 0 ? 0.0 : -d;
    } else if (IsTextType(t)) {
        std::string s = ExpText(v);
        // Replaces each byte b by 256 - b, so "A" (65) becomes 191 and "B" (66) becomes 190. The
        // remainder keeps byte 0 at 0 instead of 256, which does not fit a byte.
        for (char& ch : s) ch = static_cast<char>((256 - static_cast<unsigned char>(ch)) % 256);
        r = std::move(s);
    } else if (t == etBoolean) {
        r = !ExpBool(v);
    } else {
        r = false;
    }
    return t;
}
uint8_t TzdUDFDOW::Execute(TzdExpFunction& c, TzdExpValue& r) {
    return Num(r, DBFDate().JulianDOW(ExpJulian(DateArg(c, 0))));
}
uint8_t TzdUDFDTOC::Execute(TzdExpFunction& c, TzdExpValue& r) {
    const int32_t jd = ExpJulian(DateArg(c, 0));
    TzdExpValue mode;
    // A second argument that rounds to 1 selects the DTOS form; other numbers, other types and an
    // absent argument leave the normal date text.
    if (IsNumericType(Optional(c, 1, mode)) && RoundInt(ExpNumber(mode)) == 1) return Txt(r, DBFDate().JulianToDTOS(jd));
    return Txt(r, DBFDate().JulianToText(jd));
}
uint8_t TzdUDFDegToRad::Execute(TzdExpFunction& c, TzdExpValue& r) {
    return Num(r, Number(c, 0) * 3.1415926535897932385 / 180.0);
}
uint8_t TzdUDFDTOS::Execute(TzdExpFunction& c, TzdExpValue& r) {
    return Txt(r, DBFDate().JulianToDTOS(ExpJulian(DateArg(c, 0))));
}
uint8_t TzdUDFEmpty::Execute(TzdExpFunction& c, TzdExpValue& r) {
    TzdExpValue v;
    const uint8_t t = Optional(c, 0, v);
    bool e = false;
    // A date counts as empty in two forms, as the EmptyDate marker and as 0. Text is tested for
    // blanks alone, so a tab makes it not empty.
    if (t == etDate || t == etDateTime) e = ExpNumber(v) == EmptyDate || ExpNumber(v) == 0;
    else if (t == etNumber || t == etInteger) e = ExpNumber(v) == 0;
    else if (IsTextType(t)) e = ExpText(v).find_first_not_of(' ') == std::string::npos;
    else if (t == etBoolean) e = !ExpBool(v);
    return Bool(r, e);
}
uint8_t TzdUDFFloor::Execute(TzdExpFunction& c, TzdExpValue& r) { return Num(r, std::floor(Number(c, 0))); }
uint8_t TzdUDFFutureValue::Execute(TzdExpFunction& c, TzdExpValue& r) { return TimeValue(c, r, true); }
uint8_t TzdUDFIIF::Execute(TzdExpFunction& c, TzdExpValue& r) {
    TzdExpValue cond;
    GetArgument(c, 0, cond, etBoolean);
    // Evaluates the chosen branch alone, so IIF(X=0, 0, 1/X) does not divide when X is 0. The
    // result takes the type of that branch.
    return Optional(c, ExpBool(cond) ? 1 : 2, r);
}
uint8_t TzdUDFInlist::Execute(TzdExpFunction& c, TzdExpValue& r) {
    TzdExpValue x;
    const uint8_t t = Optional(c, 0, x);
    if (t == etEmpty) return Bool(r, false);
    // Removes trailing blanks from the value sought, as a padded field has them. For text of
    // blanks alone, npos + 1 wraps to 0 and everything is erased.
    if (auto s = std::get_if<std::string>(&x)) s->erase(s->find_last_not_of(' ') + 1);
    for (int i = 1; i < static_cast<int>(c.Args.size()); ++i) {
        TzdExpValue item;
        const uint8_t it = Optional(c, i, item);
        const bool bothNum = IsNumericType(t) && IsNumericType(it);
        const bool sameKind = bothNum || (IsTextType(t) && IsTextType(it)) || (t == etBoolean && it == etBoolean);
        // Number and Integer are compared under one code so that an integer item can match a
        // number. The first match returns at once and later items are not evaluated.
        if (sameKind && Order(bothNum ? static_cast<uint8_t>(etNumber) : t, x, item) == 0) return Bool(r, true);
    }
    return Bool(r, false);
}
uint8_t TzdUDFInt::Execute(TzdExpFunction& c, TzdExpValue& r) { return Num(r, std::trunc(Number(c, 0))); }
uint8_t TzdUDFLeft::Execute(TzdExpFunction& c, TzdExpValue& r) {
    std::string s = Text(c, 0);
    const double n = Number(c, 1);
    // Refuses NaN together with small and negative counts.
    if (!(n > 0.01)) return Txt(r, {});
    const int64_t k = TruncInt(n);
    CheckLength(k, c);
    // Also lengthens: LEFT("AB", 4) gives "AB" followed by two blanks, so the result has exactly k
    // bytes.
    s.resize(static_cast<size_t>(k), ' ');
    return Txt(r, std::move(s));
}
uint8_t TzdUDFLen::Execute(TzdExpFunction& c, TzdExpValue& r) {
    return Num(r, static_cast<double>(Text(c, 0).size()));
}
uint8_t TzdUDFLog::Execute(TzdExpFunction& c, TzdExpValue& r) {
    const double v = Number(c, 0);
    // Zero, negative numbers and NaN all fail this one test.
    if (!(v > 0)) Fail("Argument for %s must be %s", {"LOG", "> 0"});
    return Num(r, std::log(v));
}
uint8_t TzdUDFLog10::Execute(TzdExpFunction& c, TzdExpValue& r) {
    const double v = Number(c, 0);
    if (!(v > 0)) Fail("Argument for %s must be %s", {"LOG10", "> 0"});
    return Num(r, std::log10(v));
}
uint8_t TzdUDFLower::Execute(TzdExpFunction& c, TzdExpValue& r) { return Txt(r, LowerStr(Text(c, 0))); }
uint8_t TzdUDFLTrim::Execute(TzdExpFunction& c, TzdExpValue& r) { return Txt(r, TrimLeftCtl(Text(c, 0))); }
uint8_t TzdUDFMax::Execute(TzdExpFunction& c, TzdExpValue& r) { return MaxMin(c, r, true, "Max()"); }
uint8_t TzdUDFMin::Execute(TzdExpFunction& c, TzdExpValue& r) { return MaxMin(c, r, false, "Min()"); }
uint8_t TzdUDFMod::Execute(TzdExpFunction& c, TzdExpValue& r) {
    // Both sides are cut to integers first, so MOD(7.9, 2.9) is 7 % 2 = 1, and a divisor between
    // -1 and 1 counts as zero. The sign follows the dividend: MOD(-7, 3) is -1.
    const int64_t a = TruncInt(Number(c, 0)), b = TruncInt(Number(c, 1));
    if (b == 0) throw std::domain_error("Division by zero");
    // Dividing by -1 leaves no remainder, so that case is answered without the integer division.
    return Num(r, b == -1 ? 0.0 : static_cast<double>(a % b));
}

uint8_t TzdUDFPadMain::Execute(TzdExpFunction& c, TzdExpValue& r) {
    char fill = ' ';
    TzdExpValue fv;
    const uint8_t ft = Optional(c, 2, fv);
    if (ft != etEmpty) {
        const std::string f = ExpText(fv);
        // The fill must be text of exactly one byte; an absent one leaves the blank set above.
        if (!IsTextType(ft) || f.size() != 1) Fail("A %s value is required but invalid", {"Char"});
        fill = f[0];
    }
    TzdExpValue v;
    if (Optional(c, 0, v) == etEmpty) Fail("%s needed for Argument %d of %s", {"Value", "1", "Pad"});
    const std::string text = AnyText(v);
    const int64_t width = RoundInt(Number(c, 1));
    // Text that already fills the width is returned uncut. This also guarantees Place a width
    // greater than the text size, on which its unsigned subtractions depend.
    if (width <= static_cast<int64_t>(text.size())) return Txt(r, text);
    CheckLength(width, c);
    return Txt(r, Place(text, static_cast<size_t>(width), fill));
}
std::string TzdUDFPadC::Place(const std::string& text, size_t width, char fill) const {
    // An odd spare place goes to the right: "ABC" in width 6 has 3 to spare, 1 before and 2 after.
    const size_t before = (width - text.size()) / 2;
    return std::string(before, fill) + text + std::string(width - text.size() - before, fill);
}
std::string TzdUDFPadL::Place(const std::string& text, size_t width, char fill) const {
    // Without the caller's width test the unsigned difference would wrap to an enormous count.
    return std::string(width - text.size(), fill) + text;
}
std::string TzdUDFPadR::Place(const std::string& text, size_t width, char fill) const {
    return text + std::string(width - text.size(), fill);
}

uint8_t TzdUDFPi::Execute(TzdExpFunction&, TzdExpValue& r) { return Num(r, 3.1415926535897932385); }
uint8_t TzdUDFPresentValue::Execute(TzdExpFunction& c, TzdExpValue& r) { return TimeValue(c, r, false); }
uint8_t TzdUDFProper::Execute(TzdExpFunction& c, TzdExpValue& r) {
    const std::string s = Text(c, 0);
    const std::string up = UpperStr(s), low = LowerStr(s);
    // Tells from the preceding character whether a new word begins. Blanks and most ASCII
    // punctuation do so; the apostrophe (39), digits and letters do not, so "JOHN O'NEIL-SMITH"
    // becomes "John O'neil-Smith". The 0 that prev starts with makes the first character a word
    // start.
    auto startsWord = [](unsigned char prev) {
        return prev == 0 || (prev >= 32 && prev <= 38) || (prev >= 40 && prev <= 47) || (prev >= 58 && prev <= 64) ||
               (prev >= 91 && prev <= 95) || (prev >= 123 && prev <= 127);
    };
    std::string out;
    out.reserve(s.size());
    unsigned char prev = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // One index serves both strings, which relies on the case conversions keeping the length
        // of the text.
        const char ch = startsWord(prev) ? up[i] : low[i];
        out += ch;
        prev = static_cast<unsigned char>(ch);
    }
    return Txt(r, std::move(out));
}
uint8_t TzdUDFRight::Execute(TzdExpFunction& c, TzdExpValue& r) {
    std::string s = Text(c, 0);
    const int64_t n = TruncInt(Number(c, 1));
    // A count of zero or less returns the whole text, as does one that reaches its length.
    // Otherwise RIGHT("ABCDEF", 2) starts at 6 - 2 = 4 and gives "EF".
    if (n <= 0 || n >= static_cast<int64_t>(s.size())) return Txt(r, std::move(s));
    return Txt(r, s.substr(s.size() - static_cast<size_t>(n)));
}
uint8_t TzdUDFTrim::Execute(TzdExpFunction& c, TzdExpValue& r) { return Txt(r, TrimRightCtl(Text(c, 0))); }
uint8_t TzdUDFRadToDeg::Execute(TzdExpFunction& c, TzdExpValue& r) {
    return Num(r, Number(c, 0) * 180.0 / 3.1415926535897932385);
}
uint8_t TzdUDFRound::Execute(TzdExpFunction& c, TzdExpValue& r) {
    const double v = Number(c, 0);
    TzdExpValue dv;
    const int64_t d = IsNumericType(Optional(c, 1, dv)) ? RoundInt(ExpNumber(dv)) : 0;
    // The clamp keeps the conversion to int in range. Rounding happens on decimal digits with
    // halves away from zero, so ROUND(2.5) is 3, unlike RoundInt.
    return Num(r, ExpRoundDecimal(v, static_cast<int>(std::clamp<int64_t>(d, -400, 400))));
}
uint8_t TzdUDFSin::Execute(TzdExpFunction& c, TzdExpValue& r) { return Num(r, std::sin(Number(c, 0))); }
uint8_t TzdUDFSoundex::Execute(TzdExpFunction& c, TzdExpValue& r) {
    const std::string s = UpperAZ(Text(c, 0));
    if (s.empty()) return Txt(r, "0000");
    // The first character is kept as it stands and is not turned into a digit, so it does not
    // merge with a following letter of the same group.
    std::string code(1, s[0]);
    for (size_t i = 1; i < s.size(); ++i) {
        char d = 0;
        switch (s[i]) {
            case 'B': case 'F': case 'P': case 'V': d = '1'; break;
            case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z': d = '2'; break;
            case 'D': case 'T': d = '3'; break;
            case 'L': d = '4'; break;
            case 'M': case 'N': d = '5'; break;
            case 'R': d = '6'; break;
            default: break;
        }
        if (d) code += d;
    }
    std::string out;
    // Uncoded letters are gone by now, so equal digits merge even when a vowel stood between them:
    // "BANANA" gives B, 5, 5, then "B5", and is filled up to "B500".
    for (char ch : code)
        if (out.empty() || out.back() != ch) out += ch;
    return Txt(r, (out + "0000").substr(0, 4));
}
uint8_t TzdUDFSpace::Execute(TzdExpFunction& c, TzdExpValue& r) {
    const int64_t n = TruncInt(Number(c, 0));
    if (n <= 0) return Txt(r, {});
    CheckLength(n, c);
    return Txt(r, std::string(static_cast<size_t>(n), ' '));
}
uint8_t TzdUDFStr::Execute(TzdExpFunction& c, TzdExpValue& r) {
    const double v = Number(c, 0);
    TzdExpValue wv, dv;
    int64_t width;
    if (IsNumericType(Optional(c, 1, wv))) {
        width = RoundInt(ExpNumber(wv));
    } else {
        // The width comes from the second argument, else from the link, else it is 10. A negative
        // StrWidth asks for the width recorded for the argument when the expression was compiled.
        width = c.Owner && c.Owner->Link ? c.Owner->Link->StrWidth : 10;
        if (width < 0) width = ArgWidth(c, 0);
    }
    const int64_t decimals = IsNumericType(Optional(c, 2, dv)) ? RoundInt(ExpNumber(dv)) : 0;
    if (width <= 0) return Txt(r, {});
    CheckLength(width, c);
    const size_t w = static_cast<size_t>(width);
    // With as many decimals as places there is no room for a digit and the point, so the field is
    // filled with asterisks.
    if (decimals >= width || !std::isfinite(v)) return Txt(r, std::string(w, '*'));
    const std::string text = ExpFixedText(v, static_cast<int>(std::max<int64_t>(decimals, 0)));
    // A number that does not fit is not cut, since that would show a wrong value: STR(12345, 3)
    // gives "***", while STR(3.14159, 6, 2) gives "3.14" after two blanks.
    if (text.size() > w) return Txt(r, std::string(w, '*'));
    return Txt(r, std::string(w - text.size(), ' ') + text);
}
uint8_t TzdUDFStrZero::Execute(TzdExpFunction& c, TzdExpValue& r) {
    const uint8_t t = TzdUDFStr::Execute(c, r);
    // Relies on TzdUDFStr::Execute storing text on every path that returns; std::get would throw
    // otherwise. STRZERO(5, 3) turns "5" after two blanks into "005".
    std::string& s = std::get<std::string>(r);
    for (char& ch : s) {
        if (ch != ' ') break;
        ch = '0';
    }
    return t;
}
// Copies the text piece by piece, passing over matches before number start and replacing at most
// count after that. STRTRAN("ABABAB", "AB", "X", 2, 1) keeps the first match, replaces the second,
// then appends the tail: "ABXAB". The search runs over the original text, so replacements are not
// searched again.
uint8_t TzdUDFStrTran::Execute(TzdExpFunction& c, TzdExpValue& r) {
    const std::string text = Text(c, 0), search = Text(c, 1);
    TzdExpValue rv, sv, cv;
    const std::string repl = IsTextType(Optional(c, 2, rv)) ? ExpText(rv) : std::string();
    int64_t start = IsNumericType(Optional(c, 3, sv)) ? TruncInt(ExpNumber(sv)) : 1;
    const int64_t count =
        IsNumericType(Optional(c, 4, cv)) ? TruncInt(ExpNumber(cv)) : std::numeric_limits<int64_t>::max();
    if (text.empty()) return Txt(r, {});
    // An empty search text would match at the same place forever, so it must be dealt with before
    // the loop.
    if (search.empty()) return Txt(r, text);
    if (start < 1) start = 1;
    std::string out;
    size_t pos = 0;
    int64_t seen = 0, replaced = 0;
    while (replaced < count) {
        const size_t hit = text.find(search, pos);
        if (hit == std::string::npos) break;
        ++seen;
        out.append(text, pos, hit - pos);
        if (seen >= start) {
            out += repl;
            ++replaced;
        } else {
            out += search;
        }
        pos = hit + search.size();
        // Checked after each match, so a long replacement stops soon after passing the limit and
        // not when the whole text is done.
        CheckLength(static_cast<int64_t>(out.size()), c);
    }
    out.append(text, pos, std::string::npos);
    CheckLength(static_cast<int64_t>(out.size()), c);
    return Txt(r, std::move(out));
}
uint8_t TzdUDFSubStr::Execute(TzdExpFunction& c, TzdExpValue& r) {
    const std::string s = Text(c, 0);
    int64_t start = TruncInt(Number(c, 1));
    const int64_t len = static_cast<int64_t>(s.size());
    TzdExpValue cv;
    const uint8_t ct = Optional(c, 2, cv);
    if (start == 0 || start > len) return Txt(r, {});
    if (start < 0) start = 1;
    int64_t count = IsNumericType(ct) ? TruncInt(ExpNumber(cv)) : len;
    // Bounds the count to what follows the start: for SUBSTR("ABCDEF", 3, 2) that is 6 - 3 + 1 =
    // 4, so 2 stands and "CD" results.
    count = std::min(count, len - start + 1);
    if (count <= 0) return Txt(r, {});
    return Txt(r, s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}
uint8_t TzdUDFTan::Execute(TzdExpFunction& c, TzdExpValue& r) { return Num(r, std::tan(Number(c, 0))); }
uint8_t TzdUDFUpper::Execute(TzdExpFunction& c, TzdExpValue& r) { return Txt(r, UpperStr(Text(c, 0))); }
uint8_t TzdUDFVal::Execute(TzdExpFunction& c, TzdExpValue& r) {
    std::string s = Text(c, 0);
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return Num(r, 0);
    s = s.substr(b, s.find_last_not_of(' ') - b + 1);
    const bool neg = s[0] == '-';
    // std::from_chars accepts no plus sign, so the sign is stepped over and applied at the end.
    const char* p = s.data() + ((s[0] == '-' || s[0] == '+') ? 1 : 0);
    const char* e = s.data() + s.size();
    double v = 0;
    auto res = std::from_chars(p, e, v);
    // The whole text has to be a number: "12AB" gives 0, not 12. The last test turns away "inf"
    // and "nan", which from_chars would accept.
    if (res.ec != std::errc() || res.ptr != e || !std::isfinite(v)) return Num(r, 0);
    return Num(r, neg ? -v : v);
}

// The order of these calls does not affect lookup, as the registry sorts by name. It refuses a
// name that is already taken, so a new function needs a name of its own and a line here to be
// found.
void RegisterBuiltinFunctions(TzdFunctionReg& reg) {
    reg.RegisterFunction(std::make_unique<TzdUDFAbsolute>());
    reg.RegisterFunction(std::make_unique<TzdUDFAllTrim>());
    reg.RegisterFunction(std::make_unique<TzdUDFArcCos>());
    reg.RegisterFunction(std::make_unique<TzdUDFArcSin>());
    reg.RegisterFunction(std::make_unique<TzdUDFArcTan>());
    reg.RegisterFunction(std::make_unique<TzdUDFArcTan2>());
    reg.RegisterFunction(std::make_unique<TzdUDFAsc>());
    reg.RegisterFunction(std::make_unique<TzdUDFAt>());
    reg.RegisterFunction(std::make_unique<TzdUDFAtC>());
    reg.RegisterFunction(std::make_unique<TzdUDFBetween>());
    reg.RegisterFunction(std::make_unique<TzdUDFCeiling>());
    reg.RegisterFunction(std::make_unique<TzdUDFChr>());
    reg.RegisterFunction(std::make_unique<TzdUDFCosine>());
    reg.RegisterFunction(std::make_unique<TzdUDFCTOD>());
    reg.RegisterFunction(std::make_unique<TzdUDFDate>());
    reg.RegisterFunction(std::make_unique<TzdUDFDescend>());
    reg.RegisterFunction(std::make_unique<TzdUDFDOW>());
    reg.RegisterFunction(std::make_unique<TzdUDFDTOC>());
    reg.RegisterFunction(std::make_unique<TzdUDFDegToRad>());
    reg.RegisterFunction(std::make_unique<TzdUDFDTOS>());
    reg.RegisterFunction(std::make_unique<TzdUDFEmpty>());
    reg.RegisterFunction(std::make_unique<TzdUDFFloor>());
    reg.RegisterFunction(std::make_unique<TzdUDFFutureValue>());
    reg.RegisterFunction(std::make_unique<TzdUDFIIF>());
    reg.RegisterFunction(std::make_unique<TzdUDFInlist>());
    reg.RegisterFunction(std::make_unique<TzdUDFInt>());
    reg.RegisterFunction(std::make_unique<TzdUDFLeft>());
    reg.RegisterFunction(std::make_unique<TzdUDFLen>());
    reg.RegisterFunction(std::make_unique<TzdUDFLog>());
    reg.RegisterFunction(std::make_unique<TzdUDFLog10>());
    reg.RegisterFunction(std::make_unique<TzdUDFLower>());
    reg.RegisterFunction(std::make_unique<TzdUDFLTrim>());
    reg.RegisterFunction(std::make_unique<TzdUDFMax>());
    reg.RegisterFunction(std::make_unique<TzdUDFMin>());
    reg.RegisterFunction(std::make_unique<TzdUDFMod>());
    reg.RegisterFunction(std::make_unique<TzdUDFPadC>());
    reg.RegisterFunction(std::make_unique<TzdUDFPadL>());
    reg.RegisterFunction(std::make_unique<TzdUDFPadR>());
    reg.RegisterFunction(std::make_unique<TzdUDFPi>());
    reg.RegisterFunction(std::make_unique<TzdUDFPresentValue>());
    reg.RegisterFunction(std::make_unique<TzdUDFProper>());
    reg.RegisterFunction(std::make_unique<TzdUDFRight>());
    reg.RegisterFunction(std::make_unique<TzdUDFRTrim>());
    reg.RegisterFunction(std::make_unique<TzdUDFRadToDeg>());
    reg.RegisterFunction(std::make_unique<TzdUDFRound>());
    reg.RegisterFunction(std::make_unique<TzdUDFSin>());
    reg.RegisterFunction(std::make_unique<TzdUDFSoundex>());
    reg.RegisterFunction(std::make_unique<TzdUDFSpace>());
    reg.RegisterFunction(std::make_unique<TzdUDFStr>());
    reg.RegisterFunction(std::make_unique<TzdUDFStrTran>());
    reg.RegisterFunction(std::make_unique<TzdUDFStrZero>());
    reg.RegisterFunction(std::make_unique<TzdUDFSubStr>());
    reg.RegisterFunction(std::make_unique<TzdUDFTan>());
    reg.RegisterFunction(std::make_unique<TzdUDFTrim>());
    reg.RegisterFunction(std::make_unique<TzdUDFUpper>());
    reg.RegisterFunction(std::make_unique<TzdUDFVal>());
}

}  // namespace zent::dbf
