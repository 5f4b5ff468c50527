#pragma once
// "Win7 Audio": one slider on the sound card's master volume (left end full,
// right end silence).
#include "AudioServices.h"
#include "Controls.h"

#include <QWidget>

namespace radiotools {

class TWin7AudioFm : public QWidget {
public:
    explicit TWin7AudioFm(const AudioServices& services, QWidget* parent = nullptr);

    zent::Label* Label1;
    zent::TrackBar* TrackBar9;  // 0-100
    zent::Label* Label2;        // why there is no volume to set

    void TrackBar9Change();

protected:
    void showEvent(QShowEvent* e) override;

private:
    AudioServices services_;
};

} // namespace radiotools
