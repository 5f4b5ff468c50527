/*
 * Ties a slider in kHz to the radio's operating frequency in both directions. From the radio,
 * FormShow and RadioGroup1Click read the frequency, pick the band, set the slider's range and
 * place it through setDial. Towards the radio, a move reaches TrackBar12Change, which sends a VFO
 * command. The flag fromCode_ separates the two: it is raised around position and range changes
 * made by these methods, so that they are not sent back as tuning.
 */
#include "sliderule.h"

#include "Dialogs.h"
#include "FreqText.h"
#include "QORpktAnswers.h"
#include "ToolLink.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QWheelEvent>
#include <QVBoxLayout>

namespace radiotools {

// The order is fixed by radio::SlideRuleBand, whose result is used both as the item index in
// RadioGroup1 and, through it, as the index here. Padding blanks in the captions are trimmed for
// the tool tip.
const std::array<SlideRuleBandInfo, 10> kSlideRuleBands = {{
    {"160", 1801, 2000, "1.8", "2.0"},
    {" 80", 3500, 4000, "3.5", "4.0"},
    {" 40", 7000, 7300, "7.0", "7.3"},
    {" 30", 10100, 10150, "10.1", "10.15"},
    {" 20", 14000, 14350, "14.0", "14.35"},
    {" 17", 18068, 18168, "18.068", "18.168"},
    {" 15", 21000, 21450, "21.0", "21.45"},
    {" 12", 24890, 24990, "24.89", "24.99"},
    {" 10", 28000, 29700, "28.0", "29.7"},
    {"  6 ", 50000, 51000, "50.0", "51.0"},
}};

std::optional<std::string> SlideRuleCommand(int receiver, int khz) {
    if (receiver != 0 && receiver != 1) return std::nullopt;
    // Receiver 1 at 14074 kHz becomes 14074000 Hz and so "FB00014074000;". The cast comes before
    // the multiplication, so the product is computed in 64 bits.
    return std::string(receiver == 0 ? "FA" : "FB") + zent::hzToParam(int64_t(khz) * 1000) + ";";
}

TSlideRuleFm::TSlideRuleFm(ToolLink& link, zent::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), link_(link), dialogs_(dialogs) {
    setObjectName(QStringLiteral("SlideRuleFm"));
    setWindowTitle(QStringLiteral("SlideRule"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* tools = bar->addMenu(QStringLiteral("Tools"));
    AlwaysonTop1 = tools->addAction(QStringLiteral("Always on Top?"));
    AlwaysonTop1->setObjectName(QStringLiteral("AlwaysonTop1"));
    AlwaysonTop1->setCheckable(true);
    AlwaysonTop1->setChecked(true);
    ToggleFootprint1 = tools->addAction(QStringLiteral("Toggle Footprint"));
    ToggleFootprint1->setObjectName(QStringLiteral("ToggleFootprint1"));
    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    QAction* helpItem = help->addAction(QStringLiteral("Help"));
    helpItem->setObjectName(QStringLiteral("Help1"));
    layout->setMenuBar(bar);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Panel1"));
    strip->setStyleSheet(QStringLiteral("#Panel1 { background: black; } QLabel { color: white; }"));
    auto* s = new QHBoxLayout(strip);
    Label103 = new zent::Label(QStringLiteral("Label103"), strip);
    Label108 = new zent::Label(QStringLiteral("Label108"), strip);
    TrackBar12 = new zent::TrackBar(QStringLiteral("TrackBar12"), strip);
    TrackBar12->setToolTip(QStringLiteral("160 Meters"));
    TrackBar12->setTickInterval(25);
    TrackBar12->setTickPosition(QSlider::TicksBelow);
    TrackBar12->setCursor(Qt::PointingHandCursor);
    TrackBar12->setAccessibleName(QStringLiteral("Frequency slider, kHz"));
    s->addWidget(Label103);
    s->addWidget(TrackBar12, 1);
    s->addWidget(Label108);
    layout->addWidget(strip);

    RadioGroup1 = new zent::RadioGroup(QStringLiteral("RadioGroup1"), this);
    RadioGroup1->setCaption(QStringLiteral("Band - click to resync the slider with the radio if necessary"));
    RadioGroup1->setToolTip(QStringLiteral("This tool does not change the band.  It is only an indiation of the current band."));
    QStringList captions;
    for (const SlideRuleBandInfo& b : kSlideRuleBands) captions << QString::fromLatin1(b.caption);
    RadioGroup1->setItems(captions);
    RadioGroup1->setColumns(int(captions.size()));
    Edit1 = new zent::Edit(QStringLiteral("Edit1"), this);
    Edit1->setReadOnly(true);
    Edit1->setAccessibleName(QStringLiteral("Slider frequency, MHz"));
    Edit1->setMaximumWidth(120);
    Label1 = new zent::Label(QStringLiteral("Label1"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(RadioGroup1, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(Edit1);
    right->addWidget(Label1);
    row->addLayout(right);
    layout->addLayout(row);

    // The slider starts on 160 m.
    setDial(kSlideRuleBands[0].minKhz);
    Label103->setCaption(QString::fromLatin1(kSlideRuleBands[0].low));
    Label108->setCaption(QString::fromLatin1(kSlideRuleBands[0].high));

    // One wheel notch over the slider is one kilohertz, focused or not.
    TrackBar12->installEventFilter(this);
    // Connected after the start values are set, so building the window runs neither handler.
    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    TrackBar12->OnChange = [this] { TrackBar12Change(); };
    QObject::connect(AlwaysonTop1, &QAction::triggered, this, [this] { AlwaysonTop1Click(); });
    QObject::connect(ToggleFootprint1, &QAction::triggered, this, [this] { ToggleFootprint1Click(); });
    QObject::connect(helpItem, &QAction::triggered, this, [this] {
        dialogs_.information({}, QStringLiteral("Click the band slider. Use mouse to move slider OR put mouse over slider "
                                          "and use mouse wheel to change frequency."));
    });
    resize(700, 150);
}

int TSlideRuleFm::operatingKhz() const {
    const auto hz = zent::parseMhzText(link_.operatingFrequency().trimmed().toStdString(), zent::kAnyFieldRange);
    // The division drops what is below a whole kHz: 14.0745 MHz is 14074500 Hz and gives 14074.
    return hz ? int(hz.hz / 1000) : -1;
}

void TSlideRuleFm::setDial(int khz) {
    // While this is set, TrackBar12Change updates the text but sends nothing to the radio.
    fromCode_ = true;
    TrackBar12->setPosition(khz);
    fromCode_ = false;
    // Taken from the slider instead of khz, so the field shows the position the slider really
    // took; 14074 reads "14.0740". Writing it here also covers a position that did not change and
    // raised no event.
    Edit1->setText(QString::number(TrackBar12->position() / 1000.0, 'f', 4));
}

void TSlideRuleFm::FormShow() {
    const int band = radio::SlideRuleBand(operatingKhz());
    // Outside the listed bands the dial and the band item stay as they were.
    if (band < 0) return;
    // Selecting the item that is already selected is no change, so the handler is called directly;
    // otherwise the new index runs it.
    if (RadioGroup1->itemIndex() == band) RadioGroup1Click();
    else RadioGroup1->setItemIndex(band);
}

void TSlideRuleFm::RadioGroup1Click() {
    const int khz = operatingKhz();
    const int band = radio::SlideRuleBand(khz);
    // A click on another band snaps back to the band the radio is on. The nested call ends there,
    // because band and item index then agree. With no band detected, the clicked item is kept and
    // just sets the range.
    if (band >= 0 && band != RadioGroup1->itemIndex()) {
        RadioGroup1->setItemIndex(band);   // runs this handler for that band
        return;
    }
    const int item = RadioGroup1->itemIndex();
    if (item < 0 || item >= int(kSlideRuleBands.size())) return;
    const SlideRuleBandInfo& b = kSlideRuleBands[size_t(item)];
    // A new range can push the position and raise a change. Going from 7100 on 40 m to the 20 m
    // range moves the slider to 14000, which would tune the radio if the flag were not set.
    fromCode_ = true;
    TrackBar12->setRange(b.minKhz, b.maxKhz);
    fromCode_ = false;
    TrackBar12->setToolTip(QStringLiteral("%1 Meters").arg(QString::fromLatin1(b.caption).trimmed()));
    Label103->setCaption(QString::fromLatin1(b.low));
    Label108->setCaption(QString::fromLatin1(b.high));
    // Without a readable frequency the dial stays where the new range left it.
    setDial(khz >= 0 ? khz : TrackBar12->position());
    TrackBar12->update();
}

void TSlideRuleFm::TrackBar12Change() {
    // Ahead of the fromCode_ test, so the text follows moves from code as well.
    Edit1->setText(QString::number(TrackBar12->position() / 1000.0, 'f', 4));
    if (fromCode_) return;
    // No command comes back unless the selector is 0 or 1; the reason is then shown in Label1 and
    // the slider keeps its new place.
    const auto cmd = SlideRuleCommand(link_.receiverSelector(), TrackBar12->position());
    if (!cmd) {
        Label1->setCaption(QStringLiteral("The receiver is on memory: the slider tunes only VFO A or B."));
        return;
    }
    // Removes the notice of an earlier move that tuned nothing.
    Label1->setCaption(QString());
    (void)link_.writeStr(QByteArray::fromStdString(*cmd));
}

void TSlideRuleFm::ToggleFootprint1Click() {
    // The group's visibility serves as the state, so no separate flag is kept; the slider strip
    // stays in both layouts.
    const bool small = RadioGroup1->isVisible();
    RadioGroup1->setVisible(!small);
    Edit1->setVisible(!small);
    Label1->setVisible(!small);
    adjustSize();
}

void TSlideRuleFm::AlwaysonTop1Click() {
    const bool wasVisible = isVisible();
    // Qt hides a window whose flags change, so one that was visible has to be shown again. That
    // show resyncs the dial through showEvent, while placed_ keeps the window from being centred
    // anew.
    setWindowFlag(Qt::WindowStaysOnTopHint, AlwaysonTop1->isChecked());
    if (wasVisible) show();
}

bool TSlideRuleFm::eventFilter(QObject* watched, QEvent* e) {
    if (watched != TrackBar12 || e->type() != QEvent::Wheel) return QWidget::eventFilter(watched, e);
    auto* wheel = static_cast<QWheelEvent*>(e);
    // Qt reports 120 per wheel notch, and finer wheels send less at a time. Three turns of 50 add
    // up to 150: one step is made and 30 stays for the next event. The horizontal delta counts
    // when the vertical one is zero.
    wheelRest_ += wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
    // These steps arrive in TrackBar12Change with fromCode_ false, so they tune like a move by
    // hand.
    for (; wheelRest_ >= 120; wheelRest_ -= 120) TrackBar12->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    for (; wheelRest_ <= -120; wheelRest_ += 120) TrackBar12->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // The event ends here; passed on, the slider would add its own wheel steps.
    return true;
}

void TSlideRuleFm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!placed_) {
        // Set even when the main window gives no valid frame, so centring is tried just once and a
        // place the operator chose later is kept.
        placed_ = true;
        const QRect main = link_.mainWindowFrame();
        if (main.isValid()) {
            QRect mine = frameGeometry();
            mine.moveCenter(main.center());
            move(mine.topLeft());
        }
    }
    // Spontaneous shows come from the window system, such as a restore from minimised, and do not
    // resync.
    if (!e->spontaneous()) FormShow();
}

void TSlideRuleFm::closeEvent(QCloseEvent* e) {
    // Keeps the main window's SlideRule item in step when this window is closed by its own frame.
    link_.uncheckSlideRule();
    QWidget::closeEvent(e);
}

} // namespace radiotools
