#pragma once
// ".stm" page files: the finished pages of a print job.
//
// Layout (little-endian): a signed 32-bit page count, then for each page an
// unsigned 32-bit byte count and the page's QPicture data. Nothing else.
// Readers check everything before they hand out a page: a count of at
// least 1 and at most kMaxStreamPages, block sizes that fit the file, every
// block a valid picture and no bytes left over. Files of another program's
// page layout are refused by name.
#include <QPicture>
#include <QString>

#include <optional>
#include <vector>

namespace zent {

class PrintJob;

inline constexpr int kMaxStreamPages = 100000;

// False (and *error set) when the file cannot be written; an existing file
// is replaced only by a complete one.
bool savePageStream(const QString& path, const PrintJob& job, QString* error);
// The pages, or nullopt with *error saying why the file was refused.
std::optional<std::vector<QPicture>> loadPageStream(const QString& path, QString* error);
std::optional<std::vector<QPicture>> readPageStream(const QByteArray& bytes, QString* error);

} // namespace zent
