#pragma once
// Sliders of the sound windows that act on the master volume: the top (or
// left) end is full volume, the far end silence. Showing a window sets its
// slider from the mixer without writing anything back; only the operator's
// move writes. A slider with no mixer behind it is disabled, and the reason
// is shown beside it.
#include <QString>

namespace zent {
class Label;
class MasterMixer;
class TrackBar;
}

namespace radiotools {

// The slider's position for a volume of `percent`, and the other way round.
int SliderForVolume(int percent, int max);
int VolumeForSlider(int position, int max);

// Sets the slider from the mixer (signals blocked) or disables it with the reason.
void ShowMasterVolume(zent::TrackBar* slider, zent::Label* reason, zent::MasterMixer* mixer);
// The operator moved the slider.
void WriteMasterVolume(zent::TrackBar* slider, zent::MasterMixer* mixer);

} // namespace radiotools
