// The grey-line window: day numbers, night shading, the marker, the caption
// and Term.cfg.
#include "Dialogs.h"
#include "StationFiles.h"
#include "Plotpanel.h"
#include "SolarGeometry.h"
#include "Terminator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zent;

namespace {

QApplication* app() {
    static int argc = 1;
    static char name[] = "test_terminator";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the web engine's graphics context does not survive
    // an application torn down at exit.
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

class GreyLine : public ::testing::Test, public test::StationFiles {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // A white map, so that whatever the merge darkens shows as black.
        QImage white(512, 260, QImage::Format_RGB32);
        white.fill(Qt::white);
        ASSERT_TRUE(white.save(path("BigEarth2.bmp"), "BMP"));
    }
    TTerminatorForm& form() {
        if (!form_) form_ = std::make_unique<TTerminatorForm>(dialogs, dir.path() + QLatin1Char('/'), [this] { return now; });
        return *form_;
    }
    // Hatch lines drawn on the map within a box around a position.
    int darkPixels(double lat, double lon, int half = 12) {
        const QImage& img = form().mapPicture();
        const QPoint c = markerPosition(lat, lon, img.size());
        int n = 0;
        for (int y = c.y() - half; y <= c.y() + half; ++y)
            for (int x = c.x() - half; x <= c.x() + half; ++x)
                if (img.rect().contains(x, y) && img.pixel(x, y) == qRgb(0, 0, 0)) ++n;
        return n;
    }

    QApplication* a = app();
    ScriptedDialogs dialogs;
    QDateTime now = QDateTime(QDate(2026, 6, 21), QTime(12, 0));
    std::unique_ptr<TTerminatorForm> form_;
};

}  // namespace

TEST_F(GreyLine, DayNumberOfTheClockWithItsOffset) {
    struct Case { QDateTime now; int offset; int day; } cases[] = {
        {QDateTime(QDate(2026, 1, 1), QTime(0, 5)), 0, 1},
        {QDateTime(QDate(2028, 12, 31), QTime(12, 0)), 0, 366},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 30)), 1, 1},     // the offset crosses midnight
        {QDateTime(QDate(2026, 3, 1), QTime(1, 0)), -2, 59},
    };
    for (const auto& c : cases) {
        now = c.now;
        writeFile("Term.cfg", "0\r\n0\r\n" + QByteArray::number(c.offset) + "\r\n");
        form_.reset();
        EXPECT_EQ(form().Label6->text(), QStringLiteral("Julian Day = %1").arg(c.day)) << c.now.toString().toStdString();
        EXPECT_EQ(form().DayNumber, c.day);
    }
}

TEST_F(GreyLine, TermCfgIsReadAtStartAndWrittenAtClose) {
    writeFile("term.CFG", "51.5\r\n-0.125\r\n-2\r\n");
    EXPECT_EQ(form().Edit4->text(), QStringLiteral("51.5"));
    EXPECT_EQ(form().Edit5->text(), QStringLiteral("-0.125"));
    EXPECT_EQ(form().SpinEdit2->value(), -2);
    EXPECT_TRUE(form().positionRead());
    EXPECT_TRUE(dialogs.records().empty());
    form().Edit4->setText(QStringLiteral("40.25"));
    form().SpinEdit2->setValue(3);
    form().close();
    EXPECT_EQ(readFile("term.CFG"), QByteArray("40.25\r\n-0.125\r\n3\r\n"));
}

TEST_F(GreyLine, AMissingOrBrokenTermCfgIsReportedAndTheFieldsStay) {
    for (const QByteArray& content : {QByteArray(), QByteArray("north\r\n10\r\n0\r\n"), QByteArray("10\r\n20\r\n")}) {
        QFile::remove(path("Term.cfg"));
        if (!content.isEmpty()) writeFile("Term.cfg", content);
        dialogs.clear();
        form_.reset();
        EXPECT_EQ(form().Edit4->text(), QStringLiteral("0")) << content.toStdString();
        EXPECT_FALSE(form().positionRead());
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.last()->text, QStringLiteral("Your Terminator configuration file is missing. The software "
                                                       "will generate the file Term.cfg when you exit the program."));
    }
    form().close();   // the file is made at close
    EXPECT_EQ(readFile("Term.cfg"), QByteArray("0\r\n0\r\n0\r\n"));
}

TEST_F(GreyLine, NightIsHatchedAndDayIsLeftClear) {
    writeFile("Term.cfg", "0\r\n0\r\n0\r\n");
    struct Case { QDateTime t; double dayLat, dayLon, nightLat, nightLon; } cases[] = {
        // June solstice at noon UTC: the sun over 23 N 0 E; the south polar cap in night.
        {QDateTime(QDate(2026, 6, 21), QTime(12, 0)), 23, 0, -60, 170},
        // December at 03:30 UTC: the sun over 23 S 127 E; the north polar cap in night.
        {QDateTime(QDate(2026, 12, 21), QTime(3, 30)), -23, 127, 60, -50},
    };
    for (const auto& c : cases) {
        now = c.t;
        form_.reset();
        EXPECT_GT(darkPixels(c.nightLat, c.nightLon), 20) << c.t.toString().toStdString();
        EXPECT_EQ(darkPixels(c.dayLat, c.dayLon), 0) << c.t.toString().toStdString();
    }
}

TEST_F(GreyLine, TheMarchEquinoxDayIsNotShaded) {
    for (int day : {79, 80, 81}) {
        now = QDateTime(QDate(2026, 1, 1).addDays(day - 1), QTime(12, 0));
        form_.reset();
        ASSERT_EQ(form().DayNumber, day);
        // Shading changes the plot copy; on day 80 it stays the bare line.
        EXPECT_EQ(form().shadedPlot() == form().TerminatorPanel->PlotBMP(), day == 80) << day;
    }
}

TEST_F(GreyLine, StationMarkerAndItsMove) {
    writeFile("Term.cfg", "40\r\n-100\r\n0\r\n");
    const QPoint at = markerPosition(40, -100, QSize(512, 260));
    EXPECT_EQ(form().mapPicture().pixel(at), qRgb(255, 255, 0));
    form().setHomePosition(QStringLiteral("-30"), QStringLiteral("25"));
    EXPECT_NE(form().mapPicture().pixel(at), qRgb(255, 255, 0));
    EXPECT_EQ(form().mapPicture().pixel(markerPosition(-30, 25, QSize(512, 260))), qRgb(255, 255, 0));
    EXPECT_EQ(form().Edit4->text(), QStringLiteral("-30"));
}

TEST_F(GreyLine, MarkerPositions) {
    const QSize s(512, 260);
    EXPECT_EQ(markerPosition(0, 0, s), QPoint(256, 130));
    EXPECT_EQ(markerPosition(0, 180, s), QPoint(512, 130)) << "180 E: the right edge";
    EXPECT_EQ(markerPosition(0, -180, s), QPoint(-90, 130)) << "180 W: moved off the map";
    EXPECT_EQ(markerPosition(92, 0, s), QPoint(256, 0));
    // Far off the earth: off the picture on the side it lies.
    const QPoint northWest = markerPosition(1e300, -1e300, s);
    EXPECT_LT(northWest.x(), 0);
    EXPECT_LT(northWest.y(), 0);
    const QPoint southEast = markerPosition(-1e300, 1e300, s);
    EXPECT_GT(southEast.x(), s.width());
    EXPECT_GT(southEast.y(), s.height());
}

TEST_F(GreyLine, CaptionTellsSunriseSunsetOrThePolarDay) {
    struct Case { QDate date; const char* lat; const char* lon; const char* pattern; } cases[] = {
        {QDate(2026, 6, 21), "38.8964", "-77.0262",
         "^ZENT Terminator \\| Local Sunrise: 04:4\\d AM Sunset: 07:3\\d PM Standard Time on .+$"},
        {QDate(2026, 6, 21), "78.2", "15.6", "^ZENT Terminator \\| Midnight sun: the sun stays up all day on .+$"},
        {QDate(2026, 12, 21), "78.2", "15.6", "^ZENT Terminator \\| Polar night: no sunrise on .+$"},
        {QDate(2026, 6, 21), "90", "0", "Midnight sun"},
        {QDate(2026, 6, 21), "-90", "0", "Polar night"},
        {QDate(2026, 6, 21), "north", "0", "not a number"},
        {QDate(2026, 6, 21), "45", "1e300", "Local Sunrise"},   // a slip of the keyboard comes back
    };
    for (const auto& c : cases) {
        now = QDateTime(c.date, QTime(10, 0));
        form().Edit4->setText(QString::fromLatin1(c.lat));
        form().Edit5->setText(QString::fromLatin1(c.lon));
        form().FormActivate();
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(c.pattern)).match(form().windowTitle()).hasMatch())
            << form().windowTitle().toStdString();
    }
}

TEST_F(GreyLine, RefreshOnRunsTheTimerAndCalendarUsesTheChosenDate) {
    form().RadioGroup2->setItemIndex(0);
    EXPECT_TRUE(form().Timer2->enabled());
    EXPECT_EQ(form().Timer2->interval(), 1000000);
    form().RadioGroup2->setItemIndex(1);
    EXPECT_FALSE(form().Timer2->enabled());

    form().RadioGroup1->setItemIndex(0);
    form().DateTimePicker1->setDateTime(QDateTime(QDate(2026, 2, 1), QTime(8, 0)));
    EXPECT_EQ(form().DayNumber, 32);
    form().RadioGroup1->setItemIndex(1);
    EXPECT_EQ(form().DayNumber, now.date().dayOfYear());
    EXPECT_EQ(form().DateTimePicker1->date(), now.date());
}

TEST(SortGrid, SortsByTextWholeOrDecimalNumbers) {
    app();
    struct Case { int datatype; QStringList keys; QStringList sorted; } cases[] = {
        {0, {"beta", "Alpha", "gamma", "ALPHA2"}, {"Alpha", "ALPHA2", "beta", "gamma"}},
        {1, {"10", "9", "x", "-3"}, {"-3", "x", "9", "10"}},
        {2, {"1.5", "-180.25", "12", "", "0.75"}, {"-180.25", "", "0.75", "1.5", "12"}},
    };
    for (const auto& c : cases) {
        StringGrid g(QStringLiteral("g"));
        g.setColCount(2);
        g.setRowCount(c.keys.size() + 1);
        for (int i = 0; i < c.keys.size(); ++i) {
            g.setCells(1, i + 1, c.keys[i]);
            g.setCells(0, i + 1, QString::number(i));
        }
        TTerminatorForm::SortGrid(&g, 1, c.datatype);
        QStringList got;
        for (int r = 1; r < g.rowCount(); ++r) got << g.cells(1, r);
        EXPECT_EQ(got, c.sorted) << c.datatype;
        EXPECT_EQ(g.cells(0, 1).toInt(), c.keys.indexOf(c.sorted[0])) << "rows move whole";
        EXPECT_EQ(g.row(), 1);
    }
}
