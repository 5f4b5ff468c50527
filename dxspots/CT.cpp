#include "CT.h"

#include <fstream>
#include <sstream>

namespace zent {

namespace {

bool isWordChar(char c) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ') return true;
    switch (c) {
    case '_': case '/': case '?': case '.': case '-': case '(': case ')': case '&': return true;
    // Entity names carry commas and apostrophes ("Juan de Nova, Europa",
    // "Cote d'Ivoire"); cutting there shifts every later cell of the row.
    case ',': case '\'': return true;
    default: return false;
    }
}

std::string trimBlanks(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

std::vector<std::string> ParseCtyLine(std::string_view line) {
    std::vector<std::string> cells;
    bool inToken = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (isWordChar(line[i])) {
            if (!inToken) start = i;
            inToken = true;
        } else {
            if (inToken) cells.push_back(trimBlanks(line.substr(start, i - start)));
            inToken = false;
        }
    }
    return cells;
}

bool CountryTable::load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        loadText({});
        if (error) *error = "Cannot open file \"" + path + "\".";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    loadText(ss.str());
    return true;
}

void CountryTable::loadText(std::string_view text) {
    lines_.clear();
    rows_.clear();
    for (std::size_t pos = 0; pos < text.size();) {
        auto nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = nl + 1;
        if (line.substr(0, 2) != "  ") lines_.emplace_back(line);
    }
    rows_.resize(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (std::string_view(lines_[i]).substr(0, 3) != "   ") rows_[i] = ParseCtyLine(lines_[i]);
}

std::string CountryTable::cell(std::size_t row, std::size_t column) const {
    if (row >= rows_.size() || column >= rows_[row].size()) return {};
    return rows_[row][column];
}

int CountryTable::findEntity(std::string_view name) const {
    if (name.size() <= 2) return -1;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (!rows_[i].empty() && rows_[i][0] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace zent
