/*
 * Maps the raw volume range of one ALSA playback element to percent and back. The constructor
 * leaves either an open handle or a problem text, not both, and without a handle the volume calls
 * return nullopt or false.
 */
#include "Mixer.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>

namespace zent {

struct AlsaMixer::Handle {
    snd_mixer_t* mixer = nullptr;
    snd_mixer_elem_t* elem = nullptr;
    long min = 0, max = 0;
};

AlsaMixer::AlsaMixer(QString card) {
    auto* h = new Handle;
    const QByteArray name = card.toLocal8Bit();
    if (snd_mixer_open(&h->mixer, 0) < 0) {
        problem_ = QStringLiteral("No sound mixer could be opened.");
    } else if (snd_mixer_attach(h->mixer, name.constData()) < 0 || snd_mixer_selem_register(h->mixer, nullptr, nullptr) < 0 ||
               snd_mixer_load(h->mixer) < 0) {
        problem_ = QStringLiteral("No sound card mixer (%1) is available.").arg(card);
    } else {
        for (const char* element : {"Master", "PCM", "Speaker"}) {
            snd_mixer_selem_id_t* sid = nullptr;
            snd_mixer_selem_id_alloca(&sid);
            snd_mixer_selem_id_set_index(sid, 0);
            snd_mixer_selem_id_set_name(sid, element);
            snd_mixer_elem_t* e = snd_mixer_find_selem(h->mixer, sid);
            // An element that only has a mute switch is passed over, and the next name is tried.
            if (e && snd_mixer_selem_has_playback_volume(e)) {
                h->elem = e;
                snd_mixer_selem_get_playback_volume_range(e, &h->min, &h->max);
                break;
            }
        }
        // An empty range would make volumePercent() divide by zero.
        if (!h->elem || h->max <= h->min) problem_ = QStringLiteral("The sound card has no master volume control.");
    }
    if (!problem_.isEmpty()) {
        // The destructor only frees h_, which is still null here, so a failed setup has to clean
        // up itself.
        if (h->mixer) snd_mixer_close(h->mixer);
        delete h;
        return;
    }
    h_ = h;
}

AlsaMixer::~AlsaMixer() {
    if (h_) {
        snd_mixer_close(h_->mixer);
        delete h_;
    }
}

std::optional<int> AlsaMixer::volumePercent() {
    if (!h_) return std::nullopt;
    // Takes in changes other programs made; without it the value read could be an old one.
    snd_mixer_handle_events(h_->mixer);
    long v = 0;
    if (snd_mixer_selem_get_playback_volume(h_->elem, SND_MIXER_SCHN_FRONT_LEFT, &v) < 0) return std::nullopt;
    // The front left channel speaks for all. In a range of 0 to 64, a raw 48 reads as 75.
    return int(std::lround(100.0 * double(v - h_->min) / double(h_->max - h_->min)));
}

bool AlsaMixer::setVolumePercent(int percent) {
    if (!h_) return false;
    const long v = h_->min + std::lround((h_->max - h_->min) * std::clamp(percent, 0, 100) / 100.0);
    return snd_mixer_selem_set_playback_volume_all(h_->elem, v) >= 0;
}

}  // namespace zent
