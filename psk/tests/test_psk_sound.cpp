// The terminal's sound devices: the choice among the devices the system
// lists (a test list here), kept in qorpsk.ini by id and description, the
// default when the chosen one is gone, and no transmission without an
// output device, said each time it is asked for.
#include <gtest/gtest.h>

#include "Accessibility.h"
#include "PSKsetup.h"
#include "PskIni.h"
#include "PskTerminalFixture.h"
#include "SoundDevices.h"

using namespace zent;

namespace {

// Two inputs (a sound card and a PulseAudio monitor source) and two outputs.
SoundDeviceList twoOfEach() {
    SoundDeviceList l;
    l.inputs = {{"alsa_input.pci-0000_00_1f.3.analog-stereo", "Built-in Audio Analog Stereo"},
                {"null.monitor", "Monitor of Null Output"}};
    l.outputs = {{"alsa_output.pci-0000_00_1f.3.analog-stereo", "Built-in Audio Analog Stereo"},
                 {"alsa_output.usb-Burr-Brown_USB_Audio_CODEC-00.analog-stereo", "USB Audio CODEC"}};
    l.defaultInput = l.inputs[0].id;
    l.defaultOutput = l.outputs[0].id;
    return l;
}

QByteArray soundIni(const QByteArray& in, const QByteArray& inName, const QByteArray& out, const QByteArray& outName) {
    return "[General]\r\ncall=K1ABC\r\n[Sound]\r\nInputDevice=" + in + "\r\nInputName=" + inName +
           "\r\nOutputDevice=" + out + "\r\nOutputName=" + outName + "\r\n[Macros]\r\nMacro1=cq de %~\r\n";
}

void press(Button* b) { b->QAbstractButton::click(); }

void choose(ComboBox* box, int index) {
    box->setItemIndex(index);
    emit box->activated(index);
}

}  // namespace

TEST(PskSoundDevices, PickTheStoredDeviceElseTheDefault) {
    const std::vector<SoundDevice> devices{{"a", "A"}, {"b", "B"}, {"c", "C"}};
    const struct {
        const char* name;
        std::vector<SoundDevice> devices;
        QByteArray defaultId, stored;
        QByteArray id;
        bool gone;
    } cases[] = {
        {"nothing stored: the default", devices, "b", "", "b", false},
        {"the stored device", devices, "b", "c", "c", false},
        {"stored one gone: the default", devices, "b", "x", "b", true},
        {"no default named: the first", devices, "", "", "a", false},
        {"default not listed: the first", devices, "z", "x", "a", true},
        {"no devices at all", {}, "", "", "", false},
        {"no devices, one was stored", {}, "", "c", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundPick p = pickSoundDevice(c.devices, c.defaultId, c.stored);
        EXPECT_EQ(p.id, c.id);
        EXPECT_EQ(p.storedGone, c.gone);
        if (!p.id.isEmpty()) EXPECT_EQ(p.description, QString::fromLatin1(p.id).toUpper());
    }
}

TEST(PskSound, TheChosenDevicesAreTheOnesOpened) {
    const SoundDeviceList l = twoOfEach();
    Terminal t(soundIni(l.inputs[1].id, "Monitor of Null Output", l.outputs[1].id, "USB Audio CODEC"), true, {}, 0, l);
    EXPECT_EQ(t.modem()->soundInputDevice(), l.inputs[1].id);
    EXPECT_EQ(t.modem()->soundOutputDevice(), l.outputs[1].id);
    EXPECT_TRUE(t.form->hasSoundOutput());
    EXPECT_FALSE(t.panel(0).contains("not present"));
    // Nothing stored: the system's defaults.
    Terminal d({}, true, {}, 0, l);
    EXPECT_EQ(d.modem()->soundInputDevice(), l.defaultInput);
    EXPECT_EQ(d.modem()->soundOutputDevice(), l.defaultOutput);
}

TEST(PskSound, AChosenDeviceThatIsGoneGivesTheDefaultAndIsSaid) {
    const SoundDeviceList l = twoOfEach();
    Terminal t(soundIni(l.inputs[1].id, "Monitor of Null Output", "usb-headset", "USB Headset"), true, {}, 0, l);
    EXPECT_EQ(t.modem()->soundInputDevice(), l.inputs[1].id);
    EXPECT_EQ(t.modem()->soundOutputDevice(), l.defaultOutput);
    EXPECT_EQ(t.panel(0), "Sound output \"USB Headset\" is not present: using \"Built-in Audio Analog Stereo\".");
    EXPECT_TRUE(t.dialogs.records().empty());  // no box to close

    // The preferences keep the missing device as the choice, so that a Save
    // for something else does not forget it.
    TPSKpref* p = t.form->PSKpref;
    EXPECT_EQ(p->SoundOutBox->text(), "USB Headset (not present)");
    p->YourCall1->setText("K1ABD");
    p->SaveButton->click();
    const PskIni saved = PskIni::read(t.iniPath());
    EXPECT_EQ(saved.soundOutput, "usb-headset");
    EXPECT_EQ(saved.soundOutputName, "USB Headset");
    EXPECT_EQ(saved.soundInput, QString::fromUtf8(l.inputs[1].id));

    // Plugged in again: the next start uses it and says nothing.
    SoundDeviceList back = l;
    back.outputs.push_back({"usb-headset", "USB Headset"});
    QFile f(t.iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Terminal next(f.readAll(), true, {}, 0, back);
    EXPECT_EQ(next.modem()->soundOutputDevice(), "usb-headset");
    EXPECT_FALSE(next.panel(0).contains("not present"));
}

// Without any output device the terminal still receives, and every way of
// going on the air says why it does not, every time.
TEST(PskSound, NoOutputDeviceRefusesEveryTransmissionAndSaysWhy) {
    SoundDeviceList l = twoOfEach();
    l.outputs.clear();
    l.defaultOutput.clear();
    Terminal t(soundIni("", "", "", ""), true, {}, 0, l);
    EXPECT_FALSE(t.form->hasSoundOutput());
    ASSERT_TRUE(waitFor([&] { return t.audio != nullptr; }));  // receiving
    t.form->Memo3->setPlainText("typed ahead");
    const struct {
        const char* name;
        std::function<void()> act;
    } actions[] = {
        {"TX", [&] { press(t.form->TXBtn); }},
        {"TX again", [&] { press(t.form->TXBtn); }},
        {"F2", [&] { t.form->ToggleXmt1->trigger(); }},
        {"macro", [&] { t.form->MacroButtons[0]->click(); }},
        {"Call Station", [&] { t.form->Button9->click(); }},
        {"BTU", [&] { t.form->Button11->click(); }},
        {"Call", [&] { t.form->Button12->click(); }},
        {"Send TA Msg.", [&] { t.form->Button20->click(); }},
        {"Tune", [&] { press(t.form->TuneBtn); }},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.name);
        t.form->StatusBar1->setPanelText(0, "Receive");
        t.trace.clear();
        a.act();
        EXPECT_EQ(t.panel(0), TP31Fm::NoSoundOutputText());
        EXPECT_FALSE(t.form->TXBtn->isChecked());
        EXPECT_FALSE(t.form->TuneBtn->isChecked());
        EXPECT_TRUE(t.form->TXBtn->isEnabled());
        EXPECT_TRUE(t.form->TuneBtn->isEnabled());
        EXPECT_FALSE(t.trace.join('|').contains("StartTransmit")) << t.trace.join('|').toStdString();
        EXPECT_FALSE(t.ptt->isKeyed());
    }
    EXPECT_TRUE(t.dialogs.records().empty());
}

// A device that is listed but cannot play (the sound card runs receive
// only): the modem refuses the over, and the terminal says so each time.
TEST(PskSound, ModemWithoutASoundOutputRefusesTheOver) {
    Terminal t;
    ASSERT_TRUE(waitFor([&] { return t.audio != nullptr; }));
    t.audio->noOutput = true;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        t.form->StatusBar1->setPanelText(0, "Receive");
        t.statuses.clear();
        press(t.form->TXBtn);
        ASSERT_TRUE(waitFor([&] { return t.statuses.contains(14); }));
        QCoreApplication::processEvents();
        EXPECT_FALSE(t.form->TXBtn->isChecked());
        EXPECT_EQ(t.panel(0), TP31Fm::NoSoundOutputText());
        EXPECT_EQ(t.modem()->TXCharsRemaining(), 0);
        EXPECT_FALSE(t.ptt->isKeyed());
    }
    EXPECT_TRUE(t.dialogs.records().empty());
}

TEST(PskPreferences, SoundDevicesAreListedChosenAndStored) {
    const SoundDeviceList l = twoOfEach();
    Terminal t({}, true, {}, 0, l);
    TPSKpref* p = t.form->PSKpref;
    EXPECT_EQ(p->SoundInBox->items(),
              (QStringList{"System default", "Built-in Audio Analog Stereo", "Monitor of Null Output"}));
    EXPECT_EQ(p->SoundOutBox->items(), (QStringList{"System default", "Built-in Audio Analog Stereo", "USB Audio CODEC"}));
    EXPECT_EQ(p->SoundInBox->itemIndex(), 0);
    EXPECT_EQ(p->SoundOutBox->itemIndex(), 0);

    // A device that comes while the program runs is listed when the window opens.
    t.devices.inputs.push_back({"usb-mic", "USB Microphone"});
    t.form->show();
    t.form->General1->trigger();
    ASSERT_TRUE(p->isVisible());
    EXPECT_EQ(p->SoundInBox->items().last(), "USB Microphone");

    choose(p->SoundInBox, 2);
    choose(p->SoundOutBox, 2);
    p->SaveButton->click();
    EXPECT_FALSE(p->isVisible());
    // In use at once, the sound card started again on them.
    EXPECT_EQ(t.modem()->soundInputDevice(), "null.monitor");
    EXPECT_EQ(t.modem()->soundOutputDevice(), l.outputs[1].id);
    EXPECT_TRUE(waitFor([&] { return t.audio != nullptr && t.audio->started; }));
    const PskIni saved = PskIni::read(t.iniPath());
    EXPECT_EQ(saved.soundInput, "null.monitor");
    EXPECT_EQ(saved.soundInputName, "Monitor of Null Output");
    EXPECT_EQ(saved.soundOutput, QString::fromUtf8(l.outputs[1].id));
    EXPECT_EQ(saved.soundOutputName, "USB Audio CODEC");

    // Back to the system default: stored as no device.
    t.form->General1->trigger();
    choose(p->SoundOutBox, 0);
    p->SaveButton->click();
    EXPECT_EQ(PskIni::read(t.iniPath()).soundOutput, "");
    EXPECT_EQ(t.modem()->soundOutputDevice(), l.defaultOutput);

    // Named for the ear by their captions.
    EXPECT_EQ(derivedAccessibleName(p->SoundInBox), "Sound input (receive)");
    EXPECT_EQ(derivedAccessibleName(p->SoundOutBox), "Sound output (transmit)");
}
