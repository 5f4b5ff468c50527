// "ZENT Terminator": where it is day and night on a world map for now or a
// chosen date, the station marked, and the station's sunrise and sunset in
// the caption. The station position and UTC offset are kept in Term.cfg.
#pragma once

#include "Controls.h"
#include "StringGrid.h"
#include "Timer.h"

#include <QDateTime>
#include <QImage>
#include <QWidget>

#include <functional>

class QDateTimeEdit;

namespace zent {

class Dialogs;
class TPlotPanel;

// Shades the white area around `seed` that black pixels bound (4-connected)
// with vertical black hatching, one line every 8 columns. A seed outside the
// picture or on black fills nothing.
void hatchFill(QImage& img, QPoint seed);

// Where the station marker goes on a picture of `size` spanning 180 W to
// 180 E and 92 N to 92 S (longitude east positive); halves go to the even pixel.
QPoint markerPosition(double latitude, double longitude, QSize size);

class TTerminatorForm : public QWidget {
public:
    using Now = std::function<QDateTime()>;
    // `folder` is the station folder (Term.cfg, BigEarth2.bmp); `now` the
    // local clock (the real one when empty).
    TTerminatorForm(Dialogs& dialogs, const QString& folder, Now now = {}, QWidget* parent = nullptr);

    TPlotPanel* TerminatorPanel;
    QLabel* Image3;           // the result map
    Label* Label6;            // "Julian Day = " + day number
    Edit* Edit4;              // latitude, north positive
    Edit* Edit5;              // longitude, east positive
    SpinEdit* SpinEdit2;      // hours added to the clock (-12..12)
    Button* Button10;         // "Update"
    QDateTimeEdit* DateTimePicker1;
    RadioGroup* RadioGroup1;  // "Date": Calendar, Now
    RadioGroup* RadioGroup2;  // "Refresh": On, Off
    Timer* Timer2;
    StringGrid* StringGrid1;  // hidden: longitude, latitude, step of each terminator point

    QDateTime ChosenDate;
    int DayNumber = 0;
    double SunriseHour = 0;
    double SunsetHour = 0;

    // The map as last drawn (Image3's picture) and the shaded plot (Image2).
    const QImage& mapPicture() const { return image3_; }
    const QImage& shadedPlot() const { return image2_; }
    // True when Term.cfg was read at creation.
    bool positionRead() const { return positionRead_; }

    static QString baseCaption() { return QStringLiteral("ZENT Terminator 1.0"); }

    // Sorts the grid's non-fixed rows by one column: datatype 0 as text
    // (letter case ignored), 1 as whole numbers, 2 as decimal numbers
    // (a text that does not read counts as 0).
    static void SortGrid(StringGrid* Grid, int SortCol, int datatype);

    void Button1Click();    // Calculate Terminator
    void Button7Click();    // Sort Results
    void Button2Click();    // Plot Results
    void Button9Click();    // Clear Map
    void Button3Click();    // merge
    void Button12Click();   // Sunrise
    void Button10Click();   // Update
    void RadioGroup1Click();
    void RadioGroup2Click();
    void FormActivate();
    void FormClose();
    // The station configuration saved a new home position.
    void setHomePosition(const QString& latitude, const QString& longitude);

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void readConfig();
    QDateTime shiftedNow() const;
    void showMap();

    Dialogs& dialogs_;
    QString folder_;
    Now now_;
    QImage image3_;
    QImage image2_;
    bool positionRead_ = false;
    bool pickerInCode_ = false;
};

}  // namespace zent
