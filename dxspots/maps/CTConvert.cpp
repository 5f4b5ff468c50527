#include "CTConvert.h"

#include "CT.h"
#include "Dialogs.h"
#include "FileNames.h"
#include "GridGeometry.h"
#include "UCTYSupport.h"
#include "WebMap.h"
#include "WebMapScripts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>

namespace zent {

const std::vector<UsState>& usStates() {
    static const std::vector<UsState> states{
        {"ALABAMA  AL", "AL,32.7990,-86.8073"}, {"ALASKA  AK", "AK,61.3850,-152.2683"},
        {"ARIZONA  AZ", "AZ,33.7712,-111.3877"}, {"ARKANSAS  AR", "AR,34.9513,-92.3809"},
        {"CALIFORNIA  CA", "CA,36.1700,-119.7462"}, {"COLORADO  CO", "CO,39.0646,-105.3272"},
        {"CONNECTICUT  CT", "CT,41.5834,-72.7622"}, {"DELAWARE  DE", "DE,39.3498,-75.5148"},
        {"DISTRICT OF COLUMBIA  DC", "DC,38.8964,-77.0262"}, {"FLORIDA   FL", "FL,27.8333,-81.7170"},
        {"GEORGIA  GA", "GA,32.9866,-83.6487"}, {"HAWAII  HI", "HI,21.1098,-157.5311"},
        {"IDAHO  ID", "ID,44.2394,-114.5103"}, {"ILLINOIS  IL", "IL,40.3363,-89.0022"},
        {"INDIANA  IN", "IN,39.8647,-86.2604"}, {"IOWA  IA", "IA,42.0046,-93.2140"},
        {"KANSAS  KS", "KS,38.5111,-96.8005"}, {"KENTUCKY  KY", "KY,37.6690,-84.6514"},
        {"LOUISIANA  LA", "LA,31.1801,-91.8749"}, {"MAINE  ME", "ME,44.6074,-69.3977"},
        {"MARYLAND  MD", "MD,39.0724,-76.7902"}, {"MASSACHUSETTS  MA", "MA,42.2373,-71.5314"},
        {"MICHIGAN  MI", "MI,43.3504,-84.5603"}, {"MINNESOTA  MN", "MN,45.7326,-93.9196"},
        {"MISSISSIPPI  MS", "MS,32.7673,-89.6812"}, {"MISSOURI  MO", "MO,38.4623,-92.3020"},
        {"MONTANA  MT", "MT,46.9048,-110.3261"}, {"NEBRASKA  NE", "NE,41.1289,-98.2883"},
        {"NEVADA  NV", "NV,38.4199,-117.1219"}, {"NEW HAMPSHIRE  NH", "NH,43.4108,-71.5653"},
        {"NEW JERSEY  NJ", "NJ,40.3140,-74.5089"}, {"NEW MEXICO  NM", "NM,34.8375,-106.2371"},
        {"NEW YORK  NY", "NY,42.1497,-74.9384"}, {"NORTH CAROLINA  NC", "NC,35.6411,-79.8431"},
        {"NORTH DAKOTA  ND", "ND,47.5362,-99.7930"}, {"OHIO  OH", "OH,40.3736,-82.7755"},
        {"OKLAHOMA  OK", "OK,35.5376,-96.9247"}, {"OREGON  OR", "OR,44.5672,-122.1269"},
        {"PENNSYLVANIA  PA", "PA,40.5773,-77.2640"}, {"RHODE ISLAND  RI", "RI,41.6772,-71.5101"},
        {"SOUTH CAROLINA  SC", "SC,33.8191,-80.9066"}, {"SOUTH DAKOTA  SD", "SD,44.2853,-99.4632"},
        {"TENNESSEE  TN", "TN,35.7449,-86.7489"}, {"TEXAS  TX", "TX,31.1060,-97.6475"},
        {"UTAH  UT", "UT,40.1135,-111.8535"}, {"VERMONT  VT", "VT,44.0407,-72.7093"},
        {"VIRGINIA  VA", "VA,37.7680,-78.2057"}, {"WASHINGTON  WA", "WA,47.3917,-121.5708"},
        {"WEST VIRGINIA  WV", "WV,38.4680,-80.9696"}, {"WISCONSIN  WI", "WI,44.2563,-89.6385"},
        {"WYOMING  WY", "WY,42.7475,-107.2085"},
    };
    return states;
}

void SortGridByColumn(StringGrid* Grid, int Col) {
    struct Row {
        QString key;
        QString rest;
        QStringList cells;
    };
    std::vector<Row> rows;
    for (int r = 1; r < Grid->rowCount(); ++r) {
        const QStringList cells = Grid->rowTexts(r);
        rows.push_back({Grid->cells(Col, r).toLower(), cells.join(QLatin1Char('\n')).toLower(), cells});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (const int c = QString::localeAwareCompare(a.key, b.key)) return c < 0;
        return QString::localeAwareCompare(a.rest, b.rest) < 0;
    });
    for (size_t i = 0; i < rows.size(); ++i) Grid->setRowTexts(int(i) + 1, rows[i].cells);
}

TCTConvert::TCTConvert(Dialogs& dialogs, const QString& folder, TDXfunctionsMap* map, QWidget* parent,
                       const QString& ctyFile)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), folder_(folder), map_(map) {
    setObjectName(QStringLiteral("CTConvert"));
    setWindowTitle(QStringLiteral("Get A Map"));
    auto* top = new QHBoxLayout(this);

    auto* countries = new QVBoxLayout;
    top->addLayout(countries, 2);
    auto* find = new QHBoxLayout;
    countries->addLayout(find);
    Edit2 = new Edit(QStringLiteral("Edit2"), this);
    Edit2->setText(QStringLiteral("United States"));
    Edit2->setToolTip(QStringLiteral("Type the country you are searching for here."));
    Button9 = new Button(QStringLiteral("Button9"), QStringLiteral("FIND >"), this);
    Button9->setToolTip(QStringLiteral("Find country in the spreadsheet"));
    find->addWidget(Edit2);
    find->addWidget(Button9);
    countries->addWidget(new Label(QStringLiteral("Label9"), QStringLiteral("Double-click Spreadsheet to Select"), this));
    StringGrid1 = new StringGrid(QStringLiteral("StringGrid1"), this);
    StringGrid1->setAccessibleName(QStringLiteral("DXCC Country / Entity"));
    StringGrid1->setColCount(8);
    StringGrid1->setRowCount(2);
    StringGrid1->setFixedRows(1);
    StringGrid1->setFixedCols(0);
    const int widths[8] = {174, 49, 50, 64, 64, 64, 64, 64};
    for (int c = 0; c < 8; ++c) StringGrid1->setColWidth(c, widths[c]);
    countries->addWidget(StringGrid1, 1);

    auto* states = new QVBoxLayout;
    top->addLayout(states, 1);
    states->addWidget(new Label(QStringLiteral("Label10"), QStringLiteral("Double-click to Select"), this));
    ListBox1 = new ListBox(QStringLiteral("ListBox1"), this);
    ListBox1->setAccessibleName(QStringLiteral("US states"));
    QStringList names;
    for (const UsState& s : usStates()) {
        names << QString::fromLatin1(s.name);
        ListBox2 << QString::fromLatin1(s.position);
    }
    ListBox1->setItems(names);
    states->addWidget(ListBox1, 1);

    auto* results = new QVBoxLayout;
    top->addLayout(results, 1);
    auto* grid = new QGridLayout;
    results->addLayout(grid);
    auto readOnly = [this](const char* name, const QString& text, const QString& caption) {
        auto* e = new Edit(QString::fromLatin1(name), this);
        e->setReadOnly(true);
        e->setText(text);
        e->setAccessibleName(caption);
        return e;
    };
    Edit11 = readOnly("Edit11", QStringLiteral("38.8964"), QStringLiteral("Station latitude"));
    Edit22 = readOnly("Edit22", QStringLiteral("-77.0262"), QStringLiteral("Station longitude"));
    Edit9 = readOnly("Edit9", QString(), QStringLiteral("Station locator"));
    Edit33 = readOnly("Edit33", QStringLiteral("0"), QStringLiteral("DX latitude"));
    Edit44 = readOnly("Edit44", QStringLiteral("0"), QStringLiteral("DX longitude"));
    Edit10 = new Edit(QStringLiteral("Edit10"), this);
    Edit10->setToolTip(QStringLiteral("Approxi. DX Maidenhead locator"));
    Edit10->setAccessibleName(QStringLiteral("DX locator"));
    int row = 0;
    for (Edit* e : {Edit11, Edit22, Edit9, Edit33, Edit44, Edit10}) {
        auto* l = new QLabel(e->accessibleName(), this);
        l->setBuddy(e);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row++, 1);
    }
    auto* panel = new QGroupBox(QStringLiteral("Bearing and distance"), this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setStyleSheet(QStringLiteral("QGroupBox#Panel1 { background: #fff8dc; }"));
    auto* panelLayout = new QVBoxLayout(panel);
    auto label = [&](const char* name, const char* caption) {
        auto* l = new Label(QString::fromLatin1(name), QString::fromLatin1(caption), panel);
        l->setTextFormat(Qt::PlainText);
        panelLayout->addWidget(l);
        return l;
    };
    Label1 = label("Label1", "Deg.");
    Label2 = label("Label2", "Deg From");
    Label3 = label("Label3", "Km");
    Label4 = label("Label4", "");
    Label5 = label("Label5", "Miles");
    Label6 = label("Label6", "TimeZone");
    Label7 = label("Label7", "Prefix");
    Label8 = label("Label8", "");
    Label4->hide();
    Label8->hide();
    results->addWidget(panel);
    BitBtn1 = new Button(QStringLiteral("BitBtn1"), QStringLiteral("Close"), this);
    results->addWidget(BitBtn1);
    results->addStretch();

    Button9->OnClick = [this] { Button9Click(); };
    Edit2->OnKeyPress = [this](QChar& key) {
        if (key == QLatin1Char('\r')) {
            key = QChar();
            Button9Click();
        }
    };
    StringGrid1->OnDblClick = [this] { StringGrid1DblClick(); };
    ListBox1->OnDblClick = [this] { ListBox1DblClick(); };
    BitBtn1->OnClick = [this] { close(); };

    if (map_) {
        Edit11->setText(map_->Edit1->text());
        Edit22->setText(map_->Edit2->text());
    }
    loadCountries(ctyFile);
    resize(1000, 560);
}

void TCTConvert::loadCountries(const QString& ctyFile) {
    CountryTable table;
    std::string error;
    QString path = ctyFile;
    if (path.isEmpty()) {
        path = resolveFileName(folder_, QStringLiteral("cty.dat"));
        if (!existsAnyCase(path)) path = QString::fromStdString(DefaultCtyPath(std::string()));
    }
    if (!table.load(path.toStdString(), &error)) {
        dialogs_.error({}, QStringLiteral("The country file could not be read: ") + QString::fromStdString(error));
        return;
    }
    const auto& rows = table.rows();
    StringGrid1->setRowCount(int(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        QStringList cells;
        for (const std::string& c : rows[i]) cells << QString::fromLatin1(c.data(), int(c.size()));
        StringGrid1->setRowTexts(int(i) + 1, cells.mid(0, 8));
    }
    SortGridByColumn(StringGrid1, 0);
    for (int c = 1; c <= 6; ++c) StringGrid1->setColumnHidden(c, true);
    StringGrid1->setCells(0, 0, QStringLiteral("DXCC Country / Entity"));
    StringGrid1->setCells(1, 0, QStringLiteral("Prefix"));
    StringGrid1->setCells(7, 0, QStringLiteral("Prefix"));
}

bool TCTConvert::FindInGrid(StringGrid* Grid, const std::vector<int>& Cols, const QStringList& Values) {
    for (int r = 1; r < Grid->rowCount(); ++r) {
        bool all = true;
        for (size_t i = 0; i < Cols.size() && all; ++i) all = Grid->cells(Cols[i], r) == Values.value(int(i));
        if (all) {
            Grid->moveTo(0, r);
            return true;
        }
    }
    dialogs_.information({}, QStringLiteral("Datensatz nicht gefunden!\r\rRecord not Found!"));
    return false;
}

bool TCTConvert::Button9Click() {
    if (Edit2->text().trimmed() == QLatin1String("Germany")) Edit2->setText(QStringLiteral("Fed. Rep. of Germany"));
    return FindInGrid(StringGrid1, {0}, {Edit2->text().trimmed()});
}

void TCTConvert::clearPanel() {
    for (Label* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8}) l->setCaption(QString());
}

void TCTConvert::Button5Click() {
    CtyGridRow = StringGrid1->row();
    if (CtyGridRow >= 1 && !StringGrid1->cells(0, CtyGridRow).isEmpty()) {
        Label6->setCaption(QStringLiteral("Difference from UTC is  ") + StringGrid1->cells(6, CtyGridRow) +
                           QStringLiteral(" hour(s)"));
        Label7->setCaption(StringGrid1->cells(7, CtyGridRow));
        Edit33->setText(StringGrid1->cells(4, CtyGridRow));
        // The file counts longitudes west positive; the tool east positive.
        const auto west = webmap::parseDegrees(StringGrid1->cells(5, CtyGridRow));
        Edit44->setText(west ? webmap::scriptNumber(-*west) : QString());
    } else {
        clearPanel();
    }
    Button7Click();
}

void TCTConvert::Button7Click() {
    const auto lat1 = webmap::parseDegrees(Edit11->text()), lon1 = webmap::parseDegrees(Edit22->text());
    const auto lat2 = webmap::parseDegrees(Edit33->text()), lon2 = webmap::parseDegrees(Edit44->text());
    if (!lat1 || !lon1 || !lat2 || !lon2) {
        Label1->setCaption(QStringLiteral("A position is not a number."));
        for (Label* l : {Label2, Label3, Label5}) l->setCaption(QString());
        return;
    }
    const GeodesicResult g = GeodesicInverse(*lat1, *lon1, *lat2, *lon2, kClarke1866);
    Label1->setCaption(QString::number(g.Az12, 'f', 1) + QStringLiteral(" deg. to DX "));
    Label2->setCaption(QString::number(g.Az21, 'f', 1) + QStringLiteral(" deg. from DX "));
    Label4->setCaption(QStringLiteral(" "));
    Label3->setCaption(QString::number(g.DistKm, 'f', 1) + QStringLiteral(" km."));
    Label5->setCaption(QString::number(g.DistKm * 0.6214, 'f', 1) + QStringLiteral(" miles"));
    Button8Click();
}

void TCTConvert::Button8Click() {
    auto locator = [](Edit* lat, Edit* lon) {
        const auto a = webmap::parseDegrees(lat->text()), b = webmap::parseDegrees(lon->text());
        return a && b ? QString::fromStdString(LatLonToLocator(*a, *b)) : QString();
    };
    Edit9->setText(locator(Edit11, Edit22));
    Edit10->setText(locator(Edit33, Edit44));
}

void TCTConvert::StringGrid1DblClick() {
    Button5Click();
    if (!map_) return;
    map_->Button6Click();
    map_->run(webmap::panTo(Edit33->text(), Edit44->text()));
    // The zoom the web map gives the chosen entity.
    map_->run(webmap::centerAndZoom(Edit33->text(), Edit44->text(),
                                    webmap::zoomForEntity(StringGrid1->cells(0, CtyGridRow))));
}

void TCTConvert::ListBox1DblClick() {
    const int i = ListBox1->itemIndex();
    if (i < 0 || i >= ListBox2.size()) return;
    const QStringList parts = ListBox2.at(i).split(QLatin1Char(','));
    const QString lat = parts.value(1), lon = parts.value(2);
    Edit33->setText(lat);
    Edit44->setText(lon);
    Button7Click();
    Label6->setCaption(QString());
    Label7->setCaption(QStringLiteral("Prefix"));
    if (!map_) return;
    // A state is no DX entity: the map's entity label goes back to its title;
    // the bearing from the state stays readable here.
    map_->Label2->setCaption(QStringLiteral("DX Prefix"));
    map_->setWindowTitle(QStringLiteral("Station QTH"));
    if (!map_->run(webmap::createMapMarker(lat, lon, QStringLiteral("test")))) return;
    map_->run(webmap::centerAndZoom(lat, lon, map_->SpinEdit2->value()));
}

void TCTConvert::setHomePosition(const QString& latitude, const QString& longitude) {
    Edit11->setText(latitude);
    Edit22->setText(longitude);
}

}  // namespace zent
