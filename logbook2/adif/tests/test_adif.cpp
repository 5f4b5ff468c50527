// The ADIF reader on hand-made cases and on the real files of other logging
// programs, the writer, and the band edges.
#include "AdifBands.h"
#include "AdifReader.h"
#include "AdifWriter.h"
#include "AdifSamples.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace zent::adif;
using namespace zent::adif::testing;

namespace {

// A missing field gives "<absent>", while a field of length zero gives "", so a case can tell the
// two apart. The value is copied out of the document. `record` must be below recordCount(), which
// the callers assert first.
std::string value(const Document& d, std::size_t record, const char* name) {
    const Field* f = Document::find(d.record(record), name);
    return f ? std::string(f->value) : std::string("<absent>");
}

// Rows fill these members by position. `trailing` and `header` come last with defaults, so a row
// names them only when fields are left over after the last <EOR> or a header was met. firstRecord
// need not be complete: only the names in it are compared.
struct ReaderCase {
    const char* what;
    std::string input;
    bool noHeader;
    std::size_t records;
    std::map<std::string, std::string> firstRecord; // name -> value ("<absent>" when missing)
    std::size_t trailing = 0;
    bool header = false;
};

} // namespace

// The counted length decides where a value ends, not the text in it. In the three-digit row, 100
// x's plus the ten bytes of "<EOR> abcd" make 110, so that <EOR> is data and CALL still falls in
// the same record. Fields with no <EOR> after them form no record and are only counted: the row
// cut short after CALL and MODE expects one record and a trailing count of 2.
TEST(AdifReader, HandMadeCases) {
    const std::vector<ReaderCase> cases = {
        {"lower-case names and <eor>, a type, line breaks inside a record",
         "<call:6>WN4AZY<band:3>20M<mode:4>RTTY\n<qso_date:8:d>19960513<time_on:4>1305<eor>\n"
         "<call:5>N6MRQ\n<band:2>2M<mode:2>FM <qso_date:8:d>19961231<time_on:6>235959<eor>\n",
         false, 2, {{"CALL", "WN4AZY"}, {"QSO_DATE", "19960513"}, {"MODE", "RTTY"}}},
        {"header with <EOH> on the same line as its fields", "Made by us\n<ADIF_VER:5>3.1.0 <PROGRAMID:3>abc <eoh>\n"
         "<CALL:4>K1AB<EOR>", false, 1, {{"CALL", "K1AB"}, {"ADIF_VER", "<absent>"}}, 0, true},
        {"indented <eoh> after several header lines", "Log\n  Records: 1\n    <eoh>\n<CALL:4>K1AB<eor>", false, 1,
         {{"CALL", "K1AB"}}, 0, true},
        {"no header: the input starts with <", "<CALL:4>K1AB<EOR><CALL:4>K2CD<EOR>", false, 2, {{"CALL", "K1AB"}}},
        {"text but no <EOH>: everything is records", "DigiPan log\r\n<CALL:4>K1AB<EOR>\r\n", false, 1,
         {{"CALL", "K1AB"}}},
        {"header read as records on request still ends at <EOH>", "x\n<PROGRAMID:2>ab<EOH><CALL:4>K1AB<EOR>", true, 1,
         {{"CALL", "K1AB"}, {"PROGRAMID", "<absent>"}}, 0, true},
        {"mixed-case <Eor>", "<CALL:4>K1AB<Eor><CALL:4>K2CD<eOR>", false, 2, {{"CALL", "K1AB"}}},
        {"three-digit length and a value holding < and <EOR>", "<COMMENT:110>" + std::string(100, 'x') + "<EOR> abcd<CALL:4>K1AB<EOR>",
         false, 1, {{"COMMENT", std::string(100, 'x') + "<EOR> abcd"}, {"CALL", "K1AB"}}},
        {"type after a one- and a two-digit length", "<NAME:12:S>Jonathan Doe<FREQ:6:N>14.205<EOR>", false, 1,
         {{"NAME", "Jonathan Doe"}, {"FREQ", "14.205"}}},
        {"one field per line, many lines", "<A:1>1\n<B:1>2\n<C:1>3\n<D:1>4\n<E:1>5\n<F:1>6\n<G:1>7\n<H:1>8\n<I:1>9\n"
         "<J:1>a\n<K:1>b\n<L:1>c\n<CALL:4>K1AB\n<EOR>\n", false, 1, {{"CALL", "K1AB"}, {"L", "c"}}},
        {"zero length, hyphenated name", "<CALL:0><TEN-TEN:4>1234<EOR>", false, 1, {{"CALL", ""}, {"TEN-TEN", "1234"}}},
        {"a record cut short keeps the records before it", "<CALL:4>K1AB<EOR><CALL:4>K2CD<MODE:2>CW", false, 1,
         {{"CALL", "K1AB"}}, 2},
        {"a length past the end is clamped", "<CALL:4>K1AB<EOR><NAME:99999999999999999999999>Bob", false, 1,
         {{"CALL", "K1AB"}}, 1},
        {"broken specifiers are text", "<CALL:>x<CALL 4>y<:3>abc<CALL:4x>zz<CALL:4>K1AB<EOR>", false, 1,
         {{"CALL", "K1AB"}}},
        {"header only", "hdr\n<EOH>\n", false, 0, {}, 0, true},
        {"empty input", "", false, 0, {}},
        {"a byte-order mark before <", "\xEF\xBB\xBF<CALL:4>K1AB<EOR>", false, 1, {{"CALL", "K1AB"}}},
    };
    // `c` refers into `cases`, so the input outlives the document, whose fields are views into it.
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Document d = parse(c.input, c.noHeader);
        // An ASSERT, because value() below reads record 0. Rows that expect no records have an
        // empty firstRecord, so the loop never asks for a record there.
        ASSERT_EQ(d.recordCount(), c.records);
        EXPECT_EQ(d.trailingFields, c.trailing);
        EXPECT_EQ(d.hasHeader, c.header);
        for (const auto& [name, v] : c.firstRecord) EXPECT_EQ(value(d, 0, name.c_str()), v) << name;
    }
}

// Pins down where the parts of a file are cut: the mark belongs to no text, the header text stops
// just before <EOH>, and the body starts just after its closing bracket.
TEST(AdifReader, HeaderTextAndFieldsAreKept) {
    const Document d = parse("\xEF\xBB\xBFLog of K1AB\n<ADIF_VER:5>3.1.0 <PROGRAMID:3>abc\n<EOH>\n<CALL:4>K1AB<EOR>");
    EXPECT_TRUE(d.bom);
    EXPECT_TRUE(d.utf8);
    // The line break before <EOH> stays in the header text, and the fields inside it are kept here
    // as raw text as well as being listed in headerFields.
    EXPECT_EQ(d.headerText, "Log of K1AB\n<ADIF_VER:5>3.1.0 <PROGRAMID:3>abc\n");
    // Stops the test before headerFields[1] could be read out of range.
    ASSERT_EQ(d.headerFields.size(), 2u);
    EXPECT_EQ(d.headerFields[1].name, "PROGRAMID");
    EXPECT_EQ(d.headerFields[1].value, "abc");
    // The line break after <EOH> is part of the body; the reader does not trim it.
    EXPECT_EQ(d.body, "\n<CALL:4>K1AB<EOR>");
    EXPECT_FALSE(d.lengthPastEnd);
    // NAME claims nine bytes and only the three of "Bob" are left, so the value is clamped and the
    // flag records it.
    EXPECT_TRUE(parse("<CALL:4>K1AB<EOR><NAME:9>Bob").lengthPastEnd);
    EXPECT_EQ(parse("x\n<A:1>b<eoh>rest", true).body, "rest"); // header met while reading records
}

TEST(AdifReader, EncodingOfTheFile) {
    struct Case { std::string input; bool utf8; };
    // Lengths count bytes, so the same town name takes 9 in UTF-8, where the accented letter needs
    // two bytes, and 8 in Windows-1252. The literals are split before "al" because a hex escape
    // takes in every hex digit that follows, and "a" is one.
    const Case cases[] = {
        {"<QTH:9>Montr\xC3\xA9" "al<EOR>", true},    // non-ASCII and valid UTF-8
        {"<QTH:8>Montr\xE9" "al<EOR>", false},       // Windows-1252
        {"<QTH:4>Nice<EOR>", false},                 // plain ASCII: either reading is the same
        {"\xEF\xBB\xBF<QTH:4>Nice<EOR>", true},      // a mark says so
        {"<QTH:3>\xED\xA0\x80<EOR>", false},         // an encoded surrogate is not UTF-8
        {"<QTH:2>\xC0\xAF<EOR>", false},             // an overlong form is not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.input).utf8, c.utf8) << c.input;
}

// A length counted in bytes can end a value in the middle of a UTF-8 character. Only an unfinished
// character at the very end is removed: in the second case the closing C3 promises one more byte
// and goes, while the complete C3 B4 earlier in the text stays.
TEST(AdifReader, AValueCutInsideACharacterLosesOnlyThatCharacter) {
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"Montr\xC3\xA9" "al", "Montr\xC3\xA9" "al"},
        {"C\xC3\xB4t\xC3", "C\xC3\xB4t"},           // two-byte character cut after its lead byte
        {"ab\xE2\x82", "ab"},                       // three-byte character cut after two
        {"ab\xF0\x9F\x98", "ab"},                   // four-byte character cut after three
        {"ab\xF0\x9F\x98\x80", "ab\xF0\x9F\x98\x80"},
        {"", ""},
        {"\x80\x80\x80\x80\x80", "\x80\x80\x80\x80\x80"}, // no lead byte: left alone
    };
    // Both sides are compared as bytes, so a complete character at the end, such as the four-byte
    // one, must come back unchanged.
    for (const Case& c : cases) EXPECT_EQ(withoutCutCharacter(c.in), c.out);
}

TEST(AdifReader, BinaryInputIsRecognised) {
    // The explicit length 7 is needed because the data holds zero bytes; built from the bare
    // literal, the string would stop after the first four.
    EXPECT_TRUE(looksBinary(std::string("PK\x03\x04\0\0\x14", 7)));
    // Carriage return, line feed, tab and the 0x1A that old DOS files end with are control
    // characters too, yet they must not make a log count as binary.
    EXPECT_FALSE(looksBinary("Log\r\n<CALL:4>K1AB<EOR>\r\n\t\x1A"));
}

TEST(AdifReader, RealFilesGiveEveryRecordWithItsFields) {
    // The sample files may be absent, so the test reports itself as skipped instead of failing.
    if (!haveSamples()) GTEST_SKIP() << "the real ADIF files are not on this machine";
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.file);
        // Held in a named variable because the fields of `d` are views into these bytes.
        const std::string bytes = readSample(s.file);
        const Document d = parse(bytes);
        // Must hold before the loop below, which computes recordCount() - 1 as an unsigned number
        // and reads that record. A sample therefore needs at least one record.
        ASSERT_EQ(d.recordCount(), s.records);
        EXPECT_EQ(d.trailingFields, 0u);
        EXPECT_FALSE(d.lengthPastEnd);
        EXPECT_TRUE(d.hasHeader);
        // Comparing the last record as well as the first shows whether the reader lost its place
        // somewhere in between. The cast of 0 to std::size_t gives both pairs the same type,
        // without which the braced list could not be deduced.
        for (const auto& [i, c] : {std::pair{std::size_t(0), s.first}, std::pair{d.recordCount() - 1, s.last}}) {
            EXPECT_EQ(value(d, i, "CALL"), c.call);
            EXPECT_EQ(value(d, i, "QSO_DATE"), c.date);
            EXPECT_EQ(value(d, i, "TIME_ON"), c.time);
            EXPECT_EQ(value(d, i, "BAND"), c.band);
            EXPECT_EQ(value(d, i, "FREQ"), c.freq);
            EXPECT_EQ(value(d, i, "MODE"), c.mode);
        }
    }
}

TEST(AdifReader, RealFilesWithNonAsciiTextAreReadAsUtf8) {
    if (!haveSamples()) GTEST_SKIP() << "the real ADIF files are not on this machine";
    const std::string qrz = readSample("qrz.adi");
    const Document d = parse(qrz);
    EXPECT_TRUE(d.utf8);
    // With no mark in this file, the UTF-8 verdict above can only come from the bytes themselves.
    EXPECT_FALSE(d.bom);
    int montreal = 0;
    for (std::size_t i = 0; i < d.recordCount(); ++i)
        if (value(d, i, "QTH") == "Montr\xC3\xA9" "al") ++montreal;
    // Exactly one record has this town in its two-byte spelling.
    EXPECT_EQ(montreal, 1);

    const std::string log4omBytes = readSample("Log4OM.adi");
    const Document log4om = parse(log4omBytes);
    EXPECT_TRUE(log4om.bom);
    EXPECT_TRUE(log4om.utf8);
    // The header text begins with the file's first visible characters, so the mark was taken off
    // before it.
    EXPECT_EQ(log4om.headerText.substr(0, 4), "#+++");
}

TEST(AdifWriter, WritesLengthsInBytesAndReadsBack) {
    std::string out;
    // The writer puts its output into `out`, which therefore has to live as long as the writer is
    // used.
    Writer w(out);
    w.line("Version 1.01");
    w.line("Contacts of mylog.cds");
    w.field("ADIF_VER", "1.00");
    w.endHeader();
    w.field("STX", "12");
    // An empty value is still written, as <CALL:0>, and must come back as present but empty.
    w.field("CALL", "");
    w.field("QTH", "Montr\xE9" "al");
    // The value is 14 bytes long: 1 + 1 + 5 + 1 + 6. The written length is what lets the reader
    // step over the <EOR> inside it.
    w.field("COMMENT", "a <EOR> inside");
    w.endRecord();
    // Header fields stand on lines of their own, while after endHeader() the fields of a record
    // run together and only <EOR> ends the line.
    EXPECT_EQ(out, "Version 1.01\r\nContacts of mylog.cds\r\n<ADIF_VER:4>1.00\r\n<EOH>\r\n"
                   "<STX:2>12<CALL:0><QTH:8>Montr\xE9" "al<COMMENT:14>a <EOR> inside<EOR>\r\n");
    const Document d = parse(out);
    ASSERT_EQ(d.recordCount(), 1u);
    EXPECT_EQ(value(d, 0, "COMMENT"), "a <EOR> inside");
    EXPECT_EQ(value(d, 0, "CALL"), "");
    EXPECT_EQ(value(d, 0, "QTH"), "Montr\xE9" "al");
    // The two free text lines do not count as fields; ADIF_VER is the only one in the header.
    EXPECT_EQ(d.headerFields.size(), 1u);
}

TEST(AdifBands, EdgesBelongToTheirBand) {
    struct Case { double mhz; const char* band; };
    // Both edges are inclusive: 1.8 and 2.0 are in 160m and 7.3 is in 40m, while 1.79 and 7.31 lie
    // outside and give no band. Zero and negative frequencies give none either. A null `band`
    // marks the cases that expect no answer.
    const Case cases[] = {
        {1.8, "160m"},  {2.0, "160m"},  {1.79, nullptr}, {3.5, "80m"},   {3.501, "80m"}, {5.357, "60m"},
        {7.0, "40m"},   {7.3, "40m"},   {7.31, nullptr}, {14.0, "20m"},  {14.001, "20m"}, {14.35, "20m"},
        {18.16421, "17m"}, {29.7, "10m"}, {50.0, "6m"},  {146.655, "2m"}, {148.1, nullptr}, {432.1, "70cm"},
        {1296.0, "23cm"}, {0.1365, "2190m"}, {0.0, nullptr}, {-14.2, nullptr},
    };
    for (const Case& c : cases) {
        const auto b = bandOfFrequency(c.mhz);
        if (c.band) {
            // Has to stop the test when there is no value, since the next line dereferences it.
            ASSERT_TRUE(b.has_value()) << c.mhz;
            EXPECT_EQ(*b, c.band) << c.mhz;
        } else {
            EXPECT_FALSE(b.has_value()) << c.mhz;
        }
    }
    // Band names match in either letter case, but the unit is required: "20" alone is refused.
    EXPECT_TRUE(isBandName("20M"));
    EXPECT_TRUE(isBandName("70cm"));
    EXPECT_FALSE(isBandName("20"));
}
