#pragma once
// Reading ADIF (.adi) text: standard C++ only, so both logbook programs link it.
//
// The reader works on the file's bytes. Every name, type and value it hands
// out is a view into the caller's buffer, which must outlive the result; a
// value is exactly as many bytes as its specifier declares, clamped to the end
// of the input, and is never decoded here (see decodeUtf8Value and the file's
// `utf8` flag for how to turn it into text).
//
//   const std::string bytes = readWholeFile(path);
//   const zent::adif::Document doc = zent::adif::parse(bytes);
//   for (std::size_t i = 0; i < doc.recordCount(); ++i)
//       if (const zent::adif::Field* call = doc.find(doc.record(i), "CALL")) use(call->value);
//
// Rules: a byte-order mark is skipped. The header is the text before the
// first <EOH> (any letter case, anywhere on a line) unless the input begins
// with "<"; an input without <EOH> has no header. Field names and <EOR> are
// matched without regard to case; a length has any number of digits and may
// be followed by ":" and a type. Text between specifiers is ignored, so line
// breaks do not matter. Fields after the last <EOR> belong to no record and
// are counted in `trailingFields`.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace zent::adif {

struct Field {
    std::string_view name;  // as written
    std::string_view type;  // empty when none is given
    std::string_view value; // the declared number of bytes (fewer only at the end of the input)
};

struct Document {
    bool bom = false;             // the input began with a UTF-8 byte-order mark
    bool utf8 = false;            // a mark, or non-ASCII bytes that are all valid UTF-8
    bool hasHeader = false;
    std::string_view headerText;  // the text before <EOH> (without the mark)
    std::string_view body;        // the text after <EOH>; all of it (without the mark) when there is no header
    std::vector<Field> headerFields;
    std::size_t trailingFields = 0;   // fields after the last <EOR>: an unfinished record
    std::vector<Field> trailing;      // those fields themselves
    bool lengthPastEnd = false;       // some value was declared longer than the input left

    std::size_t recordCount() const { return recordEnds.size(); }
    std::span<const Field> record(std::size_t i) const;

    // The first field of that name (ASCII letters compared without regard to case), or null.
    static const Field* find(std::span<const Field> fields, std::string_view name);

    std::vector<Field> fields;            // the fields of all records, record after record
    std::vector<std::size_t> recordEnds;  // end of each record in `fields`
};

// `noHeader` reads the whole input as records (files from writers that put
// no header); an <EOH> met before the first <EOR> still closes a header.
Document parse(std::string_view bytes, bool noHeader = false);

// ASCII-only case-insensitive equality (field names are ASCII).
bool equalsNoCase(std::string_view a, std::string_view b);

// True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates).
bool isValidUtf8(std::string_view bytes);
// True when the bytes contain a NUL or other control bytes a text file never holds.
bool looksBinary(std::string_view bytes);

// A value of a UTF-8 file whose writer cut it inside a character: the bytes
// without that last, incomplete character. Complete values come back whole.
std::string_view withoutCutCharacter(std::string_view utf8Value);

} // namespace zent::adif
