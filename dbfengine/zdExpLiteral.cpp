#include "zdExpLiteral.h"

#include "zd6_glbl.h"

namespace zent::dbf {

std::optional<std::string> ExpTextLiteral(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    const std::string t(text);
    if (t.find('\'') == std::string::npos) return "'" + t + "'";
    if (t.find('"') == std::string::npos) return "\"" + t + "\"";
    if (t.find(']') == std::string::npos) return "[" + t + "]";
    return std::nullopt;
}

std::string ExpQuote(std::string_view text) {
    auto literal = ExpTextLiteral(text);
    if (!literal) throw EZedirizExpression(zdFormat("Text %s cannot be used in a filter", {std::string(text)}));
    return *literal;
}

}  // namespace zent::dbf
