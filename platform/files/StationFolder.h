#pragma once
// The station folder: where the programs keep their settings, logbooks and
// lists (the place of the program folder on the original system).
//
//   $ZENT_HOME when set, else ~/.local/share/zent
//     QORlog/    logbook I (its current folder)
//     QORlog2/   logbook II
//     ZENTpsk/   PSK terminal
//
// At every start it is created where missing and completed with the default
// station files of the suite's data folder: each default that is missing is
// copied in, nothing that exists is overwritten or merged (a file the
// operator deleted comes back as the default). The data folder is looked up as
// <program folder>/data, <program folder>/../share/zent/data, then the
// source tree's data/ the build was made from.
#include <QString>
#include <QStringList>

namespace zent {

class StationFolder {
public:
    // Uses $ZENT_HOME / ~/.local/share/zent.
    StationFolder();
    explicit StationFolder(const QString& root, const QString& dataDir = defaultDataDir());

    // Creates the folder and its sub-folders and puts every missing default
    // in place. False when the folder cannot be created or a default cannot
    // be copied. A folder standing where a default file belongs (or the other
    // way round) is left alone and reported in notices().
    bool ensure(QString* error = nullptr);
    // What the last ensure() refused to do, one sentence each, for the operator.
    QStringList notices() const { return notices_; }

    QString root() const { return root_; }
    QString logbook1Dir() const { return sub(QStringLiteral("QORlog")); }
    QString logbook2Dir() const { return sub(QStringLiteral("QORlog2")); }
    QString pskDir() const { return sub(QStringLiteral("ZENTpsk")); }

    // A file or folder inside the station folder, found without regard to
    // letter case ("zent.ini" finds "ZENT.INI"); a missing file keeps the
    // spelling given, so it can be created.
    QString file(const QString& name) const;

    static QString defaultRoot();
    static QString defaultDataDir();

private:
    QString sub(const QString& name) const;
    QString root_;
    QString dataDir_;
    QStringList notices_;
};

} // namespace zent
