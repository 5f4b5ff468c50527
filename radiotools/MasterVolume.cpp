/*
 * Converts between a percentage and a slider that runs backwards, with position 0 as full volume,
 * and carries the value from mixer to slider or back.
 */
#include "MasterVolume.h"

#include "Controls.h"
#include "Mixer.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace radiotools {

// With max 200, 75 percent is 150 steps from the silent end, so the position is 50.
int SliderForVolume(int percent, int max) {
    return max - int(std::lround(double(std::clamp(percent, 0, 100)) * max / 100.0));
}

int VolumeForSlider(int position, int max) {
    // An empty slider range would otherwise divide by zero.
    if (max <= 0) return 0;
    return int(std::lround(double(max - std::clamp(position, 0, max)) * 100.0 / max));
}

void ShowMasterVolume(zent::TrackBar* slider, zent::Label* reason, zent::MasterMixer* mixer) {
    const QString problem = mixer ? mixer->problem() : QStringLiteral("No sound mixer is available.");
    const auto percent = problem.isEmpty() ? mixer->volumePercent() : std::nullopt;
    slider->setEnabled(percent.has_value());
    if (reason) {
        reason->setCaption(percent ? QString() : (problem.isEmpty() ? QStringLiteral("The master volume cannot be read.") : problem));
        reason->setVisible(!percent);
    }
    if (!percent) return;
    // Must stand before setPosition, or the change made here could signal like an operator's move
    // and be written back to the mixer.
    const QSignalBlocker quiet(slider);
    slider->setPosition(SliderForVolume(*percent, slider->maximum()));
}

void WriteMasterVolume(zent::TrackBar* slider, zent::MasterMixer* mixer) {
    if (mixer && mixer->available()) (void)mixer->setVolumePercent(VolumeForSlider(slider->position(), slider->maximum()));
}

} // namespace radiotools
