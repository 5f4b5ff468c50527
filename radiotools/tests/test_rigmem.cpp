// An independent reader of what the memory tools write: the bank write's MW
// commands go to the simulated radio on its pseudo-terminal, and Hamlib's
// rigmem (TS-2000 backend) reads the channels back with its own MR requests.
#include "MemoryLists.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace radiotools;

namespace {

// The application is made on the first call and kept for the whole process. QCoreApplication holds
// references to argc and argv, so both are static and outlive it.
QCoreApplication* app() {
    static int c = 1;
    static char a[] = "t";
    static char* v[] = {a, nullptr};
    static QCoreApplication* x = new QCoreApplication(c, v);
    return x;
}

// Builds one row: the zero-filled parameter text gives every field a plain value first, then the
// tested fields are overwritten. The frequency goes through FreqFieldFromMhz, so a test row is
// written in megahertz.
TMemoryChannel channel(const char* ch, const char* mhz, const char* mode, const char* name) {
    TMemoryChannel m = ChannelFromParams("0000000000000000000000000000000000000000");
    m[MemField::Channel] = ch;
    m[MemField::Frequency] = FreqFieldFromMhz(mhz).field;
    m[MemField::Mode] = mode;
    m[MemField::Offset] = "000000000";
    m[MemField::Name] = name;
    return m;
}

} // namespace

TEST(RigmemPeer, ReadsBackTheChannelsTheBankWriteSent) {
    app();
    const QString rigmem = QStandardPaths::findExecutable(QStringLiteral("rigmem"));
    if (rigmem.isEmpty()) GTEST_SKIP() << "rigmem not installed (package libhamlib-utils)";
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ts2000"));
    QProcess sim;
    sim.start(QStringLiteral(RADIOSIM_PATH), {"--link", link});
    ASSERT_TRUE(sim.waitForStarted(5000));
    // The simulator's first output is taken as the sign that its link is ready to be opened.
    ASSERT_TRUE(sim.waitForReadyRead(5000));

    // The row's index is the channel within the bank. Only 5, 37 and 99 are filled, and bank 1
    // puts them at 105, 137 and 199.
    std::vector<TMemoryChannel> rows(100);
    rows[5] = channel("05", "14.195", "2", "DX NET");
    rows[37] = channel("37", "145.5", "4", "SIMPLEX");
    rows[99] = channel("99", "7.074", "1", "FT8");
    const CheckedWrite w = BankWrite(rows, 1, true);
    ASSERT_TRUE(w.ok()) << DescribeBadLines(w.bad);
    {
        // The block closes the port before rigmem opens the same link, and unbuffered writing
        // hands over each command at once.
        QFile port(link);
        ASSERT_TRUE(port.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        for (const std::string& cmd : w.commands) port.write(cmd.c_str());
    }

    QProcess p;
    const QString out = dir.filePath(QStringLiteral("channels.csv"));
    p.start(rigmem, {"-m", "2014", "-r", link, "-s", "57600", "save", out});
    // The long limit leaves time for rigmem to ask for the channels one after another.
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    sim.terminate();
    sim.waitForFinished(5000);

    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QMap<QString, QStringList> byNumber;  // num -> desc, freq, mode
    for (const QString& line : QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList cells = line.split(',');
        // The heading row begins with "num" and is left out. More than three cells are needed
        // because cell 3, the mode, is read below.
        if (cells.size() > 3 && cells[0] != QLatin1String("num"))
            byNumber[cells[0]] = {cells[1].trimmed(), cells[2], cells[3]};
    }
    // Row 5 in bank 1 reads back as 105, 14.195 MHz as 14195000 Hz, and mode digit 2 as USB.
    EXPECT_EQ(byNumber.value("105"), (QStringList{"DX NET", "14195000", "USB"}));
    EXPECT_EQ(byNumber.value("137"), (QStringList{"SIMPLEX", "145500000", "FM"}));
    EXPECT_EQ(byNumber.value("199"), (QStringList{"FT8", "7074000", "LSB"}));
    EXPECT_EQ(byNumber.size(), 3) << "only the channels written hold a frequency";
}
