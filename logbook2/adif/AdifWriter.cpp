#include "AdifWriter.h"

namespace zent::adif {

void Writer::line(std::string_view text) {
    out_.append(text);
    out_.append("\r\n");
}

void Writer::field(std::string_view name, std::string_view value) {
    out_ += '<';
    out_.append(name);
    out_ += ':';
    out_.append(std::to_string(value.size()));
    out_ += '>';
    out_.append(value);
    if (inHeader_) out_.append("\r\n");
}

void Writer::endHeader() {
    line("<EOH>");
    inHeader_ = false;
}

void Writer::endRecord() { line("<EOR>"); }

} // namespace zent::adif
