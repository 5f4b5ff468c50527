// The web map and the country and map tool, with a page that records the
// scripts it is given.
#include "CTConvert.h"
#include "Dialogs.h"
#include "StationFiles.h"
#include "TestData.h"
#include "WebMap.h"
#include "WebMapScripts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zent;
namespace wm = zent::webmap;

namespace {

QApplication* app() {
    static int argc = 1;
    static char name[] = "test_webmap";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the web engine's graphics context does not survive
    // an application torn down at exit.
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

struct FakePage : MapPage {
    QStringList* scripts;
    explicit FakePage(QStringList* s) : scripts(s) {}
    QWidget* view() override { return nullptr; }
    void load() override {
        ready_ = true;
        if (OnLoaded) OnLoaded(true);
    }
    bool ready() const override { return ready_; }
    void runScript(const QString& s) override { scripts->append(s); }
    QImage snapshot() override { return {}; }
    bool ready_ = false;
};

class WebMap : public ::testing::Test, public test::StationFiles {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile::copy(QString::fromStdString(test::dataPath("cty_fixture.dat")), path("cty.dat"));
    }
    // The web map and its country tool, the page loaded.
    void make() {
        map = std::make_unique<TDXfunctionsMap>(dialogs, dir.path() + QLatin1Char('/'), [this](QWidget*) {
            ++pagesMade;
            return std::make_unique<FakePage>(&scripts);
        });
        ct = std::make_unique<TCTConvert>(dialogs, dir.path() + QLatin1Char('/'), map.get());
        map->setCountryTool(ct.get());
        map->show();
        scripts.clear();
        dialogs.clear();
    }

    QApplication* a = app();
    ScriptedDialogs dialogs;
    QStringList scripts;
    int pagesMade = 0;
    std::unique_ptr<TDXfunctionsMap> map;
    std::unique_ptr<TCTConvert> ct;
};

}  // namespace

TEST(WebMapScripts, PositionsAreNumbersAndStringsAreEncoded) {
    app();
    EXPECT_EQ(wm::createMapMarker("38.8964", " -77.0262 ", "test"),
              QStringLiteral("createMapMarker(\"38.8964\", \"-77.0262\", \"test\");"));
    EXPECT_EQ(wm::centerAndZoom("44.35", "-78.75", 13), QStringLiteral("map.centerAndZoom(new GLatLng(44.35,-78.75),13);"));
    EXPECT_EQ(wm::panTo("-0", "180"), QStringLiteral("map.panTo(new GLatLng(0,180));"));
    EXPECT_EQ(wm::addOverlay("10", "20.5"),
              QStringLiteral("map.addOverlay( new GMarker(new GLatLng(\"10\", \"20.5\")) );"));
    // Anything but a number sends nothing.
    for (const char* bad : {"", "1);alert(1", "12abc", "nan", "inf", "1e400", "\"10\""})
        EXPECT_FALSE(wm::panTo(QString::fromLatin1(bad), "0")) << bad;
    // Strings cannot end their literal or the page's script element.
    EXPECT_EQ(wm::scriptString(QStringLiteral("a\"b\\c\nd</script>") + QChar(0x2028)),
              QStringLiteral("\"a\\\"b\\\\c\\nd<\\/script>\\u2028\""));
    EXPECT_EQ(wm::pageCaption(QString(500, QLatin1Char('x')) + QStringLiteral("\nmore")).size(), wm::kMaxPageCaption);
    EXPECT_EQ(wm::pageCaption(QStringLiteral("a\nb\tc")), QStringLiteral("a b c"));
}

TEST(WebMapScripts, ZoomByEntity) {
    struct Case { const char* name; int zoom; int position; } cases[] = {
        {"United States", 13, 0}, {"Canada", 13, 1}, {"canada", 13, 1}, {"England", 13, 19},
        {"Germany", 11, 20}, {"Sweden", 11, 24}, {"Vatican", 1, 25},
        {"Fed. Rep. of Germany", 11, -1}, {"", 11, -1},
    };
    for (const auto& c : cases) {
        int position = -2;
        EXPECT_EQ(wm::zoomForEntity(QString::fromLatin1(c.name), &position), c.zoom) << c.name;
        EXPECT_EQ(position, c.position) << c.name;
    }
}

TEST(WebMapScripts, KeyFilter) {
    struct Case { QChar key; int cursor; QChar sep; const char* refusal; } cases[] = {
        {QLatin1Char('7'), 3, QLatin1Char('.'), nullptr},
        {QLatin1Char('.'), 2, QLatin1Char('.'), nullptr},
        {QLatin1Char(','), 2, QLatin1Char(','), nullptr},
        {QLatin1Char(','), 2, QLatin1Char('.'), "Invalid key: ,"},
        {QLatin1Char('-'), 0, QLatin1Char('.'), nullptr},
        {QLatin1Char('-'), 1, QLatin1Char('.'), "Only allowed at beginning of number: -"},
        {QLatin1Char('\b'), 4, QLatin1Char('.'), nullptr},
        {QLatin1Char('a'), 0, QLatin1Char('.'), "Invalid key: a"},
        {QLatin1Char('+'), 0, QLatin1Char('.'), "Invalid key: +"},
        {QChar(0x0663), 0, QLatin1Char('.'), "Invalid key: \xd9\xa3"},   // an Arabic-Indic digit
    };
    for (const auto& c : cases) {
        const auto r = wm::refuseKey(c.key, c.cursor, c.sep);
        if (c.refusal) EXPECT_EQ(r.value_or("<accepted>"), QString::fromUtf8(c.refusal)) << int(c.key.unicode());
        else EXPECT_FALSE(r) << int(c.key.unicode());
    }
}

TEST_F(WebMap, TypingIntoThePositionEditsIsFiltered) {
    make();
    map->Edit1->setText(QString());
    map->Edit2->setText(QStringLiteral("12"));
    map->Edit2->setCursorPosition(2);
    QTest::keyClicks(map->Edit2, QStringLiteral("-5x"));
    EXPECT_EQ(map->Edit2->text(), QStringLiteral("125"));
    EXPECT_EQ(dialogs.texts(), (QStringList{"Only allowed at beginning of number: -", "Invalid key: x"}));
}

TEST_F(WebMap, GMapCfgRoundTripWithEmptyEdits) {
    make();   // no GMap.cfg yet
    map.reset();
    dialogs.clear();
    make();
    EXPECT_EQ(map->Edit1->text(), QString());
    map->Edit1->setText(QStringLiteral("51.5"));
    map->Edit2->setText(QStringLiteral("-0.12"));
    map->close();
    EXPECT_EQ(readFile("GMap.cfg"), QByteArray("51.5\r\n-0.12\r\n"));
    map->Edit1->setText(QString());
    map->Edit2->setText(QString());
    map->show();
    map->close();
    EXPECT_EQ(readFile("GMap.cfg"), QByteArray("\r\n\r\n"));
    map.reset();
    dialogs.clear();
    map = std::make_unique<TDXfunctionsMap>(dialogs, dir.path() + QLatin1Char('/'),
                                            [this](QWidget*) { return std::make_unique<FakePage>(&scripts); });
    EXPECT_TRUE(dialogs.records().empty()) << "an empty file is still there";
    EXPECT_EQ(map->Edit1->text(), QString());
}

TEST_F(WebMap, AMissingGMapCfgIsReported) {
    TDXfunctionsMap m(dialogs, dir.path() + QLatin1Char('/'), [this](QWidget*) { return std::make_unique<FakePage>(&scripts); });
    EXPECT_EQ(dialogs.texts(), QStringList{"Your Maps configuration file is missing."});
    EXPECT_EQ(m.Edit1->text(), QString());
    EXPECT_EQ(m.Edit2->text(), QString());
}

TEST_F(WebMap, ThePageIsMadeAtFirstShow) {
    map = std::make_unique<TDXfunctionsMap>(dialogs, dir.path() + QLatin1Char('/'), [this](QWidget*) {
        ++pagesMade;
        return std::make_unique<FakePage>(&scripts);
    });
    EXPECT_EQ(pagesMade, 0);
    EXPECT_FALSE(map->PanMapAction->isEnabled());
    map->show();
    map->hide();
    map->show();
    EXPECT_EQ(pagesMade, 1);
    EXPECT_TRUE(map->PanMapAction->isEnabled());
    EXPECT_TRUE(map->Label5->text().isEmpty());
    map->page()->OnCaption(QStringLiteral("12.5, 7.25  JJ"));
    EXPECT_EQ(map->windowTitle(), QStringLiteral("12.5, 7.25  JJ"));
}

// With nothing to show the window says why, in its own text and in a box each
// time it is opened: no page (the web engine cannot run here) or a page that
// failed to load. It never stays a blank window asking for the Internet.
TEST_F(WebMap, WithNoMapToShowTheWindowSaysWhy) {
    map = std::make_unique<TDXfunctionsMap>(dialogs, dir.path() + QLatin1Char('/'),
                                            [](QWidget*) { return std::unique_ptr<MapPage>(); });
    dialogs.clear();
    map->show();
    EXPECT_EQ(map->Label4->caption(), QStringLiteral("The map view cannot run on this computer."));
    EXPECT_TRUE(map->Label5->caption().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.texts().isEmpty(); }, 5000));
    EXPECT_EQ(dialogs.texts(), QStringList{"The map view cannot run on this computer."});
    EXPECT_FALSE(map->PanMapAction->isEnabled());
    map->hide();
    map->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.texts().size() == 2; }, 5000));

    struct FailingPage : FakePage {
        using FakePage::FakePage;
        void load() override {
            if (OnLoaded) OnLoaded(false);
        }
    };
    map = std::make_unique<TDXfunctionsMap>(dialogs, dir.path() + QLatin1Char('/'),
                                            [this](QWidget*) { return std::make_unique<FailingPage>(&scripts); });
    dialogs.clear();
    map->show();
    EXPECT_EQ(map->Label4->caption(), QStringLiteral("The map page could not be loaded."));
    EXPECT_TRUE(map->Label5->caption().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.texts().isEmpty(); }, 5000));
    EXPECT_EQ(dialogs.texts(), QStringList{"The map page could not be loaded."});
}

TEST_F(WebMap, StationButtons) {
    writeFile("GMap.cfg", "38.8964\r\n-77.0262\r\n");
    make();
    map->SpinEdit2->setValue(9);
    map->Button3->click();
    EXPECT_EQ(scripts, (QStringList{"createMapMarker(\"38.8964\", \"-77.0262\", \"test\");",
                                    "map.centerAndZoom(new GLatLng(38.8964,-77.0262),9);"}));
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Station QTH"));
    scripts.clear();
    map->Button21->click();
    map->Button22->click();
    EXPECT_EQ(scripts, (QStringList{"map.centerAndZoom(new GLatLng(38.8964,-77.0262),16);",
                                    "map.addOverlay( new GMarker(new GLatLng(\"38.8964\", \"-77.0262\")) );"}));
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Mercator World Map"));
    // A pasted text that is no number reaches no script.
    scripts.clear();
    map->Edit1->setText(QStringLiteral("1);document.location='x'//"));
    map->Button3->click();
    EXPECT_TRUE(scripts.isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{"The position is not a number in decimal degrees."});
}

TEST_F(WebMap, DxCheck) {
    make();
    map->Button4->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"You need to type a call sign into the field above."});
    EXPECT_TRUE(scripts.isEmpty());

    dialogs.clear();
    map->Edit3->setText(QStringLiteral("ve3abc "));
    EXPECT_EQ(map->Edit3->text(), QStringLiteral("VE3ABC "));
    map->Button4->click();
    EXPECT_EQ(map->Label2->text(), QStringLiteral("Canada"));
    EXPECT_EQ(ct->Edit2->text(), QStringLiteral("Canada"));
    EXPECT_EQ(scripts, (QStringList{"map.panTo(new GLatLng(44.35,-78.75));",
                                    "map.centerAndZoom(new GLatLng(44.35,-78.75),13);"}));
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Canada"));
    EXPECT_EQ(map->ListBox1->itemIndex(), 1);

    // Germany: the tree's name is the one the country file lists.
    scripts.clear();
    map->Edit3->setText(QStringLiteral("DL1ABC"));
    map->Button4->click();
    EXPECT_EQ(map->Label2->text(), QStringLiteral("Fed. Rep. of Germany"));
    EXPECT_EQ(scripts, (QStringList{"map.panTo(new GLatLng(51,10));", "map.centerAndZoom(new GLatLng(51,10),11);"}));

    // An entity the country file does not list moves nothing and says so.
    scripts.clear();
    dialogs.clear();
    map->Edit3->setText(QStringLiteral("HB0AA"));
    map->Button4->click();
    EXPECT_FALSE(map->Label2->text().isEmpty());
    EXPECT_TRUE(scripts.isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{"Datensatz nicht gefunden!\r\rRecord not Found!"});
    EXPECT_EQ(ct->Edit33->text(), QStringLiteral("51.00")) << "the previous choice stays";
}

TEST_F(WebMap, CountryGridIsSortedWithNameAndPrefixShown) {
    make();
    const StringGrid* g = ct->StringGrid1;
    ASSERT_EQ(g->rowCount(), 13);
    QStringList names;
    for (int r = 1; r < g->rowCount(); ++r) names << g->cells(0, r);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0;
    });
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(names.first(), QStringLiteral("Asiatic Russia"));
    EXPECT_EQ(g->cells(0, 0), QStringLiteral("DXCC Country / Entity"));
    for (int c = 1; c <= 6; ++c) EXPECT_TRUE(g->isColumnHidden(c)) << c;
    EXPECT_FALSE(g->isColumnHidden(7));
    const int canada = names.indexOf(QStringLiteral("Canada")) + 1;
    EXPECT_EQ(g->rowTexts(canada), (QStringList{"Canada", "05", "09", "NA", "44.35", "78.75", "5.0", "VE"}));
}

TEST_F(WebMap, CountryGridWithoutCtyDat) {
    TCTConvert again(dialogs, dir.path() + QLatin1Char('/'), nullptr, nullptr, path("none/cty.dat"));
    EXPECT_EQ(again.StringGrid1->rowCount(), 2);
    ASSERT_EQ(dialogs.records().size(), 1u);
    EXPECT_TRUE(dialogs.last()->text.startsWith(QStringLiteral("The country file could not be read")));
}

TEST_F(WebMap, FindIsExactAndGermanyIsTranslated) {
    make();
    ct->Edit2->setText(QStringLiteral("germany"));
    EXPECT_FALSE(ct->Button9Click());
    EXPECT_EQ(dialogs.texts(), QStringList{"Datensatz nicht gefunden!\r\rRecord not Found!"});
    EXPECT_EQ(ct->Edit2->text(), QStringLiteral("germany"));
    ct->Edit2->setText(QStringLiteral(" Germany "));
    EXPECT_TRUE(ct->Button9Click());
    EXPECT_EQ(ct->Edit2->text(), QStringLiteral("Fed. Rep. of Germany"));
    EXPECT_EQ(ct->StringGrid1->cells(0, ct->StringGrid1->row()), QStringLiteral("Fed. Rep. of Germany"));
}

TEST_F(WebMap, ConvertGivesBearingDistanceAndLocators) {
    writeFile("GMap.cfg", "38.8964\r\n-77.0262\r\n");
    make();
    // Reference values: GeographicLib's GeodSolve on the Clarke 1866 ellipsoid.
    struct Case { const char* entity; const char* lat; const char* lon; double az, back, km; const char* loc; } cases[] = {
        {"Canada", "44.35", "-78.75", 347.2245, 166.0782, 622.4622, "FN04PI"},
        {"Fed. Rep. of Germany", "51.00", "10", 47.1073, 295.1228, 6590.1658, "JO51AA"},
    };
    for (const auto& c : cases) {
        ct->Edit2->setText(QString::fromLatin1(c.entity));
        ASSERT_TRUE(ct->Button9Click());
        ct->Button5Click();
        EXPECT_EQ(ct->Edit33->text(), QString::fromLatin1(c.lat));
        EXPECT_EQ(ct->Edit44->text(), QString::fromLatin1(c.lon));
        const double az = ct->Label1->text().section(QLatin1Char(' '), 0, 0).toDouble();
        const double back = ct->Label2->text().section(QLatin1Char(' '), 0, 0).toDouble();
        const double km = ct->Label3->text().section(QLatin1Char(' '), 0, 0).toDouble();
        EXPECT_NEAR(az, c.az, 0.1) << c.entity;
        EXPECT_NEAR(back, c.back, 0.1) << c.entity;
        EXPECT_NEAR(km, c.km, 0.1 + c.km * 1e-4) << c.entity;
        EXPECT_TRUE(ct->Label1->text().endsWith(QStringLiteral(" deg. to DX ")));
        EXPECT_TRUE(ct->Label3->text().endsWith(QStringLiteral(" km.")));
        EXPECT_NEAR(ct->Label5->text().section(QLatin1Char(' '), 0, 0).toDouble(), km * 0.6214, 0.1);
        EXPECT_EQ(ct->Edit9->text(), QStringLiteral("FM18LV"));
        EXPECT_EQ(ct->Edit10->text(), QString::fromLatin1(c.loc));
    }
    EXPECT_EQ(ct->Label6->text(), QStringLiteral("Difference from UTC is  -1.0 hour(s)"));
    EXPECT_EQ(ct->Label7->text(), QStringLiteral("DL"));
}

TEST_F(WebMap, GridDoubleClickMovesTheMap) {
    make();
    ct->Edit2->setText(QStringLiteral("Canada"));
    ASSERT_TRUE(ct->Button9Click());
    map->Label2->setCaption(QStringLiteral("Canada"));
    ct->StringGrid1DblClick();
    EXPECT_EQ(scripts, (QStringList{"map.panTo(new GLatLng(44.35,-78.75));",
                                    "map.centerAndZoom(new GLatLng(44.35,-78.75),13);",
                                    "map.panTo(new GLatLng(44.35,-78.75));",
                                    "map.centerAndZoom(new GLatLng(44.35,-78.75),13);"}));
}

TEST_F(WebMap, StateDoubleClickMarksAndCentres) {
    writeFile("GMap.cfg", "38.8964\r\n-77.0262\r\n");
    make();
    map->SpinEdit2->setValue(7);
    ct->ListBox1->setItemIndex(9);   // "FLORIDA   FL"
    ASSERT_EQ(ct->ListBox1->itemText(9), QStringLiteral("FLORIDA   FL"));
    ct->ListBox1DblClick();
    EXPECT_EQ(scripts, (QStringList{"createMapMarker(\"27.8333\", \"-81.717\", \"test\");",
                                    "map.centerAndZoom(new GLatLng(27.8333,-81.717),7);"}));
    EXPECT_EQ(ct->Edit33->text(), QStringLiteral("27.8333"));
    EXPECT_EQ(ct->Edit44->text(), QStringLiteral("-81.7170"));
    EXPECT_EQ(ct->Label7->text(), QStringLiteral("Prefix"));
    EXPECT_EQ(ct->Label6->text(), QString());
    EXPECT_TRUE(ct->Label2->text().endsWith(QStringLiteral(" deg. from DX ")));
    EXPECT_EQ(map->Label2->text(), QStringLiteral("DX Prefix"));
    EXPECT_EQ(map->windowTitle(), QStringLiteral("Station QTH"));
    EXPECT_EQ(ct->ListBox1->count(), 51);
}
