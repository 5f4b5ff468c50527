// The main window's answer handlers: every answer of the radio becomes
// displayed state. The reading of each answer lives in QORpktAnswers (no Qt);
// these handlers move the values into controls, state, tool windows and the
// item server, and send the few commands an answer asks for.
#include "QORpktMain.h"

#include "QORpktAnswers.h"
#include "QORpktMainHelpers.h"
#include "Station.h"
#include "Windows.h"
#include "FreqWindows.h"
#include "shells/Shells.h"

#include <QAction>
#include <QBoxLayout>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QSoundEffect>

#include <utility>

namespace radio {

namespace {

std::string text(const QByteArray& b) { return b.toStdString(); }
QString q(const std::string& s) { return QString::fromStdString(s); }
QString q(const char* s) { return QString::fromLatin1(s); }

// Sets a control without running its handler: a value the radio reports but
// the control cannot show (outside its range) is clamped for display only,
// so the clamped value is never written back to the radio.
void setQuietly(zent::TrackBar* t, int v) {
    auto h = std::exchange(t->OnChange, {});
    t->setPosition(v);
    t->OnChange = std::move(h);
}
void setQuietly(zent::SpinEdit* s, int v) {
    auto h = std::exchange(s->OnChange, {});
    s->setValue(v);
    s->OnChange = std::move(h);
}
// Inside the range the control's own handler runs as for the operator.
void setReported(zent::TrackBar* t, int v) {
    if (v >= t->minimum() && v <= t->maximum()) t->setPosition(v);
    else setQuietly(t, v);
}
void setReported(zent::SpinEdit* s, int v) {
    const bool limited = s->minValue() != s->maxValue();
    if (!limited || (v >= s->minValue() && v <= s->maxValue())) s->setValue(v);
    else setQuietly(s, v);
}

void setBar(QProgressBar* b, int v) { b->setValue(std::clamp(v, b->minimum(), b->maximum())); }

// The operating frequency of a display text in hertz (nothing when the text
// is not a frequency).
std::optional<int64_t> hzOf(const zent::Label* l) { return MhzTextHz(l->caption().trimmed().toStdString()); }

constexpr int64_t k54MHz = 54'000'000;

// A tool window's component by its design name; nullptr while that window
// does not have it yet.
template <class T> T* toolControl(QWidget* window, const char* name) {
    return window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// How the answers' own stand-ins for missing components look.
struct Design {
    const char* name;
    const char* caption;
    int min, max;
    bool hidden;
};
constexpr Design kDesigns[] = {
    {"Label1", "", 0, 0, false},                      // VFO A, MHz
    {"Label43", "", 0, 0, false},                     // pass-band width
    {"SmtrLabel", "", 0, 0, true},                    // raw S-meter reading
    {"Edit13", "", 0, 0, true},                       // frequency for the spoken announcement
    {"Image4", "", 0, 0, false},                      // link lamp
    {"Button107", "RIT Off", 0, 0, false},
    {"Button108", "XIT Off", 0, 0, false},
    {"CheckBox30", "Filters On ", 0, 0, false},
    {"SCheckBox2", "Noise Blanker", 0, 0, false},
    {"CheckBox10", "Speech Processor ", 0, 0, false},
    {"SCheckBox5", "PreAmp", 0, 0, false},
    {"SCheckBox3", "VOX On", 0, 0, false},
    {"TrackBar6", "", 400, 1000, false},              // IF shift
};

const Design* designOf(const char* name) {
    for (const Design& d : kDesigns)
        if (qstrcmp(d.name, name) == 0) return &d;
    return nullptr;
}

template <class T> void applyDesign(T* c, const Design& d) {
    if constexpr (std::is_same_v<T, zent::TrackBar>) {
        c->setOrientation(Qt::Horizontal);
        c->setRange(d.min, d.max);
    } else if constexpr (std::is_same_v<T, zent::SpinEdit>) {
        c->setMinValue(d.min);
        c->setMaxValue(d.max);
    } else if constexpr (std::is_same_v<T, QGroupBox>) {
        c->setTitle(q(d.caption));
    } else if constexpr (std::is_same_v<T, zent::Edit>) {
    } else {
        c->setText(q(d.caption));
    }
    if (d.hidden) c->hide();
}

template <class T> T* makeControl(const QString& name, QWidget* parent) {
    if constexpr (std::is_same_v<T, QGroupBox>) {
        auto* g = new QGroupBox(parent);
        g->setObjectName(name);
        return g;
    } else {
        return new T(name, parent);
    }
}

} // namespace

// ---- binding -------------------------------------------------------------------

void TPktForm1::bindAnswers() {
    TPktForm1& w = *this;
    struct Bind { zent::DataPacket* p; void (TPktForm1::*h)(const QByteArray&); };
    const Bind binds[] = {
        {&w.CIFPacket, &TPktForm1::CIFPacketPacket},
        {&w.CVFOaPacket, &TPktForm1::CVFOaPacketPacket},
        {&w.CVFObPacket, &TPktForm1::CVFObPacketPacket},
        {&w.CvfoCpacket, &TPktForm1::CvfoCpacketPacket},
        {&w.CModePacket, &TPktForm1::CModePacketPacket},
        {&w.cMchPacket, &TPktForm1::cMchPacketPacket},
        {&w.COFpacket, &TPktForm1::COFpacketPacket},
        {&w.CSm0Packet, &TPktForm1::CSm0PacketPacket},
        {&w.CSm1Packet, &TPktForm1::CSm1PacketPacket},
        {&w.RMeterPacket, &TPktForm1::RMeterPacketPacket},
        {&w.CPowerPacket, &TPktForm1::CPowerPacketPacket},
        {&w.cSHdsp, &TPktForm1::cSHdspPacket},
        {&w.cSLdsp, &TPktForm1::cSLdspPacket},
        {&w.cCWdsp, &TPktForm1::cCWdspPacket},
        {&w.cIFShiftPacket, &TPktForm1::cIFShiftPacketPacket},
        {&w.cISpacket, &TPktForm1::cISpacketPacket},
        {&w.CNBPacket, &TPktForm1::CNBPacketPacket},
        {&w.cSPpacket, &TPktForm1::cSPpacketPacket},
        {&w.cPApacket, &TPktForm1::cPApacketPacket},
        {&w.cVoxPacket, &TPktForm1::cVoxPacketPacket},
        {&w.cControlRadioPacket, &TPktForm1::cControlRadioPacketPacket},
        {&w.cSubRadioPacket, &TPktForm1::cSubRadioPacketPacket},
        {&w.PSpacket, &TPktForm1::PSpacketPacket},
        {&w.ANtennaPacket, &TPktForm1::ANtennaPacketPacket},
        {&w.cCWPacket, &TPktForm1::cCWPacketPacket},
        {&w.cSatellitepacket, &TPktForm1::cSatellitepacketPacket},
        {&w.AutoModePkt, &TPktForm1::AutoModePktPacket},
    };
    for (const Bind& b : binds) {
        TPktForm1* self = &w;
        auto h = b.h;
        b.p->setOnPacket([self, h](const QByteArray& a) { (self->*h)(a); });
    }
    w.PlaySound = [&w](const QString& file) {
        if (!QFileInfo::exists(file)) return;  // a missing sound is no error
        auto* effect = w.findChild<QSoundEffect*>(QStringLiteral("HighSwrSound"));
        if (!effect) {
            effect = new QSoundEffect(&w);
            effect->setObjectName(QStringLiteral("HighSwrSound"));
        }
        effect->setSource(QUrl::fromLocalFile(file));
        effect->play();
    };
}

template <class T> T* TPktForm1::answerControl(const char* name) {
    // Found by name once, then kept: the answers run many times a second and
    // a search through every control of the window each time costs.
    QPointer<QObject>& kept = AnswerControls[quintptr(name)];
    if (T* c = dynamic_cast<T*>(kept.data())) return c;
    T* c = findOrMakeAnswerControl<T>(name);
    kept = c;
    return c;
}

template <class T> T* TPktForm1::findOrMakeAnswerControl(const char* name) {
    const QString n = QString::fromLatin1(name);
    if (T* c = findChild<T*>(n)) return c;
    if (!AnswerPanel) {
        AnswerPanel = new QWidget(this);
        AnswerPanel->setObjectName(QStringLiteral("AnswerPanel"));
        new QHBoxLayout(AnswerPanel);
        // Beside the operating frequency, when the window has laid it out.
        auto* box = Label11 && Label11->parentWidget() ? qobject_cast<QBoxLayout*>(Label11->parentWidget()->layout())
                                                       : nullptr;
        if (box) box->addWidget(AnswerPanel);
        else AnswerPanel->hide();
    }
    T* c = makeControl<T>(n, AnswerPanel);
    if (const Design* d = designOf(name)) applyDesign(c, *d);
    AnswerPanel->layout()->addWidget(c);
    return c;
}

// ---- shared steps ---------------------------------------------------------------

namespace {

// Item 2 from the mode digit, the cuts and the power label; a digit without
// a mode word (7, 8) leaves the item.
void publishItem2(TPktForm1& w, const QString& modeDigit) { w.PublishItem2(modeDigit); }

} // namespace

// ---- IF: the operating state -------------------------------------------------------

void TPktForm1::CIFPacketPacket(const QByteArray& str) {
    // The announcement hears the frequency as it stood before this answer.
    answerControl<zent::Edit>("Edit13")->setText(Label11->caption());

    const bool ts480 = state.RadioType > 3;
    auto a = ParseIf(text(str), ts480);
    if (a && !FrequencyInRange(a->freqHz)) a.reset();  // taken as malformed
    if (a) {
        // Transmit indication.
        if (a->tx == '1' || a->tx == '0') {
            const bool tx = a->tx == '1';
            Label62->setVisible(!tx);
            ProgressBar3->setVisible(tx);
            Label79->setVisible(tx);
            if (oggleWin7AeroGlass1 && oggleWin7AeroGlass1->isChecked())
                ProgressBar1->setStyleSheet(tx ? QStringLiteral("QProgressBar::chunk { background: red; }")
                                               : QStringLiteral("QProgressBar::chunk { background: blue; }"));
            StatusBar1->setPanelText(3, tx ? QStringLiteral("TX") : QStringLiteral("RX"));
        }
        const QString rxTx = a->tx == '1' ? QStringLiteral("TX") : a->tx == '0' ? QStringLiteral("RX") : QString();

        if (a->rit == '0' || a->rit == '1') FollowRitXit(a->rit == '1', a->xit == '1');
        if (const auto c = RitXitFor(a->rit, a->xit)) {
            answerControl<zent::Button>("Button107")->setCaption(q(c->rit));
            answerControl<zent::Button>("Button108")->setCaption(q(c->xit));
        }

        // Mode.
        QString modeWord;
        if (a->mode >= '0' && a->mode <= '9') {
            IfModeDigit = QString(QChar::fromLatin1(a->mode));
            const IfMode m = IfModeFor(a->mode);
            if (m.modeText) state.CurrentModeText = q(m.modeText);
            modeWord = q(m.modeWord);
            if (m.selectorItem >= 0) RadioGroup2->setItemIndex(m.selectorItem);
        }

        // Receiver.
        const bool main = RadioGroup9->itemIndex() != 1;
        QString receiverWord;
        if (a->function >= '0' && a->function <= '9') {
            switch (a->function) {
            case '0':
                RadioGroup8->setItemIndex(0);
                receiverWord = QStringLiteral("VFO A");
                Button144->setCaption(QStringLiteral("CALL"));
                break;
            case '1':
                RadioGroup8->setItemIndex(1);
                receiverWord = QStringLiteral("VFO B");
                Button144->setCaption(QStringLiteral("CALL"));
                break;
            case '2':
                if (!state.CaptureActive) {
                    RadioGroup8->setItemIndex(2);
                    receiverWord = QStringLiteral("Int. Memory");
                    Button144->setCaption(QStringLiteral("CALL"));
                }
                break;
            case '3': Button144->setCaption(QStringLiteral("call")); break;
            default: break;
            }
            if (RadioGroup9->itemIndex() == 1 && RadioGroup10->itemIndex() == 1) receiverWord = QStringLiteral("VFO C");
        }

        Label44->setCaption(q(OffsetKhzText(a->offsetHz)));

        // Operating frequency.
        const int64_t withOffset = a->freqHz + a->offsetHz;
        if (!ts480 && a->function == '3' && !main) Label11->setCaption(q(FixedMhz(withOffset)));
        auto vfoDisplay = [&](zent::Label* vfo) {
            if (a->rit == '1') Label11->setCaption(q(FixedMhz(withOffset)));
            else if (a->rit == '0')
                if (const auto hz = hzOf(vfo)) Label11->setCaption(q(FixedMhz(*hz)));
        };
        if (a->function == '0' && main) vfoDisplay(answerControl<zent::Label>("Label1"));
        if (a->function == '1' && main) vfoDisplay(Label13);
        if (a->function == '2') Label11->setCaption(q(FixedMhz(a->freqHz)));
        Label59->setCaption(Label11->caption());

        // Antenna and menu words, then the summary.
        if (a->freqHz > 60'000'000) AntennaText = QStringLiteral("VHF/UHF Antenna");
        if (windows_.zentControl2 && windows_.zentControl2->CheckBox9->checked())
            AntennaText = QStringLiteral(" External RX Ant in use");
        const QString menuWord = RadioGroup14->itemIndex() != 0
                                     ? QStringLiteral("MENU B")
                                     : QStringLiteral("MENU A");
        SummaryInputs in;
        in.rxTx = rxTx.toStdString();
        in.modeWord = modeWord.toStdString();
        in.antenna = AntennaText.toStdString();
        in.menuWord = menuWord.toStdString();
        in.receiverWord = receiverWord.toStdString();
        in.freqHz = a->freqHz;
        in.modeItem = RadioGroup2->itemIndex();
        in.filterLow = state.FilterLowText.toStdString();
        in.filterHigh = state.FilterHighText.toStdString();
        in.filterWidth = state.FilterWidthText.toStdString();
        StatusBar1->setPanelText(6, q(StatusSummary(in)));
    }

    // Item 1 carries the operating frequency this answer brought (a malformed
    // answer republishes the unchanged one), so a logbook never logs the
    // frequency the radio has just left.
    Item1Text = Label11->caption();
    PublishItem1();
    if (OnItem1) OnItem1(Item1Text);

    // Every IF answer, also a malformed one, asks for the output power, a
    // moment later: scheduled, not waited for, so the answers behind this one
    // are not held up; while one request is on its way another adds nothing.
    if (!powerAskPending_) {
        powerAskPending_ = true;
        QPointer<TPktForm1> self(this);
        station_.clock.schedule(10, [self] {
            if (!self) return;
            self->powerAskPending_ = false;
            self->writeIgnored("PC;");
        });
    }
    sButton1->setEnabled(true);
    // The lamp picture is looked for once; a missing file leaves the lamp
    // empty (searching the folder per answer would cost more than the answer).
    auto* image = answerControl<zent::Label>("Image4");
    if (!lampLooked_ && image->pixmap().isNull()) {
        lampLooked_ = true;
        const QString file = station_.file(QStringLiteral("right3grn.bmp"));
        if (QFileInfo::exists(file)) image->setPixmap(QPixmap(file));
    }
}

// ---- frequencies, mode, memory channel, offset ----------------------------------------

namespace {

// The slide-rule dial follows the operating frequency while its box is checked.
void followSlideRule(TPktForm1& w, TSlideRuleFm* rule, zent::Clock& clock, bool checked) {
    if (!checked || !rule) return;
    rule->show();
    clock.processMessages();
    const auto hz = hzOf(w.Label11);
    const int band = hz ? SlideRuleBand(*hz / 1000) : -1;
    if (band >= 0) rule->RadioGroup1->setItemIndex(band);
    else rule->hide();
}

} // namespace

TFreqSpinForm* TPktForm1::freqSpinWindow() const { return windows_.FreqSpinForm; }

void TPktForm1::CVFOaPacketPacket(const QByteArray& str) {
    const auto digits = ParseVfo(text(str), "FA");
    if (!digits) return;
    const int64_t f = std::stoll(*digits);
    if (!FrequencyInRange(f)) return;
    VfoADigits = q(*digits);
    Label55->setCaption(VfoADigits);
    answerControl<zent::Label>("Label1")->setCaption(q(FixedMhz(f)));
    if (RadioGroup8->itemIndex() == 0) {
        Label11->setCaption(q(FixedMhz(f)));
        if (TFreqSpinForm* spin = freqSpinWindow()) spin->Edit1->setText(VfoADigits);
    }
    followSlideRule(*this, windows_.SlideRuleFm, station_.clock, answerControl<zent::CheckBox>("SCheckbox8")->checked());
}

void TPktForm1::CVFObPacketPacket(const QByteArray& str) {
    const auto digits = ParseVfo(text(str), "FB");
    if (!digits) return;
    const int64_t f = std::stoll(*digits);
    if (!FrequencyInRange(f)) return;
    VfoBDigits = q(*digits);
    Label13->setCaption(q(FixedMhz(f)));
    if (RadioGroup8->itemIndex() == 1) {
        Label11->setCaption(q(FixedMhz(f)));
        if (TFreqSpinForm* spin = freqSpinWindow()) spin->Edit1->setText(VfoBDigits);
    }
    Label56->setCaption(VfoBDigits);
    followSlideRule(*this, windows_.SlideRuleFm, station_.clock, answerControl<zent::CheckBox>("SCheckbox8")->checked());
}

void TPktForm1::CvfoCpacketPacket(const QByteArray& str) {
    const auto digits = ParseVfo(text(str), "FC");
    if (!digits || !FrequencyInRange(std::stoll(*digits))) return;
    VfoCDigits = q(*digits);
    state.SubRadioFreqText = q(FixedMhz(std::stoll(*digits)));
    Label36->setCaption(state.SubRadioFreqText);
    if (RadioGroup9->itemIndex() == 1) Label11->setCaption(state.SubRadioFreqText);
    Label59->setCaption(Label11->caption());
}

void TPktForm1::CModePacketPacket(const QByteArray& str) {
    const auto m = ParseMode(text(str));
    if (!m) return;
    PassbandInputs in;
    in.highCutLabel = Label89->caption().toStdString();
    in.lowCutLabel = Label88->caption().toStdString();
    in.modeIndex = RadioGroup2->itemIndex();
    in.filterWidthText = state.FilterWidthText.toStdString();
    in.filterHighText = state.FilterHighText.toStdString();
    in.filterLowText = state.FilterLowText.toStdString();
    state.FilterWidthText = q(GetPassbandWidth(in));
    if (!m->known) return;
    const QString digit(QChar::fromLatin1(m->digit));
    publishItem2(*this, digit);
    if (m->selectorItem >= 0) RadioGroup2->setItemIndex(m->selectorItem);
    state.ModeDigit = digit;
}

void TPktForm1::cMchPacketPacket(const QByteArray& str) {
    const auto m = ParseMc(text(str));
    if (!m) return;
    MemoryChannelText = q(m->channel);
    // The TNC selector's own switch (its hidden tab leaves it as it is).
    if (!RadioGroup4->testAttribute(Qt::WA_ForceDisabled)) SpinEdit8->setValue(m->channelNumber);
    LastMcText = q(m->params);
    writeIgnored("IF;");
}

void TPktForm1::COFpacketPacket(const QByteArray& str) {
    const auto o = ParseOf(text(str));
    if (!o) return;
    answerControl<QGroupBox>("GroupBox19")->setTitle(q(o->caption));
    setReported(answerControl<zent::SpinEdit>("SpinEdit9"), o->khz);
}

// ---- meters and power ------------------------------------------------------------------

void TPktForm1::CSm0PacketPacket(const QByteArray& str) {
    const auto r = ParseSmeter(text(str));
    if (!r) return;
    const bool ts480 = state.RadioType > 3;
    state.SMeterValue = *r;
    answerControl<zent::Label>("SmtrLabel")->setCaption(QString::number(*r));
    const SMeterDisplay d = SMeterFor(*r, ts480);
    setBar(ProgressBar1, d.bar);
    Label62->setCaption(q(d.text));
    if (ts480 || CheckBox42->checked()) return;
    const auto hz = hzOf(Label11);
    if (!hz || *hz >= k54MHz) return;
    writeIgnored("RM;");
    if (ProgressBar2->value() > 11 && RadioGroup6->itemIndex() == 1) {
        if (PlaySound) PlaySound(station_.file(QStringLiteral("ding.wav")));
        Label76->show();
    } else {
        Label76->hide();
    }
}

void TPktForm1::CSm1PacketPacket(const QByteArray& str) {
    if (state.RadioType > 3) return;
    const auto r = ParseSmeter(text(str));
    if (!r) return;
    state.SMeterValue = *r;
    setBar(ProgressBar4, *r);
}

void TPktForm1::RMeterPacketPacket(const QByteArray& str) {
    const auto m = ParseRm(text(str));
    if (!m) return;
    const auto hz = hzOf(Label11);
    const bool below54 = hz && *hz < k54MHz;
    if (m->kind == 1 && below54) state.SwrReading = m->reading;
    if (state.RadioType < 4 && below54) {
        // The caption names what the bars show.
        Label31->setCaption(q(MeterCaption(m->kind)));
        Label79->setCaption(Label31->caption());
        setBar(ProgressBar2, m->reading);
        setBar(ProgressBar3, m->reading);
    } else if (m->kind == 1) {
        Label31->setCaption(q(kSwrNotActiveCaption));
        Label79->setCaption(Label31->caption());
    }
}

void TPktForm1::CPowerPacketPacket(const QByteArray& str) {
    if (const auto p = ParsePower(text(str))) {
        const QString digits = q(ThreeDigits(*p));
        if (*p >= TrackBar4->minimum() && *p <= TrackBar4->maximum()) {
            TrackBar4->setPosition(*p);
        } else {
            // Shown at the slider's end, never sent back: the radio keeps its power.
            setQuietly(TrackBar4, *p);
            Label50->setCaption(digits);
        }
        StatusBar1->setPanelText(7, QStringLiteral(" ") + digits + QStringLiteral(" watt"));
        state.PowerText = digits;
    }
    publishItem2(*this, state.ModeDigit);
}

// ---- pass band and IF shift ----------------------------------------------------------------

namespace {

// One cut answer: SH (high) or SL (low).
void applyCut(TPktForm1& w, std::optional<int> code, bool high, zent::CheckBox* filtersOn, zent::Label* width) {
    const bool am = w.RadioGroup2->itemIndex() == 4;
    zent::Label* label = high ? w.Label89 : w.Label88;
    QString& cutText = high ? w.state.FilterHighText : w.state.FilterLowText;
    const char* cut = high ? HighCutFor(*code, am) : LowCutFor(*code, am);
    if (cut && !(*code <= 1 && filtersOn->checked())) cutText = q(cut);
    label->setCaption(cutText);
    width->setCaption(w.state.FilterWidthText);
    publishItem2(w, w.state.ModeDigit);
}

} // namespace

void TPktForm1::cSHdspPacket(const QByteArray& str) {
    const auto code = ParseFilterCode(text(str), "SH");
    if (!code) return;
    applyCut(*this, code, true, answerControl<zent::CheckBox>("CheckBox30"), answerControl<zent::Label>("Label43"));
}

void TPktForm1::cSLdspPacket(const QByteArray& str) {
    const auto code = ParseFilterCode(text(str), "SL");
    if (!code) return;
    applyCut(*this, code, false, answerControl<zent::CheckBox>("CheckBox30"), answerControl<zent::Label>("Label43"));
}

void TPktForm1::cCWdspPacket(const QByteArray& str) {
    const auto fw = ParseFw(text(str), IfShiftHz);
    if (!fw) return;
    // The radio is told its own width again, once: an answer that only
    // repeats the width just sent (a radio that reports every set) is not
    // sent back, so the two never keep each other busy.
    if (fwEchoPending_ != q(fw->digits)) {
        fwEchoPending_ = q(fw->digits);
        writeIgnored(("FW" + fw->digits + ";").c_str());
    } else {
        fwEchoPending_.clear();
    }
    // The width is centred on the IF shift only in CW and FSK; in the other
    // modes the cuts come from the SH and SL answers and stay as they are.
    const int mode = RadioGroup2->itemIndex();
    if (mode == 2 || mode == 5) {
        state.FilterHighText = QString::number(fw->high);
        state.FilterLowText = QString::number(fw->low);
        state.FilterWidthText = QString::number(fw->width);
        Label89->setCaption(state.FilterHighText);
        Label88->setCaption(state.FilterLowText);
        answerControl<zent::Label>("Label43")->setCaption(state.FilterWidthText);
    }
    publishItem2(*this, state.ModeDigit);
}

void TPktForm1::cISpacketPacket(const QByteArray& str) {
    const auto v = ParseIfShift(text(str));
    if (!v) return;
    setReported(answerControl<zent::TrackBar>("TrackBar6"), *v);
}

void TPktForm1::cIFShiftPacketPacket(const QByteArray& str) {
    if (state.RadioType > 3) return;
    if (const auto v = ParseIfShift(text(str))) IfShiftHz = *v;
}

// ---- switches ----------------------------------------------------------------------------

void TPktForm1::CNBPacketPacket(const QByteArray& str) {
    if (const auto on = ParseSwitch(text(str), "NB")) answerControl<zent::CheckBox>("SCheckBox2")->setChecked(*on);
}

void TPktForm1::cSPpacketPacket(const QByteArray& str) {
    const auto on = ParseSwitch(text(str), "PR");
    if (!on) return;
    answerControl<zent::CheckBox>("CheckBox10")->setChecked(*on);
    station_.clock.processMessages();
}

void TPktForm1::cPApacketPacket(const QByteArray& str) {
    const auto on = ParsePreamp(text(str));
    if (!on) return;
    answerControl<zent::CheckBox>("SCheckBox5")->setChecked(*on);
    station_.clock.processMessages();
}

void TPktForm1::cVoxPacketPacket(const QByteArray& str) {
    const auto on = ParseSwitch(text(str), "VX");
    if (!on) return;
    // Before START has set VoxText the radio's report is left alone.
    if (*on && state.VoxText == QLatin1String("OFF")) {
        state.VoxText = QStringLiteral("ON");
        answerControl<zent::CheckBox>("SCheckBox3")->setChecked(true);
    } else if (!*on && state.VoxText == QLatin1String("ON")) {
        state.VoxText = QStringLiteral("OFF");
        answerControl<zent::CheckBox>("SCheckBox3")->setChecked(false);
    }
}

void TPktForm1::cControlRadioPacketPacket(const QByteArray& str) {
    const auto sub = ParseControlRadio(text(str));
    if (!sub) return;
    RadioGroup9->setItemIndex(*sub ? 1 : 0);
    station_.clock.processMessages();
}

void TPktForm1::cSubRadioPacketPacket(const QByteArray& str) {
    const auto on = ParseSwitch(text(str), "SB");
    if (!on) return;
    RadioGroup10->setItemIndex(*on ? 1 : 0);
    station_.clock.processMessages();
}

void TPktForm1::PSpacketPacket(const QByteArray& str) {
    if (state.RadioType > 3) return;
    const auto on = ParsePowerState(text(str));
    if (!on) return;
    state.PortForced = !*on;
    Label86->setCaption(*on ? QStringLiteral("starting") : QStringLiteral("no data"));
}

void TPktForm1::ANtennaPacketPacket(const QByteArray& str) {
    const auto n = ParseAntenna(text(str));
    if (!n) return;
    AntennaText = *n == 1 ? QStringLiteral("Antenna 1") : QStringLiteral("Antenna 2");
    // The selector shows the radio's antenna without telling the radio again.
    if (windows_.zentControl2) windows_.zentControl2->showReported(windows_.zentControl2->RadioGroup9, *n - 1);
    // As with the width: told once, not again for the radio's own repeat.
    const QString cmd = QStringLiteral("AN%1;").arg(*n);
    if (anEchoPending_ != cmd) {
        anEchoPending_ = cmd;
        writeIgnored(cmd.toLatin1().constData());
    } else {
        anEchoPending_.clear();
    }
}

void TPktForm1::cCWPacketPacket(const QByteArray& str) {
    if (const auto wpm = ParseKeyerSpeed(text(str))) setReported(answerControl<zent::SpinEdit>("SpinEdit1"), *wpm);
}

void TPktForm1::cSatellitepacketPacket(const QByteArray& str) {
    if (!IsSatelliteAnswer(text(str)) || !windows_.Capture) return;
    const QString answer = QString::fromLatin1(str);
    windows_.Capture->Label1->setCaption(answer);
    windows_.Capture->Edit3->setText(answer);
    windows_.Capture->Label2->setCaption(QStringLiteral("data Xferd"));
    station_.clock.pause(20);
    station_.clock.processMessages();
}

void TPktForm1::AutoModePktPacket(const QByteArray& str) {
    const auto a = ParseAutoMode(text(str));
    if (!a) return;
    TzentControl2* u = windows_.zentControl2;
    if (!u || u->CheckBox5->checked()) return;
    auto* spin = toolControl<zent::SpinEdit>(u, "SpinEdit4");
    auto* grid = toolControl<zent::StringGrid>(u, "StringGrid1");
    auto* band = toolControl<zent::RadioGroup>(u, "RadioGroup34");
    if (spin && grid) {
        // Each answer is filed by the band and channel it carries, so a late
        // answer still lands in its own row; another band's answer is not ours.
        const int row = std::stoi(a->index) + 1;
        const bool ourBand = !band || band->itemIndex() < 0 || a->flag == std::to_string(band->itemIndex());
        if (ourBand && row >= 1 && row < grid->rowCount()) {
            grid->setCells(0, row, q(a->flag));
            grid->setCells(1, row, q(a->index));
            grid->setCells(2, row, q(a->mhz));
            grid->setCells(3, row, q(a->modeName));
        }
    }
    answerControl<QGroupBox>("GroupBox1")->setTitle(QString(QChar::fromLatin1(a->modeDigit)));
}

} // namespace radio

namespace radio {
// The kinds of components the answers look up (tests reach them the same way).
template zent::Label* TPktForm1::answerControl<zent::Label>(const char*);
template zent::Button* TPktForm1::answerControl<zent::Button>(const char*);
template zent::CheckBox* TPktForm1::answerControl<zent::CheckBox>(const char*);
template zent::TrackBar* TPktForm1::answerControl<zent::TrackBar>(const char*);
template zent::SpinEdit* TPktForm1::answerControl<zent::SpinEdit>(const char*);
template zent::Edit* TPktForm1::answerControl<zent::Edit>(const char*);
template QGroupBox* TPktForm1::answerControl<QGroupBox>(const char*);
} // namespace radio
