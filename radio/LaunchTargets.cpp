#include "LaunchTargets.h"

#include "FileNames.h"
#include "IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>

namespace radio {

namespace {

constexpr LaunchTarget kTargets[] = {
    {"zentLog", "QORlog", "zentLog", true},
    {"zentLog2", "QORlog2", "zentLog2", true},
    {"ParlanceLogger", "parlancelog", nullptr, true},
    {"ZENTpsk", "ZENTpsk", "ZENTpsk", true},
    {"PSKdlls", "ZENTpsk", nullptr, true},
    {"ZENTfsk", "zentFSK", nullptr, true},
    {"Scope", nullptr, nullptr, false},
    {"qormorse", nullptr, nullptr, false},
    {"Mcp_2000", nullptr, nullptr, true},
    {"Magnify", nullptr, nullptr, true},
    {"osk", nullptr, nullptr, true},
    {"Globe", "Globe", nullptr, false},
};

} // namespace

const LaunchTarget* FindLaunchTarget(const QString& key) {
    for (const LaunchTarget& t : kTargets)
        if (key == QLatin1String(t.key)) return &t;
    return nullptr;
}

zent::LaunchRequest LaunchRequestFor(const LaunchTarget& t, const QString& stationRoot, const QString& programsIni,
                                     const QString& programDir) {
    zent::LaunchRequest r;
    const zent::IniFile ini(programsIni);
    r.program = ini.readString(QStringLiteral("Programs"), QString::fromLatin1(t.key)).trimmed();
    if (r.program.isEmpty() && t.suiteFile && !programDir.isEmpty())
        r.program = QDir(programDir).filePath(QString::fromLatin1(t.suiteFile));
    if (t.rec) r.arguments << QStringLiteral("/rec");
    if (t.folder)
        r.workingDir = zent::resolveFileName(stationRoot, QString::fromLatin1(t.folder));
    else if (QFileInfo(r.program).isAbsolute())
        r.workingDir = QFileInfo(r.program).absolutePath();
    else
        r.workingDir = stationRoot;
    return r;
}

} // namespace radio
