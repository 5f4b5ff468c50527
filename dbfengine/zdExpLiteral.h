// Text literals for expressions built from what an operator typed: the
// text is enclosed in a delimiter it does not contain, so that no typed
// character can end the literal early and add to the expression.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zent::dbf {

// The literal for text ('...', "..." or [...], the first delimiter the text
// lacks), or nothing when the text holds every delimiter or a control
// character.
std::optional<std::string> ExpTextLiteral(std::string_view text);

// As ExpTextLiteral, raising EZedirizExpression "Text %s cannot be used in a
// filter" when the text cannot be quoted.
std::string ExpQuote(std::string_view text);

}  // namespace zent::dbf
