#pragma once
// Where each program the main window starts lives, and how it is started.
//
// The suite's own programs (the logbooks, the PSK terminal) are found beside
// ZENT2's program file unless programs.ini names them; every other program
// is started only when programs.ini in the station folder gives its absolute
// path:
//
//   [Programs]
//   Magnify=/usr/bin/some-magnifier
//
// A program with a sub-folder runs with that folder of the station folder as
// its working folder (a missing folder is the item's "could not find"); the
// others run in their own folder.
#include "Launcher.h"

#include <QString>

namespace radio {

struct LaunchTarget {
    const char* key;        // its key in programs.ini
    const char* folder;     // sub-folder of the station folder, or nullptr
    const char* suiteFile;  // file name beside ZENT2 for a suite program, or nullptr
    bool rec;               // started with "/rec"
};

// The targets by key: "zentLog", "zentLog2", "ParlanceLogger", "ZENTpsk",
// "PSKdlls", "ZENTfsk", "Scope", "qormorse", "Mcp_2000", "Magnify", "osk", "Globe" (the spot map's globe viewer).
// nullptr for an unknown key.
const LaunchTarget* FindLaunchTarget(const QString& key);

// The request for `key`: its program (empty when neither programs.ini nor
// the suite names one), "/rec" where it takes it, and its working folder.
zent::LaunchRequest LaunchRequestFor(const LaunchTarget& target, const QString& stationRoot,
                                     const QString& programsIni, const QString& programDir);

} // namespace radio
