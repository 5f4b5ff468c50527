// "Get A Map": every DXCC entity of the country file and the US states, with
// bearing, distance and locators from the station, driving the web map.
#pragma once

#include "Controls.h"
#include "StringGrid.h"

#include <QWidget>

#include <vector>

namespace zent {

class Dialogs;
class TDXfunctionsMap;

// One US state of the list: "ALABAMA  AL" with its position item "AL,32.7990,-86.8073".
struct UsState {
    const char* name;
    const char* position;
};
const std::vector<UsState>& usStates();

// Sorts rows 1.. of a grid by the text of one column without regard to
// letter case; rows with equal keys fall in the order of the rest of their text.
void SortGridByColumn(StringGrid* Grid, int Col);

class TCTConvert : public QWidget {
public:
    // The country file is `ctyFile`; when empty, the station folder's
    // cty.dat, else the one the system provides.
    TCTConvert(Dialogs& dialogs, const QString& folder, TDXfunctionsMap* map, QWidget* parent = nullptr,
               const QString& ctyFile = {});

    StringGrid* StringGrid1;  // the entities: name, CQ, ITU, continent, lat, lon (west positive), UTC, prefix
    ListBox* ListBox1;        // state names
    QStringList ListBox2;     // their positions, item for item
    Edit* Edit2;              // the country searched for
    Button* Button9;          // "FIND >"
    Edit* Edit11;             // station latitude
    Edit* Edit22;             // station longitude, east positive
    Edit* Edit33;             // chosen latitude
    Edit* Edit44;             // chosen longitude, east positive
    Edit* Edit9;              // station locator
    Edit* Edit10;             // chosen locator
    Label* Label1;            // azimuth to the DX
    Label* Label2;            // azimuth from the DX
    Label* Label3;            // km
    Label* Label4;
    Label* Label5;            // miles
    Label* Label6;            // time zone
    Label* Label7;            // prefix
    Label* Label8;
    Button* BitBtn1;          // "Close"

    int CtyGridRow = 0;

    // The first row whose given cells equal the texts exactly becomes the
    // current row; otherwise the two-language message and false.
    bool FindInGrid(StringGrid* Grid, const std::vector<int>& Cols, const QStringList& Values);

    bool Button9Click();      // FIND >; false when nothing was found
    void Button5Click();      // CONVERT
    void Button7Click();      // Calc. Bering
    void Button8Click();      // Cal. Grid
    void StringGrid1DblClick();
    void ListBox1DblClick();
    void setHomePosition(const QString& latitude, const QString& longitude);

private:
    void loadCountries(const QString& ctyFile);
    void clearPanel();

    Dialogs& dialogs_;
    QString folder_;
    TDXfunctionsMap* map_;
};

}  // namespace zent
