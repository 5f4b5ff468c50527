#pragma once
// Start-up of the zentLog program around its window: one running copy.
#include <QString>

namespace zent {
class Dialogs;
class InstanceEndpoint;
}  // namespace zent

namespace zent::log1 {

inline constexpr const char* kProgramService = "zentLog";
inline constexpr const char* kOneCopyMessage = "You can only have one copy of this application running on a PC!";

// Claims the program's name on the link folder. When another copy holds it
// the one-copy message is shown and false returned (the program ends); a
// link folder that cannot be used is reported the same way.
bool claimOneCopy(InstanceEndpoint& endpoint, Dialogs& dialogs);

}  // namespace zent::log1
