#include "StationFolder.h"

#include "FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zent {
namespace {

// Puts every default file and folder of `from` that is missing into `to`,
// matching names without regard to case. What exists is never touched: the
// operator's files win, and a folder where a default file belongs (or a file
// where a default folder belongs) is left alone and reported in `notices`.
bool completeTree(const QString& from, const QString& to, QStringList& notices, QString* error) {
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == QLatin1String(".keep")) continue;
        const QString target = resolveFileName(to, entry.fileName());
        const QFileInfo there(target);
        if (entry.isDir()) {
            if (there.exists() && !there.isDir()) {
                notices << QStringLiteral("%1 is a file where the default folder %2 belongs; it was left alone and "
                                          "the folder was not put in place.")
                               .arg(target, entry.fileName());
                continue;
            }
            if (!there.exists() && !QDir().mkpath(target)) {
                if (error) *error = QStringLiteral("Cannot create %1.").arg(target);
                return false;
            }
            if (!completeTree(entry.filePath(), target, notices, error)) return false;
            continue;
        }
        if (there.isDir()) {
            notices << QStringLiteral("%1 is a folder where the default file %2 belongs; it was left alone and the "
                                      "default file was not put in place. Move the folder away to get the default "
                                      "file back.")
                           .arg(target, entry.fileName());
            continue;
        }
        if (there.exists() || there.isSymLink()) continue;
        if (!QFile::copy(entry.filePath(), target)) {
            if (error) *error = QStringLiteral("Cannot copy %1 to %2.").arg(entry.filePath(), target);
            return false;
        }
        // Shipped files may be read-only in the install tree; the copy is the station's own.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    return true;
}

} // namespace

StationFolder::StationFolder() : StationFolder(defaultRoot()) {}

StationFolder::StationFolder(const QString& root, const QString& dataDir)
    : root_(QDir::cleanPath(root)), dataDir_(dataDir) {}

QString StationFolder::defaultRoot() {
    const QByteArray env = qgetenv("ZENT_HOME");
    if (!env.isEmpty()) return QDir::cleanPath(QString::fromLocal8Bit(env));
    return QDir::homePath() + QStringLiteral("/.local/share/zent");
}

QString StationFolder::defaultDataDir() {
    QStringList candidates;
    if (QCoreApplication::instance()) {
        const QString app = QCoreApplication::applicationDirPath();
        candidates << app + QStringLiteral("/data") << app + QStringLiteral("/../share/zent/data");
    }
#ifdef ZENT_SOURCE_DATA_DIR
    candidates << QStringLiteral(ZENT_SOURCE_DATA_DIR);
#endif
    for (const QString& c : candidates)
        if (QFileInfo(c).isDir()) return QDir::cleanPath(c);
    return {};
}

bool StationFolder::ensure(QString* error) {
    notices_.clear();
    if (!QDir().mkpath(root_)) {
        if (error) *error = QStringLiteral("Cannot create the station folder %1.").arg(root_);
        return false;
    }
    if (!dataDir_.isEmpty() && !completeTree(dataDir_, root_, notices_, error)) return false;
    for (const char* name : {"QORlog", "QORlog2", "ZENTpsk"}) {
        const QString p = sub(QString::fromLatin1(name));
        if (!QDir().mkpath(p)) {
            if (error) *error = QStringLiteral("Cannot create %1.").arg(p);
            return false;
        }
    }
    return true;
}

QString StationFolder::sub(const QString& name) const {
    // An existing folder spelled differently ("qorlog") is used as it is.
    return resolveFileName(root_, name);
}

QString StationFolder::file(const QString& name) const { return resolveFileName(root_, name); }

} // namespace zent
