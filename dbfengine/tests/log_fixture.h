// Logbook tables for the dataset tests and benchmarks: the 27-field
// contact schema, contacts written straight into the file for large logs,
// and the seven index tags the logbook keeps.
#pragma once

#include "Zediriz6db.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace logtest {

using namespace zent::dbf;

inline const std::vector<std::string>& LogSchema() {
    static const std::vector<std::string> lines{
        "DATE;D;8;0",     "TIME;C;6;0",     "NUMBER;N;20;4",  "STATION;C;15;0", "BAND;N;20;4",   "QTH;C;20;0",
        "RST;C;5;0",      "NRSENT;N;20;4",  "NRRCVD;N;20;4",  "SPARE1;C;20;0",  "MODE;C;6;0",    "PREFIX;C;5;0",
        "STATE;C;3;0",    "CQZONE;C;3;0",   "ITUZONE;C;3;0",  "TENTEN;N;20;4",  "QSLS;C;2;0",    "QSLR;C;2;0",
        "CITY;C;30;0",    "REMARK;C;100;0", "FREQ;C;7;0",     "COUNTY;C;20;0",  "CONTEST;C;15;0", "OPERATR;C;8;0",
        "IOTA;C;8;0",     "TXPWR;C;4;0",    "GRIDSQR;C;6;0"};
    return lines;
}

struct TagDef {
    const char* Name;
    const char* Key;
};
inline const std::vector<TagDef>& LogTags() {
    static const std::vector<TagDef> tags{{"DATE", "DTOS(DATE)+TIME"}, {"TIME", "(TIME)"}, {"STATION", "STATION"},
                                          {"STATE", "STATE"},          {"NUMBER", "NUMBER"}, {"QTH", "QTH"},
                                          {"BAND", "BAND"}};
    return tags;
}

// Creates an empty log at path (".DBF" added) through the table creator;
// the dataset is left closed.
inline void CreateLog(const std::string& path) {
    TZedirizDataSet ds;
    ds.SetTableName(path);
    TCreateZedirizDataSet creator;
    creator.DBFTable = &ds;
    creator.DBFType = TCreateZedirizDataSet::TzdDBFTypes::DBaseIV;
    creator.AutoOverwrite = true;
    creator.CreateFields = LogSchema();
    creator.CreateTable();
    ds.Close();
}

struct Contact {
    std::string Date, Time;
    double Number = 0;
    std::string Station;
    double Band = 0;
    std::string Qth, State;
};

// The contact of serial number i in a generated log.
inline Contact Generated(int i) {
    static const int bands[] = {160, 80, 40, 30, 20, 17, 15, 12, 10, 6};
    Contact c;
    char buf[32];
    std::snprintf(buf, sizeof buf, "2%03d%02d%02d", i % 1000 / 100, 1 + i % 12, 1 + i % 28);
    c.Date = buf;
    std::snprintf(buf, sizeof buf, "%02d:%02d", i % 24, i % 60);
    c.Time = buf;
    c.Number = i;
    std::snprintf(buf, sizeof buf, "QQ%dX%c%c", i % 10, 'A' + i % 26, 'A' + i / 26 % 26);
    c.Station = buf;
    c.Band = bands[i % 10];
    c.Qth = i % 3 ? "Somewhere" : "Elsewhere";
    c.State = i % 2 ? "AL" : "TX";
    return c;
}

// Appends through the dataset (Insert, fields, Post).
inline void AddContact(TZedirizDataSet& ds, const Contact& c) {
    ds.Append();
    ds.SetFieldValue("DATE", c.Date);
    ds.SetFieldValue("TIME", c.Time);
    ds.SetFieldValue("NUMBER", c.Number);
    ds.SetFieldValue("STATION", c.Station);
    ds.SetFieldValue("BAND", c.Band);
    ds.SetFieldValue("QTH", c.Qth);
    ds.SetFieldValue("STATE", c.State);
    ds.Post();
}

// A log of n generated contacts written straight into the file (fast for
// large logs): records 1..n are Generated(1..n).
inline void WriteGeneratedLog(const std::string& path, int n) {
    CreateLog(path);
    std::vector<uint8_t> header;
    {
        ZDO_dBHandler h(path, "", true, false);
        std::vector<uint8_t> all;
        all.reserve(static_cast<size_t>(h.RecordLength) * static_cast<size_t>(n) + 1);
        for (int i = 1; i <= n; ++i) {
            Contact c = Generated(i);
            h.BlankRecord();
            h.PutTextByName("DATE", c.Date);
            h.PutTextByName("TIME", c.Time);
            h.PutNumberByName("NUMBER", c.Number);
            h.PutTextByName("STATION", c.Station);
            h.PutNumberByName("BAND", c.Band);
            h.PutTextByName("QTH", c.Qth);
            h.PutTextByName("STATE", c.State);
            all.insert(all.end(), h.CurrentRecord, h.CurrentRecord + h.RecordLength);
        }
        all.push_back(0x1A);
        h.WriteAt(h.HeaderLength, all.data(), static_cast<int64_t>(all.size()));
        uint8_t count[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                            static_cast<uint8_t>(n >> 24)};
        h.WriteAt(4, count, 4);
    }
}

// The seven tags in base + ".cdx", as a load builds them.
inline void BuildLogIndex(TZedirizDataSet& ds, const std::string& cdx) {
    for (const auto& t : LogTags()) ds.CreateIndexTag(cdx, t.Name, t.Key, "", 1, 0);
}

}  // namespace logtest
