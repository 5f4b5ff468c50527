#pragma once
// The country calculator: a window that is never shown, holding the
// country table of cty.dat, the target position of the last entity looked
// up and the bearing and distance to it from the station.
#include "CT.h"
#include "Controls.h"
#include "UCTYSupport.h"

#include <QWidget>

#include <optional>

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
    QString matchedPrefix;  // primary prefix of the last row found; empty after a miss

    // The entity of the main window's call (LogEdit3) and entity name
    // (Edit8): zones into its Edit10 and Edit11, the target position, then
    // the bearing and distance. The row is found by the entity's primary
    // prefix, which the country file and the prefix library share (their
    // spellings of a name differ): first the prefix the country file gives
    // the call, then the prefix of the library's name, then the name itself.
    // False, with both texts and both zones empty, when no row matches or a
    // position is no number.
    bool Button5Click();
    // The country file's entity name of a call; empty when it has none.
    QString entityNameOfCall(const QString& call) const;
    // The row of a call and its library entity name, as Button5Click finds
    // it, with the zones for that call; nothing when no row matches.
    struct Match {
        std::size_t row;
        std::string cq, itu;
    };
    std::optional<Match> find(const QString& call, const QString& entityName) const;
    // Bearing and distance from home to the target; false (reported) when a
    // position is no number.
    bool Button7Click();
    // Bearing and distance to the callbook result into status panel 4.
    void Button1Click();

private:
    bool home(double& lat, double& lon);
    int rowOfPrefix(const std::string& prefix) const;
    void forgetEntity();
    TForm1& form_;
    CtySupport cty_;   // the same file, for the look-up by call
};

}  // namespace zent::log1
