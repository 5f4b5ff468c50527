#pragma once
// The country calculator: a window that is never shown, holding the
// country table of cty.dat, the target position of the last entity looked
// up and the bearing and distance to it from the station.
#include "CT.h"
#include "Controls.h"

#include <QWidget>

namespace zent::log1 {

class TForm1;

// Bearing and distance texts: "31.9 deg. " and "1360.0 km.".
QString BearingText(double az);
QString DistanceText(double km);

class TCTConvert : public QWidget {
public:
    // Loads the table from `ctyPath`; a file that cannot be read is
    // reported and leaves the table empty.
    TCTConvert(TForm1& form, const QString& ctyPath);

    CountryTable table;
    Edit *Edit33, *Edit44;  // target latitude (north +) and longitude (east +)
    Label *Label1, *Label3; // bearing and distance

    // The entity of the main window's Edit8: zones into its Edit10 and
    // Edit11, the target position, then the bearing and distance. False
    // (both texts empty) when no entity matched or a position is no number.
    bool Button5Click();
    // Bearing and distance from home to the target; false (reported) when a
    // position is no number.
    bool Button7Click();
    // Bearing and distance to the callbook result into status panel 4.
    void Button1Click();

private:
    bool home(double& lat, double& lon);
    TForm1& form_;
};

}  // namespace zent::log1
