#include "ScanDisplay.h"

#include "FreqEntry.h"
#include "QORpktMain.h"
#include "QORpktPanel.h"
#include "Station.h"
#include "Windows.h"

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace radio {

namespace {

const QColor kDarkRed(128, 0, 0);

} // namespace

ScanChart::ScanChart(QWidget* parent) : QWidget(parent), picture_(400, 200, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("Image"));
    setMinimumSize(400, 200);
    picture_.fill(palette().color(QPalette::ToolTipBase));
    setAccessibleName(QStringLiteral("Frequency Spectrum"));
}

void ScanChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void ScanChart::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (picture_.size() == size()) return;
    QImage bigger(size(), QImage::Format_RGB32);
    bigger.fill(palette().color(QPalette::ToolTipBase));
    QPainter(&bigger).drawImage(0, 0, picture_);
    picture_ = bigger;
}

TScanDisplay::TScanDisplay(Station& station, Windows& windows, QWidget* parent)
    : ShellWindow(QStringLiteral("ScanDisplay"), QStringLiteral("Spectrum Scan"), parent), station_(station),
      windows_(windows) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Image = new ScanChart(this);
    StringGrid1 = new zent::StringGrid(QStringLiteral("StringGrid1"), this);
    StringGrid1->setColCount(2);
    StringGrid1->setRowCount(60);
    StringGrid1->setFixedRows(0);
    StringGrid1->setFixedCols(0);
    StringGrid1->setToolTip(QStringLiteral("Double-click freq to go there."));
    StringGrid1->setAccessibleName(QStringLiteral("Scan readings"));
    StringGrid1->OnDblClick = [this] { StringGrid1DblClick(); };
    Label2 = new zent::Label(QStringLiteral("Label2"), QStringLiteral(" Smtr | Frequency"), this);
    Label2->setToolTip(QStringLiteral("Relative, not true S meter reading"));
    Label3 = new zent::Label(QStringLiteral("Label3"), QStringLiteral("Low"), this);
    Label4 = new zent::Label(QStringLiteral("Label4"), QStringLiteral("High"), this);
    Label1 = new zent::Label(QStringLiteral("Label1"), QStringLiteral("FREQ"), this);
    Label5 = new zent::Label(QStringLiteral("Label5"), this);
    SpinEdit7 = new zent::SpinEdit(QStringLiteral("SpinEdit7"), this);
    SpinEdit7->setMinValue(1);
    SpinEdit7->setMaxValue(1000);
    SpinEdit7->setValue(100);
    SpinEdit7->setEnabled(false);
    SpinEdit7->setToolTip(QStringLiteral("Scan range...not adjustable yet."));
    SpinEdit7->setAccessibleName(QStringLiteral("Scan steps"));
    TrackBar1 = new zent::TrackBar(QStringLiteral("TrackBar1"), this);
    TrackBar1->setOrientation(Qt::Horizontal);
    TrackBar1->setRange(0, 150);
    TrackBar1->setPosition(80);
    TrackBar1->setTickInterval(10);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setToolTip(QStringLiteral("Adjust for best scan"));
    TrackBar1->setAccessibleName(QStringLiteral("Scan step interval, ms"));
    TrackBar4 = new zent::TrackBar(QStringLiteral("TrackBar4"), this);
    TrackBar4->setOrientation(Qt::Horizontal);
    TrackBar4->setRange(0, 100);
    TrackBar4->setEnabled(false);
    TrackBar4->setAccessibleName(QStringLiteral("Pick a frequency above the start"));
    TrackBar4->OnChange = [this] { TrackBar4Change(); };
    Button4 = new zent::Button(QStringLiteral("Button4"), QStringLiteral("SCAN"), this);
    Button4->setAccessibleName(QStringLiteral("Scan"));
    Button4->OnClick = [this] { Button4Click(); };
    Button1 = new zent::Button(QStringLiteral("Button1"), QStringLiteral("SCAN"), this);
    Button1->hide();
    Button1->OnClick = [this] { Button1Click(); };
    Button2 = new zent::Button(QStringLiteral("Button2"), QStringLiteral("Go to Frequency"), this);
    Button2->hide();
    Button2->OnClick = [this] { Button2Click(); };
    BitBtn1 = new zent::Button(QStringLiteral("BitBtn1"), QStringLiteral("Close"), this);
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    Timer2 = new zent::Timer(QStringLiteral("Timer2"), this);
    Timer2->setInterval(80);
    Timer2->OnTimer = [this] { Timer2Timer(); };
    ListBox1 = new zent::ListBox(QStringLiteral("ListBox1"), this);
    ListBox1->hide();

    auto* grid = new QGridLayout(this);
    grid->addWidget(Image, 0, 0, 1, 4);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(TrackBar4, 1, 1, 1, 2);
    grid->addWidget(Label4, 1, 3);
    grid->addWidget(Label1, 2, 1);
    grid->addWidget(Label5, 2, 2);
    grid->addWidget(Button4, 3, 0);
    grid->addWidget(TrackBar1, 3, 1, 1, 2);
    grid->addWidget(SpinEdit7, 3, 3);
    grid->addWidget(BitBtn1, 4, 3);
    grid->addWidget(Label2, 0, 4);
    grid->addWidget(StringGrid1, 1, 4, 4, 1);
    setTabOrder(Button4, TrackBar1);
    setTabOrder(TrackBar1, TrackBar4);
    setTabOrder(TrackBar4, StringGrid1);
    setTabOrder(StringGrid1, BitBtn1);
}

void TScanDisplay::tune(const std::string& code, int64_t hz) {
    TPktForm1& main = *windows_.PktForm1;
    const zent::FreqRange range = panel::RangeForRadioType(main.state.RadioType);
    if (code.empty() || hz < range.minHz || hz > range.maxHz) return;
    (void)main.ComPort1->writeStr(QByteArray::fromStdString(code + zent::hzToParam(hz) + ";"));
}

void TScanDisplay::Button4Click() {
    TPktForm1& main = *windows_.PktForm1;
    if (main.RadioGroup8->itemIndex() != 0) {
        station_.dialogs.information({}, QStringLiteral("You can only scan with VFO A."));
        return;
    }
    const auto start = zent::paramToHz(main.VfoADigits.toStdString());
    if (!Timer2->running() && !start) {
        station_.dialogs.information({}, QStringLiteral("The radio has not reported the frequency of VFO A yet."));
        return;
    }
    Timer2->setInterval(TrackBar1->position());
    TrackBar4->setEnabled(true);
    if (start) {
        ScanStartFreq = ScanFreq = main.VfoADigits;
        Label3->setCaption(QString::fromStdString(zent::hzToMhzText(*start, 6)));
    }
    if (Timer2->enabled()) {
        Timer2->setEnabled(false);
        Button4->setCaption(QStringLiteral("Scan Stopped"));
    } else {
        // The first row's reading, asked for now.
        (void)main.ComPort1->writeStr(QByteArray("SM0;"));
        Timer2->setEnabled(true);
        Button4->setCaption(QStringLiteral("Scanning"));
    }
}

void TScanDisplay::Timer2Timer() {
    TPktForm1& main = *windows_.PktForm1;
    const int n = SpinEdit7->value();
    // 1.
    StringGrid1->setRowCount(n + 1);
    ++ScanStepIndex;
    if (ScanStepIndex > n) Timer2->setEnabled(false);
    StringGrid1->moveTo(0, std::min(ScanStepIndex, n));
    // 2. The reading and the frequency it was taken on.
    StringGrid1->setCells(0, ScanRow, QString::number(main.state.SMeterValue));
    main.state.SMeterValue = 0;
    StringGrid1->setCells(1, ScanRow, main.Label11->caption());
    if (ScanRow > 0) Label4->setCaption(StringGrid1->cells(1, ScanRow - 1));
    ++ScanRow;
    // 3. The next step, and its reading asked for: with auto-information on
    // the radio reports the S meter only when asked.
    const std::string code = main.RadioGroup8->itemIndex() == 0 ? "FA" : "FB";
    if (const auto start = zent::paramToHz(ScanStartFreq.toStdString()))
        tune(code, entry::ScanStepHz(*start, n, ScanStepIndex));
    // 4. The last step: back to the start and the chart.
    if (StringGrid1->rowCount() == ScanStepIndex + 1) {
        Timer2->setEnabled(false);
        if (const auto back = zent::paramToHz(ScanFreq.toStdString())) {
            const int item = main.RadioGroup8->itemIndex();
            if (item == 0 || item == 1) tune(item == 0 ? "FA" : "FB", *back);
        }
        ScanStepIndex = 0;
        ScanRow = 0;
        Button1->click();
        Button4->setCaption(QStringLiteral("SCAN"));
    } else {
        (void)main.ComPort1->writeStr(QByteArray("SM0;"));
    }
}

void TScanDisplay::Button1Click() {
    TPktForm1& main = *windows_.PktForm1;
    const int item = main.RadioGroup8->itemIndex();
    if (item >= 2) {
        station_.dialogs.information({}, QStringLiteral("SCAN works only with VFOs A or B."));
        return;
    }
    QImage& img = Image->picture();
    const entry::ChartLayout l = entry::ChartLayoutFor(img.width(), img.height());
    const QColor back = palette().color(QPalette::ToolTipBase);
    {
        QPainter p(&img);
        p.fillRect(img.rect(), back);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(std::max(1, l.innerHeight * 8 / 100));
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(l.margin, l.innerHeight * 5 / 100 + font.pixelSize()), QStringLiteral("Frequency Spectrum"));
        std::vector<std::string> readings;
        for (int r = 0; r < StringGrid1->rowCount(); ++r) readings.push_back(StringGrid1->cells(0, r).toStdString());
        auto fill = [&p](const entry::Rect& r, const QColor& c) {
            p.fillRect(QRect(QPoint(r.left, std::min(r.top, r.bottom)), QPoint(r.right - 1, std::max(r.top, r.bottom) - 1)), c);
        };
        for (const entry::ChartBar& b : entry::ChartBars(l, readings)) {
            fill(b.bar, kDarkRed);
            if (b.blank) fill(*b.blank, back);
        }
    }
    Image->update();
    Image->setAccessibleDescription(QStringLiteral("Readings from %1 to %2 MHz").arg(Label3->caption(), Label4->caption()));
    if (const auto back = zent::paramToHz(ScanFreq.toStdString())) tune(item == 0 ? "FA" : "FB", *back);
}

void TScanDisplay::TrackBar4Change() {
    const int64_t offset = int64_t(TrackBar4->position()) * SpinEdit7->value() * 10;
    const auto start = zent::paramToHz(ScanFreq.toStdString());
    if (!start) return;
    Label1->setCaption(QString::number(*start + offset));
    Label5->setCaption(QString::fromStdString(zent::hzToMhzText(offset, 6)));
    Button2->click();
}

void TScanDisplay::Button2Click() {
    TPktForm1& main = *windows_.PktForm1;
    const std::string code = entry::VfoCode(main.RadioGroup8->itemIndex(), false);
    if (code.empty()) {
        station_.dialogs.information({}, QStringLiteral("Please run scan and/or select the signal first."));
        return;
    }
    bool ok = false;
    const qint64 hz = Label1->caption().toLongLong(&ok);
    if (ok) tune(code, hz);
}

void TScanDisplay::StringGrid1DblClick() {
    TPktForm1& main = *windows_.PktForm1;
    const int row = StringGrid1->row();
    if (row < 0) return;
    ListBox1->setItems(StringGrid1->rowTexts(row));
    if (ListBox1->count() < 2) return;
    const std::string text = ListBox1->itemText(1).left(10).trimmed().toStdString();
    const zent::FreqRange range = panel::RangeForRadioType(main.state.RadioType);
    const zent::FreqResult f = zent::parseMhzText(text, range);
    const int item = main.RadioGroup8->itemIndex();
    if (!f || (item != 0 && item != 1)) return;
    tune(item == 0 ? "FA" : "FB", f.hz);
}

void TScanDisplay::BitBtn1Click() { hide(); }

} // namespace radio
