/*
 * Turns an entity name into its call prefix by looking it up in a fixed table. LookupEntityPrefix
 * brings the given name and each table name into the same form with UpperTrimmed and takes the
 * first entry that is equal. The table is built once and then shared read-only, so a look-up
 * changes no state and look-ups need no particular order. A name that is not found is no error:
 * both result texts are simply empty.
 */
#include "EntityPrefixes.h"

#include <algorithm>
#include <cctype>

namespace zent::log1 {

namespace {
// Brings a name into the form used for comparing: blanks at both ends go, letters become upper
// case, and everything between them stays, including inner blanks and punctuation. " The GAmbia "
// becomes "THE GAMBIA". Only the blank character is trimmed, so a tab at either end stays and
// prevents a match.
std::string UpperTrimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // The view is copied here because it points at the caller's text, which must not be changed.
    std::string out(s);
    // std::toupper is defined only for values of unsigned char and EOF; without the inner cast a
    // byte above 127 could reach it as a negative number.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

// Gives the shared table, which lives until the program ends, so references and the texts in it
// may be kept. Several spellings may lead to one prefix, as "Kampuchea" and "Cambodia" both give
// XU. To accept another spelling, add an entry of its own, since the look-up does no partial
// matching. Write the prefix in upper case and without blanks: it is handed out exactly as it
// stands here, and only names are normalised.
const std::vector<EntityPrefix>& EntityPrefixList() {
    // Built on the first call and kept from then on; the language makes this first construction
    // happen once even when several threads arrive together.
    static const std::vector<EntityPrefix> list{
    {"Afghanistan", "YA"}, {"African Italy", "IG9"}, {"Agalega & St.Brandon", "3B6"}, {"Aland Is.", "OH0"},
    {"Alaska", "KL"}, {"Albania", "ZA"}, {"Algeria", "7X"}, {"American Samoa", "KH8"},
    {"Amsterdam & St.Paul", "FT5Z"}, {"Amsterdam & St.Paul Is.", "FT5Z"}, {"Andaman & Nicobar", "VU4"},
    {"Andorra", "C3"}, {"Angola", "D2"}, {"Anguilla", "VP2E"}, {"Antarctica", "CE9"}, {"Antigua & Barbuda", "V2"},
    {"Argentina", "LU"}, {"Armenia", "EK"}, {"Aruba", "P4"}, {"Ascension I.", "ZD8"}, {"Asiatic Russia", "UA9"},
    {"Auckland & Campbell", "ZL9"}, {"Austral Is.", "FO/A"}, {"Australia", "VK"}, {"Austria", "OE"},
    {"Aves I.", "YV0"}, {"Azerbaijan", "4J"}, {"Azores", "CU"}, {"Bahamas", "C6"}, {"Bahrain", "A9"},
    {"Baker & Howland Is.", "KH1"}, {"Balearic I.", "EA6"}, {"Balearic Is.", "EA6"}, {"Banaba", "T33"},
    {"Bangladesh", "S2"}, {"Barbados", "8P"}, {"Bear I.", "JW/B"}, {"Belarus", "EU"}, {"Belgium", "ON"},
    {"Belize", "V3"}, {"Benin", "TY"}, {"Bermuda", "VP9"}, {"Bhutan", "A5"}, {"Bolivia", "CP"},
    {"Bonaire, Curacao(Neth Antilles)", "PJ2"}, {"Bosnia-Herzegovina", "T9"}, {"Botswana", "A2"}, {"Bouvet", "3Y/B"},
    {"Brazil", "PY"}, {"British Virgin Is.", "VP2V"}, {"Brunei", "V8"}, {"Bulgaria", "LZ"}, {"Burkina Faso", "XT"},
    {"Burundi", "9U"}, {"Cambodia", "XU"}, {"Cameroon", "TJ"}, {"Canada", "VE"}, {"Canary I.", "EA8"},
    {"Canary Is.", "EA8"}, {"Cape Verde", "D4"}, {"Cayman Is.", "ZF"}, {"Central African Rep.", "TL"},
    {"Central Kiribati", "T31"}, {"Ceuta & Melilla", "EA9"}, {"Chad", "TT"}, {"Chagos Is.", "VQ9"},
    {"Chatham Is.", "ZL7"}, {"Chesterfield I.", "FK/C"}, {"Chile", "CE"}, {"China", "BY"}, {"Christmas I.", "VK9X"},
    {"Christmas Is.", "VK9X"}, {"Clipperton I.", "FO/C"}, {"Cocos I.", "TI9"}, {"Cocos-Keeling", "VK9C"},
    {"Cocos-Keeling Is.", "VK9C"}, {"Colombia", "HK"}, {"Comoros", "D6"}, {"Congo", "TN"}, {"Conway Reef", "3D2/C"},
    {"Cook Is.", "ZK1"}, {"Corsica", "TK"}, {"Costa Rica", "TI"}, {"Crete", "SV9"}, {"Croatia", "9A"},
    {"Crozet", "FT5W"}, {"Crozet I.", "FT5W"}, {"Cuba", "CM"}, {"Cyprus", "5B"}, {"Czech Rep.", "OK"},
    {"Czech Republic", "OK"}, {"Denmark", "OZ"}, {"Desecheo I.", "KP5"}, {"Djibouti", "J2"}, {"Dodecanese", "SV5"},
    {"Dominica", "J7"}, {"Dominican Republic", "HI"}, {"Ducie I.", "VP6/D"}, {"East Kiribati", "T32"},
    {"East Malaysia", "9M6"}, {"Easter I.", "CE0Y"}, {"Ecuador", "HC"}, {"Egypt", "SU"}, {"El Salvador", "YS"},
    {"England", "G"}, {"Eq. Guinea", "3C"}, {"Equatorial Guinea", "3C"}, {"Eritrea", "E3"}, {"Estonia", "ES"},
    {"Ethiopia", "ET"}, {"Europa", "FR/E"}, {"European Italy", "I"}, {"European Russia", "UA"},
    {"Falkland Is.", "VP8"}, {"Faroe I.", "OY"}, {"Faroe Is.", "OY"}, {"Fed Rep. of Germany", "DL"},
    {"Fernando de Noronha", "PY0F"}, {"Fiji", "3D2OV"}, {"Finland", "OH"}, {"France", "F"},
    {"Franz Josef Land", "R1FJ"}, {"French Guiana", "FY"}, {"French Polynesia", "FO"}, {"French St.Martin", "FJ"},
    {"Gabon", "TR"}, {"Galapagos Is.", "HC8"}, {"Gambia", "C5"}, {"Georgia", "4L"}, {"Germany", "DL"},
    {"Ghana", "9G"}, {"Gibraltar", "ZB"}, {"Glorioso I.", "FR/G"}, {"Greece", "SV"}, {"Greenland", "OX"},
    {"Grenada", "J3"}, {"Guadeloupe", "FG"}, {"Guam", "KH2"}, {"Guantanamo Bay", "KG4"}, {"Guatemala", "TG"},
    {"Guernsey", "GU"}, {"Guinea", "3X"}, {"Guinea-Bissau", "J5"}, {"Guyana", "8R"}, {"Haiti", "HH"},
    {"Hawaii", "KH6"}, {"Heard I.", "VK0H"}, {"Heard Is. or Macquarie Is.)", "VK0"},
    {"Heard Is., Macquarie Is.", "VK0"}, {"Honduras", "HR"}, {"Hong Kong", "VR"}, {"Hungary", "HA"},
    {"Iceland", "TF"}, {"India", "VU"}, {"Indonesia", "YB"}, {"Iran", "EP"}, {"Iraq", "YI"}, {"Ireland", "EI"},
    {"Isle of Man", "GD"}, {"Israel", "4X"}, {"Italy", "I"}, {"ITU HQ", "4U1I"}, {"Ivory Coast", "TU"},
    {"Jamaica", "6Y"}, {"Jan Mayen", "JX"}, {"Japan", "JA"}, {"Jersey", "GJ"}, {"Johnston Is.", "KH3"},
    {"Jordan", "JY"}, {"Juan de Nova", "FR/J"}, {"Juan Fernandez Is.", "CE0Z"}, {"Kaliningrad", "UA2"},
    {"Kaliningradsk", "UA2"}, {"Kampuchea", "XU"}, {"Kazakhstan", "UN"}, {"Kenya", "5Z"}, {"Kerguelen", "FT5X"},
    {"Kerguelen I.", "FT5X"}, {"Kermadec Is.", "ZL8"}, {"Kingman Reef", "KH5K"}, {"Kure I.", "KH7K"},
    {"Kuwait", "9K"}, {"Kyrgyzstan", "EX"}, {"Laccadive Is.", "VU7"}, {"Laos", "XW"}, {"Latvia", "YL"},
    {"lebanon", "OD"}, {"Lesotho", "7P"}, {"Liberia", "EL"}, {"Libya", "5A"}, {"Liechtenstein", "HB0"},
    {"Lithuania", "LY"}, {"Lord Howe I.", "VK9L"}, {"Lord Howe Is.", "VK9L"}, {"Luxembourg", "LX"}, {"Macao", "XX9"},
    {"Macau", "XX9"}, {"Macedonia", "Z3"}, {"Macquarie I.", "VK0M"}, {"Madagascar", "5R"}, {"Madeira I.", "CT3"},
    {"Malawi", "7Q"}, {"Maldive Is.", "8Q"}, {"Mali", "TZ"}, {"Malpelo I.", "HK0/M"}, {"Malta", "9H"},
    {"Malyj Vysotskij I.", "R1MV"}, {"Mariana Is.", "KH0"}, {"Marion I.", "ZS8"}, {"Market Reef", "OJ0"},
    {"Marquesas Is.", "FO/M"}, {"Marshall Is.", "V7"}, {"Martinique", "FM"}, {"Mauritania", "5T"},
    {"Mauritius", "3B8"}, {"Mayotte", "FH"}, {"Mellish Reef", "VK9M"}, {"Mexico", "XE"}, {"Micronesia", "V6"},
    {"Midway I.", "KH4"}, {"Minami Torishima", "JD/M"}, {"Moldova", "ER"}, {"Mongolia", "JT"}, {"Monoco", "3A"},
    {"Montserrat", "VP2M"}, {"Morocco", "CN"}, {"Morrocco", "CN"}, {"Mount Athos", "SV/A"}, {"Mozambique", "C9"},
    {"Myanmar", "XZ"}, {"Namibia", "V5"}, {"Nauru", "C2"}, {"Navassa I.", "KP1"}, {"Nepal", "9N"},
    {"Netherlands", "PA"}, {"Netherlands Antilles", "PJ2"}, {"New Caledonia", "FK"}, {"New Zealand", "ZL"},
    {"Nicaragua", "YN"}, {"Niger", "5U"}, {"Nigeria", "5N"}, {"Niue", "ZK2"}, {"Norfolk I.", "VK9N"},
    {"North Cook Is.", "ZK1/N"}, {"North Korea", "HM"}, {"Northern Ireland", "GI"}, {"Norway", "LA"},
    {"Ogasawara", "JD/O"}, {"Oman", "A4"}, {"Pagalu I.", "3C0"}, {"Pakistan", "AP"}, {"Palau", "T8"},
    {"Palestine", "E4"}, {"Palmyra & Jarvis Is", "KH5"}, {"Palmyra and Jarvis Is", "KH5"}, {"Panama", "HP"},
    {"Papua New Guinea", "P2"}, {"Paraguay", "ZP"}, {"Peru", "OA"}, {"Peter I I.", "3Y/P"}, {"Philippines", "DU"},
    {"Pitcairn I.", "VP6"}, {"Pitcairn Is.", "VP6"}, {"Poland", "SP"}, {"Portugal", "CT"}, {"Pratas I.", "BV9P"},
    {"Prince Edward and Marion Is.", "ZS8"}, {"Puerto Rico", "KP4"}, {"Qatar", "A7"}, {"Rep. of Congo", "9Q"},
    {"Republic of Guinea", "3X"}, {"Reunion", "FR"}, {"Revilla Gigedo", "XF4"}, {"Rodriguez I.", "3B9"},
    {"Romania", "YO"}, {"Rotuma I.", "3D2/R"}, {"Rwanda", "9X"}, {"Sable I.", "CY0"},
    {"San Andres & Providencia", "HK0/A"}, {"San Felix & San Ambrosio", "CE0X"}, {"San Felix I.", "CE0X"},
    {"San Marino", "T7"}, {"Sao Tome & Principe", "S9"}, {"Sardinia", "IS"}, {"Saudi Arabia", "HZ"},
    {"Saudia Arabia", "HZ"}, {"Scarborough Reef", "BS7"}, {"Scotland", "GM"}, {"Senegal", "6W"},
    {"Serbia & Montenegro", "YU"}, {"Seychelles", "S7"}, {"Shetlands", "GM/S"}, {"Sicily", "IT9"},
    {"Sierra Leone", "9L"}, {"Singapore", "9V"}, {"Sint Maarten", "PJ7"}, {"Slovak Rep.", "OM"}, {"Slovakia", "OM"},
    {"Slovenia", "S5"}, {"Solomon Is.", "H4"}, {"Somailia", "T5"}, {"Somalia", "T5"}, {"South Africa", "ZS"},
    {"South Cook Is.", "ZK1/S"}, {"South Georgia", "VP8/G"}, {"South Korea", "HL"}, {"South Orkney", "VP8/O"},
    {"South Sandwich", "VP8/S"}, {"South Shetland", "VP8/H"}, {"Sov Mil Order of Malta", "1A"}, {"Spain", "EA"},
    {"Spratly Is.", "1S"}, {"Sri Lanka", "4S"}, {"St. Helena", "ZD7"}, {"St. Kitts & Nevis", "V4"},
    {"St. Kitts and Nevis", "V4"}, {"St. Lucia", "J6"}, {"St. Maarten,Saba,St. Eustatius", "PJ7"},
    {"St. Paul I.", "CY9"}, {"St. Pierre & Miquelon", "FP"}, {"St. Vincent", "J8"}, {"St.Martin", "FJ"},
    {"St.Peter & St.Paul", "PY0S"}, {"St.Peter and St.Paul Rocks", "PY0S"}, {"St.Pierre & Miquelon", "FP"},
    {"Sudan", "ST"}, {"Suriname", "PZ"}, {"Svalbard", "JW"}, {"Swaziland", "3DA"}, {"Sweden", "SM"},
    {"Switzerland", "HB"}, {"Syria", "YK"}, {"Taiwan", "BV"}, {"Tajikistan", "EY"}, {"Tanzania", "5H"},
    {"Temotu Province", "H40"}, {"Thailand", "HS"}, {"The GAmbia", "C5"}, {"Timor-Leste", "4W"}, {"Togo", "5V"},
    {"Tokelau Is.", "ZK3"}, {"Tonga", "A3"}, {"Trindade & Martim Vaz", "PY0T"},
    {"Trindade & Martim Vaz Is.", "PY0T"}, {"Trinidad & Tobago", "9Y"}, {"Tristan da Cunha", "ZD9"},
    {"Tromelin I.", "FR/T"}, {"Tunisia", "3V"}, {"Turkey", "TA"}, {"Turkey (Europe)", "TA1"}, {"Turkmenistan", "EZ"},
    {"Turks & Caicos", "VP5"}, {"Tuvalu", "T2"}, {"UAE", "A6"}, {"Uganda", "5X"}, {"UK Bases on Cyprus", "ZC4"},
    {"Ukraine", "UR"}, {"UN E. Timor", "4W"}, {"UN HQ", "4U1U"}, {"United Arab Emirates", "A6"},
    {"United States", "K"}, {"Uruguay", "CX"}, {"US Virgin Is.", "KP2"}, {"Uzbekistan", "UK"}, {"Vanuatu", "YJ"},
    {"Vatican", "HV"}, {"Venezuela", "YV"}, {"Vienna Intl Ctr", "4U1V"}, {"Vietnam", "3W"}, {"Wake I.", "KH9"},
    {"Wales", "GW"}, {"Wallis & Futuna Is.", "FW"}, {"West Kiribati", "T30"}, {"West Malaysia", "9M2"},
    {"Western Sahara", "S0"}, {"Western Samoa", "5W"}, {"Willis I.", "VK9W"}, {"Willis Is.", "VK9W"},
    {"Yemen", "7O"}, {"Zambia", "9J"}, {"Zimbabwe", "Z2"},
    };
    return list;
}

// Walks the table from the top and compares whole names. " germany " becomes "GERMANY", equals the
// entry "Germany" and gives Prefix "DL" and Panel "    DL". Whole names matter because some begin
// or end like others: "Guinea" is 3X but "Guinea-Bissau" is J5, and "Congo" is TN but "Rep. of
// Congo" is 9Q. A match on a part of the name would log the wrong prefix.
PrefixLookup LookupEntityPrefix(std::string_view qth) {
    // Done once before the loop, as the wanted name stays the same for all entries.
    const std::string q = UpperTrimmed(qth);
    PrefixLookup out;
    // A blank or empty name returns at once with both texts empty, without walking the table.
    if (q.empty()) return out;
    // A plain walk from first to last: the result does not rest on the table being sorted, so an
    // entry out of order is still found.
    for (const EntityPrefix& e : EntityPrefixList()) {
        // The table name is normalised as well, because entries are written in mixed case;
        // "lebanon" and "The GAmbia" would otherwise be missed.
        if (UpperTrimmed(e.Name) != q) continue;
        out.Prefix = e.Prefix;
        // Panel is set only together with Prefix, so for an unknown name it is empty too and does
        // not hold four lone blanks.
        out.Panel = "    " + out.Prefix;
        // The first equal entry wins. Should two names differ only in letter case or outer blanks,
        // the later one would not be reached.
        break;
    }
    // Reached with a match or without one; callers tell the two apart by whether Prefix is empty.
    return out;
}

}  // namespace zent::log1
