/*
 * Draws a world map with the night side hatched and the station marked, and puts the station's
 * sunrise and sunset into the window title. Button10Click is the full redraw: it loads the map,
 * fills the hidden grid with terminator points, sorts and plots them, hatches one side of the
 * plotted line and merges the plot onto the map. The steps hand data on through StringGrid1,
 * DayNumber, image2_ and image3_, so they depend on that order. The title is refreshed separately,
 * when the window is activated. Term.cfg is read at creation and written at closing.
 */
#include "Terminator.h"

#include "AnsiText.h"
#include "Dialogs.h"
#include "FileNames.h"
#include "Plotpanel.h"
#include "SolarGeometry.h"
#include "WorldMapPicture.h"

#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <vector>

namespace zent {

namespace {

const QSize kMapSize(512, 260);

// Reads in the C locale, so the decimal sign is a point whatever the system language. Empty text,
// trailing letters, and "inf" or "nan" all give nullopt.
std::optional<double> number(const QString& text) {
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

QString numberText(double v) { return QString::number(v, 'g', 12); }

// "hh:nn AM/PM" of the time of day an hour count falls on.
QString clockText(double hours) {
    // Rounds to the nearest minute, then wraps into one day. The second modulo is for negative
    // hours, since % keeps the sign: -0.5 gives -30 minutes, then 1410, shown as 11:30 PM; 24.25
    // gives 1455, then 15, shown as 12:15 AM.
    const int minutes = int(std::floor(hours * 60 + 0.5));
    const int ofDay = ((minutes % 1440) + 1440) % 1440;
    return QLocale::c().toString(QTime(ofDay / 60, ofDay % 60), QStringLiteral("hh:mm AP"));
}

}  // namespace

// ---- pictures ----------------------------------------------------------------

void hatchFill(QImage& img, QPoint seed) {
    // Leaves the image untouched for a seed outside it, which includes a null image. The
    // conversion below gives one 32-bit value per pixel, which at() relies on.
    if (!img.rect().contains(seed)) return;
    img = img.convertToFormat(QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);
    const int w = img.width(), h = img.height();
    auto at = [&](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(img.scanLine(y))[x]; };
    if (at(seed.x(), seed.y()) != white) return;
    // A pixel is marked when it is pushed, not when it is popped, so it enters the stack and the
    // region once at most. The explicit stack avoids deep recursion on a large area.
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    std::vector<QPoint> stack{seed}, region;
    seen[size_t(seed.y()) * size_t(w) + size_t(seed.x())] = 1;
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        region.push_back(p);
        const QPoint next[4] = {{p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}};
        for (const QPoint& n : next) {
            if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h) continue;
            char& s = seen[size_t(n.y()) * size_t(w) + size_t(n.x())];
            // Only exact white is entered, so a line of another colour bounds the area too; the
            // red terminator line depends on this.
            if (s || at(n.x(), n.y()) != white) continue;
            s = 1;
            stack.push_back(n);
        }
    }
    for (const QPoint& p : region)
        if (p.x() % 8 == 0) at(p.x(), p.y()) = qRgb(0, 0, 0);
}

QPoint markerPosition(double latitude, double longitude, QSize size) {
    // A position far off the earth (a typing slip) stays far off the picture
    // on its own side instead of overflowing the pixel arithmetic.
    auto pixel = [](double v) { return int(std::nearbyint(std::clamp(v, -1e6, 1e6))); };
    const double lonW = -longitude;
    int x = pixel((180 - lonW) * size.width() / 360.0);
    // The picture spans 184 degrees of latitude, 92 on each side of the equator. On a 512 x 260
    // picture, latitude 51.5 and longitude 0 give x = 180 * 512 / 360 = 256 and y = 260 - 143.5 *
    // 260 / 184 = 57.2, so 57.
    const int y = pixel(size.height() - (latitude + 92) * size.height() / 184.0);
    if (x <= 0) x -= 90;
    return {x, y};
}

// ---- the window ----------------------------------------------------------------

TTerminatorForm::TTerminatorForm(Dialogs& dialogs, const QString& folder, Now now, QWidget* parent)
    : QWidget(parent, Qt::Tool), dialogs_(dialogs), folder_(folder), now_(std::move(now)) {
    // An empty function object would throw when called, so the real clock takes its place before
    // anything asks for the time.
    if (!now_) now_ = [] { return QDateTime::currentDateTime(); };
    setObjectName(QStringLiteral("TerminatorForm"));
    setWindowTitle(baseCaption());

    auto* top = new QHBoxLayout(this);
    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setFixedSize(kMapSize);
    Image3->setAlignment(Qt::AlignCenter);
    Image3->setAccessibleName(QStringLiteral("Day and night map"));
    top->addWidget(Image3, 0, Qt::AlignTop);

    auto* side = new QVBoxLayout;
    top->addLayout(side);
    Label6 = new Label(QStringLiteral("Label6"), QStringLiteral("Julian Day = "), this);
    Label6->setToolTip(QStringLiteral("Julian Day is the day number since January 1st"));
    side->addWidget(Label6);
    side->addWidget(new Label(QStringLiteral("Label2"), QStringLiteral("QTH Coordinates"), this));
    auto* grid = new QGridLayout;
    side->addLayout(grid);
    Edit4 = new Edit(QStringLiteral("Edit4"), this);
    Edit4->setToolTip(QStringLiteral("Enter YOUR latitude here in decimal degrees."));
    Edit4->setText(QStringLiteral("0"));
    Edit5 = new Edit(QStringLiteral("Edit5"), this);
    Edit5->setToolTip(QStringLiteral("Enter YOUR Longitude here in decimal degrees."));
    Edit5->setText(QStringLiteral("0"));
    SpinEdit2 = new SpinEdit(QStringLiteral("SpinEdit2"), this);
    SpinEdit2->setMinValue(-12);
    SpinEdit2->setMaxValue(12);
    SpinEdit2->setToolTip(QStringLiteral("Offset between your local time and UTC"));
    auto* lat = new Label(QStringLiteral("Label3"), QStringLiteral("Lat."), this);
    auto* lon = new Label(QStringLiteral("Label4"), QStringLiteral("Lon."), this);
    auto* utc = new Label(QStringLiteral("Label5"), QStringLiteral("UTC offset"), this);
    lat->setBuddy(Edit4);
    lon->setBuddy(Edit5);
    utc->setBuddy(SpinEdit2);
    grid->addWidget(lat, 0, 0);
    grid->addWidget(Edit4, 0, 1);
    grid->addWidget(lon, 1, 0);
    grid->addWidget(Edit5, 1, 1);
    grid->addWidget(utc, 2, 0);
    grid->addWidget(SpinEdit2, 2, 1);
    Button10 = new Button(QStringLiteral("Button10"), QStringLiteral("Update"), this);
    Button10->setToolTip(QStringLiteral("Force Update"));
    side->addWidget(Button10);
    DateTimePicker1 = new QDateTimeEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setToolTip(QStringLiteral("Select another date (Calendar must be selected)"));
    DateTimePicker1->setAccessibleName(QStringLiteral("Date of the plot"));
    side->addWidget(DateTimePicker1);
    auto* groups = new QHBoxLayout;
    side->addLayout(groups);
    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), this);
    RadioGroup1->setCaption(QStringLiteral("Date"));
    RadioGroup1->setItems({QStringLiteral("Calendar"), QStringLiteral("Now")});
    RadioGroup1->setItemIndex(1);
    RadioGroup1->setToolTip(QStringLiteral("Gray Line plot for today or another day at this time."));
    RadioGroup2 = new RadioGroup(QStringLiteral("RadioGroup2"), this);
    RadioGroup2->setCaption(QStringLiteral("Refresh"));
    RadioGroup2->setItems({QStringLiteral("On"), QStringLiteral("Off")});
    RadioGroup2->setItemIndex(1);
    RadioGroup2->setToolTip(QStringLiteral("Auto Refresh"));
    groups->addWidget(RadioGroup1);
    groups->addWidget(RadioGroup2);
    side->addStretch();

    Timer2 = new Timer(QStringLiteral("Timer2"), this);
    Timer2->setInterval(1000000);
    Timer2->setEnabled(false);
    StringGrid1 = new StringGrid(QStringLiteral("StringGrid1"), this);
    // With no fixed rows or columns, grid row r is terminator point r, and the steps can address
    // rows 0 to 359 directly.
    StringGrid1->setFixedRows(0);
    StringGrid1->setFixedCols(0);
    StringGrid1->setColCount(3);
    StringGrid1->setRowCount(360);
    StringGrid1->hide();

    // The handlers are attached after the start values above are set, so setting those cannot
    // start a redraw while TerminatorPanel does not exist yet.
    Button10->OnClick = [this] { Button10Click(); };
    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
    Timer2->OnTimer = [this] { Button10Click(); };
    connect(DateTimePicker1, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& t) {
        // Changes made by the code itself are ignored; without this check, setting the picker
        // would start an extra redraw. A date picked by the user is stored even while "Now" is
        // selected, but Button1Click uses it only under "Calendar".
        if (pickerInCode_) return;
        ChosenDate = t;
        Button10Click();
    });

    // Runs before the first Button10Click so that the first map already uses the stored position
    // and UTC offset.
    readConfig();
    // The plot is drawn at the map picture's size so that its night side
    // lines up with the map it is merged onto.
    TerminatorPanel = new TPlotPanel(this);
    TerminatorPanel->setGeometry(QRect(QPoint(8, 8), kMapSize));
    TerminatorPanel->hide();
    pickerInCode_ = true;
    DateTimePicker1->setDateTime(now_());
    pickerInCode_ = false;
    ChosenDate = now_();
    Button10Click();
}

void TTerminatorForm::readConfig() {
    // The file holds latitude, longitude and UTC offset, one per line, in the order FormClose
    // writes them. Further lines are ignored.
    const auto lines = readAnsiLines(resolveFileName(folder_, QStringLiteral("Term.cfg")), 64 * 1024);
    std::optional<double> lat, lon;
    bool offsetOk = false;
    int offset = 0;
    if (lines && lines->size() >= 3) {
        lat = number(lines->at(0));
        lon = number(lines->at(1));
        offset = lines->at(2).trimmed().toInt(&offsetOk);
    }
    // All three values must read before one of them is applied, so a damaged file leaves the
    // controls at their defaults and positionRead_ false. The offset must be a whole number: "5.5"
    // fails toInt and rejects the file.
    if (!lat || !lon || !offsetOk) {
        dialogs_.information({}, QStringLiteral("Your Terminator configuration file is missing. The software will "
                                                "generate the file Term.cfg when you exit the program."));
        return;
    }
    SpinEdit2->setValue(offset);
    Edit4->setText(numberText(*lat));
    Edit5->setText(numberText(*lon));
    positionRead_ = true;
}

// The addition can change the date as well as the hour: 23:30 with offset 2 becomes 01:30 of the
// next day, and Button12Click then takes that day's number.
QDateTime TTerminatorForm::shiftedNow() const { return now_().addSecs(qint64(SpinEdit2->value()) * 3600); }

// ---- steps -------------------------------------------------------------------

void TTerminatorForm::Button1Click() {
    const QDateTime base = RadioGroup1->itemIndex() == 0 ? ChosenDate : now_();
    // Hour and minute come from the same moment as the day.
    const QDateTime t = base.addSecs(qint64(SpinEdit2->value()) * 3600);
    // Button10Click later reads DayNumber to choose the side to hatch, so this step must come
    // before that choice. With offset 2, 31 December 23:30 counts as day 1 at 01:30.
    DayNumber = t.date().dayOfYear();
    Label6->setCaption(QStringLiteral("Julian Day = ") + QString::number(DayNumber));
    // The result must hold at least 360 points, because the loop indexes it without checking.
    // Values pass through the grid as text with two decimals, which is the precision the sort
    // sees.
    const auto points = CalculateTerminator(DayNumber, t.time().hour(), t.time().minute());
    for (int r = 0; r < 360; ++r) {
        StringGrid1->setCells(0, r, QString::asprintf("%.2f", points[size_t(r)].Lon));
        StringGrid1->setCells(1, r, QString::asprintf("%.2f", points[size_t(r)].Lat));
        StringGrid1->setCells(2, r, QString::number(r));
    }
}

void TTerminatorForm::SortGrid(StringGrid* Grid, int SortCol, int datatype) {
    const int first = Grid->fixedRows();
    const int rows = Grid->rowCount();
    if (rows - first < 2) return;
    std::vector<QStringList> content;
    // The rows are copied out first because writing sorted rows back overwrites the grid that they
    // come from.
    for (int r = first; r < rows; ++r) content.push_back(Grid->rowTexts(r));
    auto key = [&](const QStringList& row) { return SortCol < row.size() ? row.at(SortCol) : QString(); };
    auto asNumber = [&](const QString& s) -> double {
        // A text that is not a whole number counts as 0 here, so "12.5" sorts as 0 with datatype 1
        // but as 12.5 with datatype 2.
        if (datatype == 1) return s.trimmed().toInt();
        return number(s).value_or(0);
    };
    // Row indexes are sorted instead of the rows. The stable sort keeps rows with equal keys in
    // their earlier order.
    std::vector<size_t> order(content.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (datatype == 0)
            return QString::localeAwareCompare(key(content[a]).toLower(), key(content[b]).toLower()) < 0;
        return asNumber(key(content[a])) < asNumber(key(content[b]));
    });
    for (size_t i = 0; i < order.size(); ++i) Grid->setRowTexts(first + int(i), content[order[i]]);
    Grid->moveTo(Grid->fixedCols() < Grid->colCount() ? Grid->fixedCols() : 0, first);
}

void TTerminatorForm::Button7Click() {
    // Sorting by longitude lets Button2Click draw the line from left to right. The two ends are
    // then overwritten: after its truncation and shift they plot at x = -181 and x = 358, both
    // beyond the -180 to 180 axis. Latitudes stay those of the sorted rows.
    SortGrid(StringGrid1, 0, 2);
    StringGrid1->setCells(0, 0, QStringLiteral("-180"));
    StringGrid1->setCells(0, 359, QStringLiteral("359"));
}

void TTerminatorForm::Button2Click() {
    TPlotPanel& p = *TerminatorPanel;
    // Freezing brackets the changes to axes, pen and 360 points; each Freeze(true) needs the
    // Freeze(false) at the end.
    p.Freeze(true);
    p.setXMin(-180);
    p.setXMax(180);
    p.setYMin(-91);
    p.setYMax(91);
    p.setXInterval(1);
    p.setYInterval(1);
    p.ClearData();
    // Starts from the panel's current pen and changes only the colour, so the width set by
    // Button10Click is kept.
    QPen pen = p.PlotPen();
    pen.setColor(QColor(255, 0, 0));
    p.setPlotPen(pen);
    for (int r = 0; r < 360; ++r) {
        // Truncation goes toward zero before the shift by one: "12.90" plots at x = 11 and
        // "-12.34" at x = -13.
        const double x = std::trunc(number(StringGrid1->cells(0, r)).value_or(0)) - 1;
        const double y = std::trunc(number(StringGrid1->cells(1, r)).value_or(0));
        p.AddXY(x, y);
    }
    p.Freeze(false);
}

void TTerminatorForm::Button9Click() {
    // The map is loaded afresh for each redraw because the merge and the marker paint into
    // image3_. Clearing image2_ makes Button3Click do nothing until a new plot has been taken.
    image3_ = prepareEarthPicture(resolveFileName(folder_, QStringLiteral("BigEarth2.bmp")), kMapSize)
                  .convertToFormat(QImage::Format_RGB32);
    image2_ = QImage();
}

void TTerminatorForm::Button3Click() {
    if (image2_.isNull()) return;
    QPainter p(&image3_);
    // A bitwise AND of plot and map: white plot pixels leave the map as it is, black hatching
    // turns it black, and the red line keeps only the map's red part. Nothing is scaled, so both
    // pictures need the same size.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(QRect(QPoint(0, 0), image3_.size()), image2_, QRect(QPoint(0, 0), image3_.size()));
}

void TTerminatorForm::Button10Click() {
    QPen pen = TerminatorPanel->PlotPen();
    pen.setWidth(2);
    TerminatorPanel->setPlotPen(pen);
    TerminatorPanel->hide();
    Button9Click();
    // White grid lines do not stop hatchFill and vanish in the AND merge; another colour would cut
    // the night area into cells.
    TerminatorPanel->setGridColor(Qt::white);
    Button1Click();
    Button7Click();
    Button2Click();
    // Takes a separate copy, so the hatching does not alter the panel's own bitmap.
    image2_ = TerminatorPanel->PlotBMP().copy();
    // The night side holds the pole in darkness: the north one before the
    // March equinox and after the September one, the south one between. At
    // the March equinox the line runs from pole to pole and nothing is shaded.
    const int w = image2_.width(), h = image2_.height();
    // The seeds are the middle of the top row and the left edge one row above the bottom, (256, 0)
    // and (0, 258) on a 512 x 260 plot. Days 1 to 79 and from 267 on hatch from the top, days 81
    // to 266 from the bottom, day 80 not at all.
    if (DayNumber < 80 || DayNumber >= 267) hatchFill(image2_, QPoint(w / 2, 0));
    else if (DayNumber > 80) hatchFill(image2_, QPoint(0, h - 2));
    Button3Click();
    // The marker is painted after the merge so that hatching cannot cover it. If either coordinate
    // does not read as a number, the map is still shown, just without a marker.
    const auto lat = number(Edit4->text()), lon = number(Edit5->text());
    if (lat && lon) {
        const QPoint m = markerPosition(*lat, *lon, image3_.size());
        QPainter p(&image3_);
        p.fillRect(QRect(m.x() - 3, m.y() - 3, 6, 6), QColor(255, 255, 0));
    }
    showMap();
}

void TTerminatorForm::showMap() { Image3->setPixmap(QPixmap::fromImage(image3_)); }

void TTerminatorForm::Button12Click() {
    const QDateTime t = shiftedNow();
    const int N = t.date().dayOfYear();
    const auto lat = number(Edit4->text()), lon = number(Edit5->text());
    const QString date = QLocale().toString(now_().date(), QLocale::ShortFormat);
    // Returns before SunriseHour and SunsetHour are assigned, so they keep their earlier values
    // when the position is unreadable.
    if (!lat || !lon) {
        setWindowTitle(QStringLiteral("ZENT Terminator | The station position is not a number"));
        return;
    }
    const SunTimes s = SunRiseSet(N, *lat, *lon);
    SunriseHour = s.SunriseHour;
    SunsetHour = s.SunsetHour;
    // The two hours are shown only when the sun both rises and sets; the other kinds get a title
    // without times.
    switch (s.kind) {
    case SunTimes::SunUpAllDay:
        setWindowTitle(QStringLiteral("ZENT Terminator | Midnight sun: the sun stays up all day on ") + date);
        break;
    case SunTimes::NoSunrise:
        setWindowTitle(QStringLiteral("ZENT Terminator | Polar night: no sunrise on ") + date);
        break;
    case SunTimes::RisesAndSets:
        setWindowTitle(QStringLiteral("ZENT Terminator | Local Sunrise: ") + clockText(SunriseHour) +
                       QStringLiteral(" Sunset: ") + clockText(SunsetHour) + QStringLiteral(" Standard Time") +
                       QStringLiteral(" on ") + date);
        break;
    }
}

void TTerminatorForm::RadioGroup1Click() {
    if (RadioGroup1->itemIndex() == 0) {
        ChosenDate = DateTimePicker1->dateTime();
    } else {
        ChosenDate = now_();
        // The flag keeps the picker's change handler quiet, so switching to "Now" draws the map
        // once, by the call at the end.
        pickerInCode_ = true;
        DateTimePicker1->setDateTime(ChosenDate);
        pickerInCode_ = false;
    }
    Button10Click();
}

// Index 0 is "On". With "Calendar" selected, a timer tick redraws the same ChosenDate, since only
// "Now" follows the clock.
void TTerminatorForm::RadioGroup2Click() { Timer2->setEnabled(RadioGroup2->itemIndex() == 0); }

void TTerminatorForm::FormActivate() {
    Button12Click();
    if (RadioGroup1->itemIndex() == 0) DateTimePicker1->setFocus();
}

void TTerminatorForm::FormClose() {
    QString error;
    // The position is saved as the text stands in the edits, in the line order readConfig expects.
    // A failed write is reported and closing goes on.
    if (!writeAnsiLines(resolveFileName(folder_, QStringLiteral("Term.cfg")),
                        {Edit4->text(), Edit5->text(), QString::number(SpinEdit2->value())}, &error))
        dialogs_.error({}, error);
    // Stops the automatic redraws once the window is closed.
    Timer2->setEnabled(false);
}

void TTerminatorForm::setHomePosition(const QString& latitude, const QString& longitude) {
    // Setting the texts does not redraw by itself, hence the call below. The new position reaches
    // Term.cfg only through FormClose, and the title changes at the next Button12Click.
    Edit4->setText(latitude);
    Edit5->setText(longitude);
    Button10Click();
}

bool TTerminatorForm::event(QEvent* e) {
    // The event still goes to the base class, which does the normal handling and dispatch.
    if (e->type() == QEvent::WindowActivate) FormActivate();
    return QWidget::event(e);
}

void TTerminatorForm::closeEvent(QCloseEvent* e) {
    FormClose();
    QWidget::closeEvent(e);
}

}  // namespace zent
