/*
 * Turns the finished pages of a print job into one block of bytes and back. Saving builds the
 * whole block in memory before it touches the disk; loading reads the whole file and hands it to
 * the parser. The parser walks the block with one running offset and gives back pages once the
 * last byte is accounted for, so a caller never gets part of a file.
 */
#include "PageStream.h"

#include "PrintJob.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace zent {

namespace {

constexpr qint64 kMaxFileBytes = qint64(1) << 31;

void putU32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

// Another program's page files begin with a picture header record (type 1)
// whose signature " EMF" stands 40 bytes into the page.
bool looksForeign(const QByteArray& bytes) {
    // The leading page count shifts the page by 4 bytes: the record type stands at 4 and the
    // signature at 4 + 40 = 44, so both need 48 bytes.
    return bytes.size() >= 48 && qFromLittleEndian<quint32>(bytes.constData() + 4) == 1 &&
           bytes.mid(44, 4) == QByteArrayLiteral(" EMF");
}

} // namespace

bool savePageStream(const QString& path, const PrintJob& job, QString* error) {
    if (!job.done()) return fail(error, QStringLiteral("The print job is not finished."));
    QByteArray out;
    putU32(out, quint32(job.pageCount()));
    for (int p = 1; p <= job.pageCount(); ++p) {
        const QPicture page = job.page(p);
        putU32(out, page.size());
        out.append(page.data(), page.size());
    }
    // QSaveFile writes to a temporary file and puts it in place at commit(); returning early drops
    // it and keeps the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

std::optional<std::vector<QPicture>> readPageStream(const QByteArray& bytes, QString* error) {
    auto refuse = [error](const QString& why) {
        fail(error, why);
        return std::nullopt;
    };
    if (looksForeign(bytes))
        return refuse(QStringLiteral("This page file was written by another program and cannot be read."));
    if (bytes.size() < 4) return refuse(QStringLiteral("The page file is too short."));
    // Read as signed, so a count with the top bit set turns negative and is refused below. Three
    // pages need at least 3 * 4 = 12 bytes after the count.
    const qint32 count = qFromLittleEndian<qint32>(bytes.constData());
    // Every page takes at least its byte count.
    if (count < 1 || count > kMaxStreamPages || qint64(count) * 4 > bytes.size() - 4)
        return refuse(QStringLiteral("The page file's page count (%1) does not fit its content.").arg(count));
    std::vector<QPicture> pages;
    // For pages of 100 and 60 bytes the offset goes 4, 8, 108, 112, 172, and the file must then be
    // exactly 172 bytes long.
    qint64 at = 4;
    for (qint32 p = 0; p < count; ++p) {
        if (bytes.size() - at < 4) return refuse(QStringLiteral("The page file ends inside page %1.").arg(p + 1));
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at);
        at += 4;
        if (size == 0 || qint64(size) > bytes.size() - at)
            return refuse(QStringLiteral("The page file ends inside page %1.").arg(p + 1));
        QByteArray block = bytes.mid(at, size);
        at += size;
        QBuffer buffer(&block);
        buffer.open(QIODevice::ReadOnly);
        QPicture picture;
        if (!picture.load(&buffer)) return refuse(QStringLiteral("Page %1 of the page file is damaged.").arg(p + 1));
        pages.push_back(std::move(picture));
    }
    if (at != bytes.size())
        return refuse(QStringLiteral("The page file holds more than its %1 pages.").arg(count));
    return pages;
}

std::optional<std::vector<QPicture>> loadPageStream(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    // Checked before readAll(), so an oversized file is not brought into memory.
    if (file.size() > kMaxFileBytes) {
        fail(error, QStringLiteral("%1 is too large to be a page file.").arg(path));
        return std::nullopt;
    }
    return readPageStream(file.readAll(), error);
}

} // namespace zent
