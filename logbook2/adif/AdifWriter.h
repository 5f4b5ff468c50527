#pragma once
// Writing ADIF (.adi) text: standard C++ only, so both logbook programs link it.
//
// Values are bytes already in the file's encoding; every length written is
// the value's length in bytes, so readers that count bytes take exactly the
// value. Lines end with CR LF.
//
//   std::string out;
//   zent::adif::Writer w(out);
//   w.line("Version 1.01");
//   w.field("ADIF_VER", "1.00");
//   w.endHeader();
//   w.field("CALL", call); w.field("BAND", "20M");
//   w.endRecord();
#include <string>
#include <string_view>

namespace zent::adif {

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    // A line of header text, as it is, ended by CR LF.
    void line(std::string_view text);
    // "<NAME:n>value"; an empty value is written with length 0. A header
    // field given before endHeader() is put on a line of its own.
    void field(std::string_view name, std::string_view value);
    void endHeader(); // "<EOH>" on its own line
    void endRecord(); // "<EOR>" and the line end

private:
    std::string& out_;
    bool inHeader_ = true;
};

} // namespace zent::adif
