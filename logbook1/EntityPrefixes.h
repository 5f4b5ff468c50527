#pragma once
// The entity prefix of a contact: the DXCC entity name the prefix library
// gives (as it stands in the QTH field) turned into the prefix that is
// logged and counted by the DXCC tally.
#include <string>
#include <string_view>
#include <vector>

namespace zent::log1 {

struct EntityPrefix {
    const char* Name;    // as the prefix library or the operator writes it
    const char* Prefix;  // upper case
};
// Every entry, sorted by name without regard to letter case. Every name
// the prefix library can give has an entry, also where its spelling differs
// from the usual one ("Germany", "Morrocco", "UAE").
const std::vector<EntityPrefix>& EntityPrefixList();

struct PrefixLookup {
    std::string Prefix;  // trimmed; empty when the name is not in the list
    std::string Panel;   // the status panel's text: four blanks and the prefix
};
// The name is compared trimmed and without regard to letter case.
PrefixLookup LookupEntityPrefix(std::string_view qth);

}  // namespace zent::log1
