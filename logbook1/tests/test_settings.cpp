// ConfigLog.cfg and the "Configure" checks of the station position.
#include "LogSchema.h"
#include "LogSettings.h"

#include <gtest/gtest.h>

using namespace zent::log1;

// Each row is the text of a settings file, parsed without touching the disk; a missing file stands
// as empty text. A bad offset spoils only itself: with "six" the callsign and the DX switch are
// still taken. The limit of 12 is allowed and 13 is not, "+3" reads as 3, and "1.5" is refused,
// not cut to 1.
TEST(LogSettings, ReadsMissingShortBadAndGoodFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string call, defaultLog;
        int hours;
        bool offsetValid, autoDx;
    } cases[] = {
        {"missing", "", "", "", 0, false, false},
        {"good CR LF", "N0CALL\r\n1234\r\n35.5\r\n-97.5\r\n-6\r\nAUTODXYES\r\nmylog.dbf\r\n", "N0CALL", "mylog.dbf",
         -6, true, true},
        {"LF only, no final line end", "N0CALL\n\n1\n2\n+3\nAUTODXNO\nlog.dbf", "N0CALL", "log.dbf", 3, true, false},
        {"short: four lines", "N0CALL\r\n1\r\n2\r\n3\r\n", "N0CALL", "", 0, false, false},
        {"offset not a number", "A\r\n\r\n1\r\n2\r\nsix\r\nAUTODXYES\r\n", "A", "", 0, false, true},
        {"offset out of range", "A\r\n\r\n1\r\n2\r\n13\r\n", "A", "", 0, false, false},
        {"offset with decimals", "A\r\n\r\n1\r\n2\r\n1.5\r\n", "A", "", 0, false, false},
        {"lines past the seventh", "A\r\nB\r\nC\r\nD\r\n12\r\nAUTODXYES\r\nx.dbf\r\nextra\r\n", "A", "x.dbf", 12,
         true, true},
    };
    for (const auto& c : cases) {
        const LogSettings s = LogSettings::FromText(c.bytes);
        EXPECT_EQ(c.call, s.OwnCallsign) << c.name;
        EXPECT_EQ(c.defaultLog, s.DefaultLogFile) << c.name;
        // Hours is 0 for a refused offset as well, so only Valid tells a real zero from a bad
        // line.
        EXPECT_EQ(c.hours, s.UtcOffset().Hours) << c.name;
        EXPECT_EQ(c.offsetValid, s.UtcOffset().Valid) << c.name;
        EXPECT_EQ(c.autoDx, s.AutoDx()) << c.name;
    }
}

// The field behind the second line is left unset here. It must still give an empty line, because
// the reader knows a setting by its position and a dropped line would shift the later ones.
TEST(LogSettings, WritesSevenCrLfLinesThatReadBackTheSame) {
    LogSettings s;
    s.OwnCallsign = "N0CALL";
    s.HomeLatitude = "45.5";
    s.HomeLongitude = "-97.5";
    s.UtcOffsetText = "-6";
    s.AutoDxSetting = "AUTODXNO";
    s.DefaultLogFile = "caf\xE9.dbf";  // Windows-1252 bytes pass unchanged
    const std::string text = s.ToText();
    EXPECT_EQ("N0CALL\r\n\r\n45.5\r\n-97.5\r\n-6\r\nAUTODXNO\r\ncaf\xE9.dbf\r\n", text);
    // Comparing the two texts covers all seven lines at once.
    const LogSettings back = LogSettings::FromText(text);
    EXPECT_EQ(s.ToText(), back.ToText());
}

// There are two refusals for each coordinate. Empty text or lower-case letters give the longer
// message; other text that is no number, or a number outside the limits, gives the range message.
// The limits themselves pass, as -90 and 180 show. "1E2" would be 100 and in range if exponents
// were read, so its refusal shows that they are not.
TEST(LogSettings, ConfigureChecksThePositionInOrder) {
    const std::string latLetters = "Cannot save.  Latitude must be non-alphanumeric and must be in range -90.0 to 90.0";
    const std::string lonLetters =
        "Cannot save.  Longitude must be non-alphanumeric and must be in range -180.0 to 180.0";
    const std::string latRange = "Cannot save.  Latitude must be in range -90.0 to 90.0";
    const std::string lonRange = "Cannot save.  Longitude must be in range -180.0 to 180.0";
    struct Case {
        const char *lat, *lon;
        std::string message;
    } cases[] = {
        {"45.5", "-97.5", ""},
        {"-90", "180", ""},
        {"abc", "-97.5", latLetters},
        {"", "-97.5", latLetters},
        {"45.5", "", lonLetters},
        {"45.5", "10e", lonLetters},
        {"91", "-300", latRange},     // the latitude is checked first
        {"45.5", "-200", lonRange},
        {"ABC", "-97.5", latRange},   // upper-case letters are no number either
        {"45.5", "1E2", lonRange},
        {"4 5", "0", latRange},
        {"45.5.1", "0", latRange},
    };
    for (const auto& c : cases) EXPECT_EQ(c.message, CheckStationPosition(c.lat, c.lon)) << c.lat << " " << c.lon;
}

TEST(LogNames, LoadListRefusalsAndNewNames) {
    EXPECT_TRUE(InLoadList("mylog.dbf"));
    EXPECT_TRUE(InLoadList("Zed.DBF"));
    EXPECT_FALSE(InLoadList("1log.dbf"));
    EXPECT_FALSE(InLoadList("_log.dbf"));
    EXPECT_FALSE(InLoadList("mylog.cdx"));

    EXPECT_TRUE(IsRefusedLogName("dummy.dbf"));
    EXPECT_TRUE(IsRefusedLogName("STATES.DBF"));
    EXPECT_TRUE(IsRefusedLogName("DXCC.DBF"));
    EXPECT_FALSE(IsRefusedLogName("Dummy.dbf"));

    EXPECT_EQ("MYLOG", LogBase("/x/y/MYLOG.dbf"));
    // The base ends at the first dot, not the last.
    EXPECT_EQ("my", LogBase("my.log.dbf"));

    struct Case {
        const char* typed;
        const char* name;  // empty: refused
    } cases[] = {
        {"test", "test.dbf"},   {"Log2014.DBF", "Log2014.DBF"}, {" field day ", "field day.dbf"},
        {"1log", ""},           {"*.dbf", ""},                  {"../x", ""},
        {"a/b.dbf", ""},        {"a..dbf", ""},                 {"", ""},
        {"dummy", ""},          {"states.dbf", ""},             {"DXCC", ""},
        {"log\tx", ""},
    };
    // Outer blanks are trimmed and .dbf is added only where it is lacking. Reserved names are
    // caught without their extension too, as "dummy" and "DXCC" show.
    for (const auto& c : cases) {
        const NewLogName n = CheckNewLogName(c.typed);
        EXPECT_EQ(std::string(c.name), n.Name) << c.typed;
        // Exactly one of Name and Error is filled, so a caller may test either.
        EXPECT_EQ(std::string(c.name).empty(), !n.Error.empty()) << c.typed;
    }
}
