// Built-in functions of the expression language (unit zd6_fctn): text,
// date, numeric, trigonometric, financial and logical functions in the
// dBase style, one instance of each in GlobalFunctions().
#pragma once

#include "zdExpHandler.h"

namespace zent::dbf {

// The closing semicolon is part of the macro, so uses stand without one. Execute is only declared
// here; a class added with it needs its definition in the .cpp file or the program does not link.
// The override marks make the compiler report a base signature that has changed.
#define ZD_EXP_FUNCTION(Cls, Base, NameText)                                   \
    class Cls : public Base {                                                  \
    public:                                                                    \
        std::string Name() const override { return NameText; }                 \
        uint8_t Execute(TzdExpFunction& call, TzdExpValue& result) override;   \
    };

// The text is the name used in expressions and, through Name(), in error messages. The registry
// compares upper-case forms, so its letter case does not matter for lookup, but two functions must
// not share a name.
ZD_EXP_FUNCTION(TzdUDFAbsolute, TzdUserDefFunction, "ABS")
ZD_EXP_FUNCTION(TzdUDFAllTrim, TzdUserDefFunction, "ALLTRIM")
ZD_EXP_FUNCTION(TzdUDFArcCos, TzdUserDefFunction, "ACOS")
ZD_EXP_FUNCTION(TzdUDFArcSin, TzdUserDefFunction, "ASIN")
ZD_EXP_FUNCTION(TzdUDFArcTan, TzdUserDefFunction, "ATAN")
ZD_EXP_FUNCTION(TzdUDFArcTan2, TzdUserDefFunction, "ATN2")
ZD_EXP_FUNCTION(TzdUDFAsc, TzdUserDefFunction, "ASC")
ZD_EXP_FUNCTION(TzdUDFAt, TzdUserDefFunction, "AT")
ZD_EXP_FUNCTION(TzdUDFAtC, TzdUserDefFunction, "ATC")
ZD_EXP_FUNCTION(TzdUDFBetween, TzdUserDefFunction, "BETWEEN")
ZD_EXP_FUNCTION(TzdUDFCeiling, TzdUserDefFunction, "CEILING")
ZD_EXP_FUNCTION(TzdUDFChr, TzdUserDefFunction, "CHR")
ZD_EXP_FUNCTION(TzdUDFCosine, TzdUserDefFunction, "COS")
ZD_EXP_FUNCTION(TzdUDFCTOD, TzdUserDefFunction, "CTOD")
ZD_EXP_FUNCTION(TzdUDFDate, TzdUserDefFunction, "DATE")
ZD_EXP_FUNCTION(TzdUDFDescend, TzdUserDefFunction, "DESCEND")
ZD_EXP_FUNCTION(TzdUDFDOW, TzdUserDefFunction, "DOW")
ZD_EXP_FUNCTION(TzdUDFDTOC, TzdUserDefFunction, "DTOC")
ZD_EXP_FUNCTION(TzdUDFDegToRad, TzdUserDefFunction, "DTOR")
ZD_EXP_FUNCTION(TzdUDFDTOS, TzdUserDefFunction, "DTOS")
ZD_EXP_FUNCTION(TzdUDFEmpty, TzdUserDefFunction, "EMPTY")
ZD_EXP_FUNCTION(TzdUDFFloor, TzdUserDefFunction, "FLOOR")
ZD_EXP_FUNCTION(TzdUDFFutureValue, TzdUserDefFunction, "FV")
ZD_EXP_FUNCTION(TzdUDFIIF, TzdUserDefFunction, "IIF")
ZD_EXP_FUNCTION(TzdUDFInlist, TzdUserDefFunction, "INLIST")
ZD_EXP_FUNCTION(TzdUDFInt, TzdUserDefFunction, "INT")
ZD_EXP_FUNCTION(TzdUDFLeft, TzdUserDefFunction, "LEFT")
ZD_EXP_FUNCTION(TzdUDFLen, TzdUserDefFunction, "LEN")
ZD_EXP_FUNCTION(TzdUDFLog, TzdUserDefFunction, "LOG")
ZD_EXP_FUNCTION(TzdUDFLog10, TzdUserDefFunction, "LOG10")
ZD_EXP_FUNCTION(TzdUDFLower, TzdUserDefFunction, "LOWER")
ZD_EXP_FUNCTION(TzdUDFLTrim, TzdUserDefFunction, "LTRIM")
ZD_EXP_FUNCTION(TzdUDFMax, TzdUserDefFunction, "MAX")
ZD_EXP_FUNCTION(TzdUDFMin, TzdUserDefFunction, "MIN")
ZD_EXP_FUNCTION(TzdUDFMod, TzdUserDefFunction, "MOD")

// Base of PADC, PADL and PADR: the fill character, the width and the text
// of a call are worked out here; Place puts them together.
class TzdUDFPadMain : public TzdUserDefFunction {
public:
    // Shared by the three PAD functions and not meant to be overridden by them. It returns early
    // when the text already fills the width, so Place is called for real padding alone.
    uint8_t Execute(TzdExpFunction& call, TzdExpValue& result) override;

protected:
    // Called with a width greater than the size of text, and has to return exactly width bytes.
    // Implementations may subtract the sizes without a test because of this.
    virtual std::string Place(const std::string& text, size_t width, char fill) const = 0;
};
// Overrides Name and Place but leaves Execute inherited, which is why the general macro does not
// serve here: it would declare an Execute for each class.
#define ZD_EXP_PAD(Cls, NameText)                                                   \
    class Cls : public TzdUDFPadMain {                                              \
    public:                                                                         \
        std::string Name() const override { return NameText; }                      \
                                                                                    \
    protected:                                                                      \
        std::string Place(const std::string& text, size_t width, char fill) const override; \
    };
// The three differ just in where the fill goes: PADC on both sides, PADL in front and PADR behind
// the text.
ZD_EXP_PAD(TzdUDFPadC, "PADC")
ZD_EXP_PAD(TzdUDFPadL, "PADL")
ZD_EXP_PAD(TzdUDFPadR, "PADR")
#undef ZD_EXP_PAD

ZD_EXP_FUNCTION(TzdUDFPi, TzdUserDefFunction, "PI")
ZD_EXP_FUNCTION(TzdUDFPresentValue, TzdUserDefFunction, "PV")
ZD_EXP_FUNCTION(TzdUDFProper, TzdUserDefFunction, "PROPER")
ZD_EXP_FUNCTION(TzdUDFRight, TzdUserDefFunction, "RIGHT")
ZD_EXP_FUNCTION(TzdUDFTrim, TzdUserDefFunction, "TRIM")
class TzdUDFRTrim : public TzdUDFTrim {
public:
    // A second name for TRIM. Execute is inherited, so a change to TRIM changes RTRIM too, while
    // messages show the name the call was written with.
    std::string Name() const override { return "RTRIM"; }
};
// Registered like the others under its upper-case form, so the mixed-case name "Round" below is
// found as ROUND.
ZD_EXP_FUNCTION(TzdUDFRadToDeg, TzdUserDefFunction, "RTOD")
ZD_EXP_FUNCTION(TzdUDFRound, TzdUserDefFunction, "Round")
ZD_EXP_FUNCTION(TzdUDFSin, TzdUserDefFunction, "SIN")
ZD_EXP_FUNCTION(TzdUDFSoundex, TzdUserDefFunction, "SOUNDEX")
ZD_EXP_FUNCTION(TzdUDFSpace, TzdUserDefFunction, "SPACE")
ZD_EXP_FUNCTION(TzdUDFStr, TzdUserDefFunction, "STR")
ZD_EXP_FUNCTION(TzdUDFStrTran, TzdUserDefFunction, "STRTRAN")
class TzdUDFStrZero : public TzdUDFStr {
public:
    // Reached through the call node during the inherited work as well, so a width that is too
    // large is reported under this name and not as STR.
    std::string Name() const override { return "STRZERO"; }
    // Derives from TzdUDFStr because it first runs that Execute on the same call and then changes
    // the text in place. Width, decimals and overflow handling thus stay the same as for STR.
    uint8_t Execute(TzdExpFunction& call, TzdExpValue& result) override;
};
// Arguments are not declared anywhere in these classes. Their number and types are checked when
// Execute asks for them, so a wrong call shows up at evaluation and not at compilation.
ZD_EXP_FUNCTION(TzdUDFSubStr, TzdUserDefFunction, "SUBSTR")
ZD_EXP_FUNCTION(TzdUDFTan, TzdUserDefFunction, "TAN")
ZD_EXP_FUNCTION(TzdUDFUpper, TzdUserDefFunction, "UPPER")
ZD_EXP_FUNCTION(TzdUDFVal, TzdUserDefFunction, "VAL")

#undef ZD_EXP_FUNCTION

// Fills a registry with one instance of every function above, in the
// engine's registration order.
void RegisterBuiltinFunctions(TzdFunctionReg& reg);

}  // namespace zent::dbf
