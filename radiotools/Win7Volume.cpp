/*
 * Keeps a small window with one volume slider on top of the others. Moves of the slider go to the
 * mixer through WriteMasterVolume, and each show goes the other way, setting the slider and Label2
 * through ShowMasterVolume.
 */
#include "Win7Volume.h"

#include "MasterVolume.h"

#include <QVBoxLayout>

namespace radiotools {

TWin7AudioFm::TWin7AudioFm(const AudioServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), services_(services) {
    setObjectName(QStringLiteral("Win7AudioFm"));
    setWindowTitle(QStringLiteral("Win7 Audio"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new zent::Label(QStringLiteral("Label1"), QStringLiteral("Master PC Volume Control"), this);
    TrackBar9 = new zent::TrackBar(QStringLiteral("TrackBar9"), this);
    TrackBar9->setRange(0, 100);
    // A middle position to start from, set before OnChange is attached so that it does not reach
    // the mixer.
    TrackBar9->setPosition(50);
    TrackBar9->setToolTip(QStringLiteral("Win7/Vista PC Audio"));
    TrackBar9->setAccessibleName(QStringLiteral("Master volume, left is loudest"));
    TrackBar9->OnChange = [this] { TrackBar9Change(); };
    Label2 = new zent::Label(QStringLiteral("Label2"), QString(), this);
    Label2->setWordWrap(true);
    Label2->setVisible(false);
    layout->addWidget(Label1);
    layout->addWidget(TrackBar9);
    layout->addWidget(Label2);
    resize(260, 100);
}

void TWin7AudioFm::TrackBar9Change() { WriteMasterVolume(TrackBar9, services_.mixer); }

void TWin7AudioFm::showEvent(QShowEvent* e) {
    // Done at every show, so a level changed elsewhere while the window was hidden is picked up.
    ShowMasterVolume(TrackBar9, Label2, services_.mixer);
    QWidget::showEvent(e);
}

} // namespace radiotools
