#include "ReferenceTables.h"

#include "CT.h"

#include <algorithm>

namespace zent::log2 {

const std::vector<StateRow>& stateReferenceRows() {
    static const std::vector<StateRow> rows = [] {
        const char* states[][2] = {
            {"AK", "Alaska"},        {"AL", "Alabama"},      {"AR", "Arkansas"},       {"AZ", "Arizona"},
            {"CA", "California"},    {"CO", "Colorado"},     {"CT", "Connecticut"},    {"DE", "Delaware"},
            {"FL", "Florida"},       {"GA", "Georgia"},      {"HI", "Hawaii"},         {"IA", "Iowa"},
            {"ID", "Idaho"},         {"IL", "Illinois"},     {"IN", "Indiana"},        {"KS", "Kansas"},
            {"KY", "Kentucky"},      {"LA", "Louisiana"},    {"MA", "Massachusetts"},  {"MD", "Maryland"},
            {"ME", "Maine"},         {"MI", "Michigan"},     {"MN", "Minnesota"},      {"MO", "Missouri"},
            {"MS", "Mississippi"},   {"MT", "Montana"},      {"NC", "North Carolina"}, {"ND", "North Dakota"},
            {"NE", "Nebraska"},      {"NH", "New Hampshire"}, {"NJ", "New Jersey"},    {"NM", "New Mexico"},
            {"NV", "Nevada"},        {"NY", "New York"},     {"OH", "Ohio"},           {"OK", "Oklahoma"},
            {"OR", "Oregon"},        {"PA", "Pennsylvania"}, {"RI", "Rhode Island"},   {"SC", "South Carolina"},
            {"SD", "South Dakota"},  {"TN", "Tennessee"},    {"TX", "Texas"},          {"UT", "Utah"},
            {"VA", "Virginia"},      {"VT", "Vermont"},      {"WA", "Washington"},     {"WI", "Wisconsin"},
            {"WV", "West Virginia"}, {"WY", "Wyoming"},
        };
        std::vector<StateRow> r;
        for (const auto& s : states) r.push_back({QString::fromLatin1(s[0]), QString::fromLatin1(s[1])});
        return r;
    }();
    return rows;
}

std::vector<DxccRow> dxccReferenceRows(const CountryTable& table) {
    std::vector<DxccRow> rows;
    for (std::size_t i = 0; i < table.rows().size(); ++i) {
        const QString prefix = QString::fromStdString(table.cell(i, CountryTable::Prefix));
        const QString name = QString::fromStdString(table.cell(i, CountryTable::Name));
        if (prefix.isEmpty() || name.isEmpty() || prefix.startsWith(QLatin1Char('*'))) continue;
        // A row cut in the wrong place has a number where the prefix belongs;
        // every real prefix has a letter.
        if (std::none_of(prefix.begin(), prefix.end(), [](QChar c) { return c.isLetter(); })) continue;
        rows.push_back({prefix, name, QString::fromStdString(table.cell(i, CountryTable::CQ)),
                        QString::fromStdString(table.cell(i, CountryTable::ITU)),
                        QString::fromStdString(table.cell(i, CountryTable::Continent))});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const DxccRow& a, const DxccRow& b) { return a.prefix < b.prefix; });
    return rows;
}

} // namespace zent::log2
