#pragma once
// What a log's index file was last known to be current with. Building the
// seven tags of a large log takes seconds, so a load builds them only when
// they may not match the table; the stamp beside the index file (its name
// with the extension ".ver") says when they do. It names the size, the
// modification time and the header bytes of the table (record count, date
// and time of its last update) and of the index file (change counter,
// root): a write by any program moves at least one of them, so a table
// changed by a program that left the tags alone, an index file damaged or
// replaced, a copy restored from elsewhere, all fail the comparison and are
// indexed again.
#include <string>

namespace zent::log1 {

// The stamp text of the table and index file as they now are on disk;
// empty when either is missing.
std::string LogIndexStamp(const std::string& table, const std::string& index);
// The stamp file of an index file.
std::string LogIndexStampFile(const std::string& index);
// Whether the stamp file names the table and index file as they now are.
bool LogIndexStampHolds(const std::string& table, const std::string& index);
// Writes the stamp of the files as they now are (whole or not at all);
// a stamp that cannot be written is removed, so it never vouches wrongly.
void WriteLogIndexStamp(const std::string& table, const std::string& index);
// Removes the stamp: the next load builds the tags again.
void DropLogIndexStamp(const std::string& index);

}  // namespace zent::log1
