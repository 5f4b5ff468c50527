// The sound card and volume windows: showing them changes nothing, the
// operator's moves reach the mixer, a missing mixer disables the sliders
// with a reason, and the chosen devices are kept as the station's own.
#include "MasterVolume.h"
#include "SouncCandPorts.h"
#include "SoundToolsFixture.h"
#include "Win7Volume.h"
#include "scard.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace radiotools;
using radiotools::test::SoundFixture;

// The sliders run upside down: position 0 is full volume and the maximum is silence, so 75 of 100
// means 25 percent. The cases are picked to convert exactly both ways; half volume on the 65535
// scale comes back as 32767.
TEST(MasterVolume, SliderPositionsAndVolumesMap) {
    struct Case { int position, max, percent; };
    const Case cases[] = {
        {0, 100, 100}, {75, 100, 25}, {100, 100, 0},
        {0, 65535, 100}, {32767, 65535, 50}, {65535, 65535, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VolumeForSlider(c.position, c.max), c.percent) << c.position;
        EXPECT_EQ(SliderForVolume(c.percent, c.max), c.position) << c.percent;
    }
}

// Filling a slider from the mixer must not look like a move by the operator, or opening a window
// would write the level back. The recorded list of writes tells the two apart.
TEST(VolumeWindows, ShowingWritesNothingAndMovingWrites) {
    SoundFixture f;
    f.mixer.level = 25;
    TWin7AudioFm win7(f.services);
    TSoundCForm control(f.services);
    win7.show();
    control.show();
    EXPECT_EQ(win7.TrackBar9->position(), 75);
    // This slider has its own range, so the expected position is computed from kSliderMax rather
    // than written as 75.
    EXPECT_EQ(control.TrackBar1->position(), SliderForVolume(25, TSoundCForm::kSliderMax));
    EXPECT_EQ(control.TrackBar2->position(), control.TrackBar1->position());
    EXPECT_TRUE(f.mixer.writes.empty());
    // Shown again after the level changed elsewhere: still nothing written.
    f.mixer.level = 60;
    win7.hide();
    win7.show();
    // Level 60 gives position 100 - 60 = 40, which shows that the level is read afresh on each
    // showing.
    EXPECT_EQ(win7.TrackBar9->position(), 40);
    EXPECT_TRUE(f.mixer.writes.empty());

    win7.TrackBar9->setPosition(10);
    EXPECT_EQ(f.mixer.writes, std::vector<int>{90});
    // Position 0 writes 100. The count of two below proves that moving the paired slider along did
    // not cause a write of its own.
    control.TrackBar1->setPosition(0);
    EXPECT_EQ(f.mixer.writes.back(), 100);
    EXPECT_EQ(control.TrackBar2->position(), 0);  // the other slider follows, writing nothing more
    EXPECT_EQ(f.mixer.writes.size(), 2u);
    // The pair is tried from the other side too: the maximum writes 0, as the third write in all.
    control.TrackBar2->setPosition(TSoundCForm::kSliderMax);
    EXPECT_EQ(f.mixer.writes.back(), 0);
    EXPECT_EQ(f.mixer.writes.size(), 3u);
}

TEST(VolumeWindows, NoMixerDisablesTheSlidersWithTheReason) {
    SoundFixture f;
    // The text serves both as the sign that there is no mixer and as the reason both windows must
    // display.
    f.mixer.missing = QStringLiteral("The sound card has no master volume control.");
    TWin7AudioFm win7(f.services);
    TSoundCForm control(f.services);
    win7.show();
    control.show();
    EXPECT_FALSE(win7.TrackBar9->isEnabled());
    EXPECT_TRUE(win7.Label2->isVisible());
    EXPECT_EQ(win7.Label2->text(), f.mixer.missing);
    EXPECT_FALSE(control.TrackBar1->isEnabled());
    EXPECT_FALSE(control.TrackBar2->isEnabled());
    EXPECT_EQ(control.Label4->text(), f.mixer.missing);
    // Disabling a slider stops the mouse and keyboard but not setPosition, so this checks that a
    // change made in code writes nothing either.
    win7.TrackBar9->setPosition(3);
    EXPECT_TRUE(f.mixer.writes.empty());
}

// Follows a choice from the lists into the stored settings, into a newly made window, and through
// a later change made in the other window.
TEST(DeviceWindows, ChoiceIsKeptAsTheStationsOwnAndShowingStoresNothing) {
    SoundFixture f;
    const QString ini = f.dir.filePath(QStringLiteral("zent2.ini"));
    TsoundMainForm selection(f.services);
    TSoundCForm control(f.services);
    selection.show();
    control.show();
    // The settings file must not exist yet: filling the lists and selecting the current entries is
    // not a choice.
    EXPECT_FALSE(QFile::exists(ini));
    EXPECT_EQ(selection.ComboBox1->itemIndex(), 0);
    EXPECT_EQ(selection.ComboBox1->text(), QStringLiteral("System default"));
    EXPECT_EQ(selection.ComboBox1->count(), 3);
    EXPECT_EQ(control.ListBox1->item(1)->text(), QStringLiteral("1   USB Audio CODEC"));
    EXPECT_EQ(control.ListBox2->item(0)->text(), QStringLiteral("Built-in Microphone"));

    selection.ComboBox1->setItemIndex(2);
    selection.ComboBox2->setItemIndex(1);
    selection.Button1->click();
    EXPECT_EQ(f.choice.outputId(), QByteArray("usb-out"));
    EXPECT_EQ(f.choice.inputId(), QByteArray("card0-in"));
    EXPECT_EQ(selection.StatusBar1->panelText(0), QStringLiteral("USB Audio CODEC"));
    // Read back when the window is made again.
    TsoundMainForm again(f.services);
    EXPECT_EQ(again.ComboBox1->text(), QStringLiteral("USB Audio CODEC"));
    EXPECT_EQ(again.ComboBox2->text(), QStringLiteral("Built-in Microphone"));

    // A double-click on an output line makes it ours; the input stays.
    control.ListBox1->setItemIndex(0);
    control.ListBox1DblClick();
    EXPECT_EQ(f.choice.outputId(), QByteArray("card0-out"));
    EXPECT_EQ(f.choice.inputId(), QByteArray("card0-in"));
}
