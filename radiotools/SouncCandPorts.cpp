/*
 * Lists the sound devices and works one mixer through two vertical sliders. Button1Click refills
 * both lists when the window is built, when the button is pressed and at each show. It rebuilds
 * outputIds_ in step with ListBox1, so a row number there is also the index of the device's id,
 * which a double-click hands to services_.choice. Moving either slider writes the mixer first and
 * then sets the other slider to the same position with its signals blocked.
 */
#include "SouncCandPorts.h"

#include "AudioChoice.h"
#include "Accessibility.h"
#include "Dialogs.h"
#include "MasterVolume.h"

#include <QGridLayout>
#include <QSignalBlocker>

namespace radiotools {

namespace {

zent::TrackBar* volumeSlider(const char* name, const char* hint, QWidget* parent) {
    auto* t = new zent::TrackBar(QString::fromLatin1(name), parent);
    t->setOrientation(Qt::Vertical);
    t->setInvertedAppearance(true);  // position 0 (full volume) at the top
    t->setRange(0, TSoundCForm::kSliderMax);
    // About the middle of 0 to 65535. It is set before OnChange is attached, so building the
    // slider writes nothing to the mixer.
    t->setPosition(32767);
    t->setPageStep(4096);
    t->setTickPosition(QSlider::NoTicks);
    t->setToolTip(QString::fromLatin1(hint));
    return t;
}

} // namespace

TSoundCForm::TSoundCForm(const AudioServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services) {
    setObjectName(QStringLiteral("SoundCForm"));
    setWindowTitle(QStringLiteral("Vista/Win 7/8 Master Sound Card Control"));
    auto* grid = new QGridLayout(this);
    Label1 = new zent::Label(QStringLiteral("Label1"),
                             QStringLiteral("Double-click an output device to make it ZENT's own; the system's default stays as it is."), this);
    Label1->setWordWrap(true);
    grid->addWidget(Label1, 0, 0, 1, 4);
    ListBox1 = new zent::ListBox(QStringLiteral("ListBox1"), this);
    ListBox1->setToolTip(QStringLiteral("Double-Click to Change Sound Device"));
    ListBox1->OnDblClick = [this] { ListBox1DblClick(); };
    ListBox2 = new zent::ListBox(QStringLiteral("ListBox2"), this);
    grid->addWidget(zent::labelFor(QStringLiteral("Output Devices"), ListBox1, this), 1, 0);
    grid->addWidget(ListBox1, 2, 0);
    grid->addWidget(zent::labelFor(QStringLiteral("Input Devices"), ListBox2, this), 3, 0);
    grid->addWidget(ListBox2, 4, 0);
    Button1 = new zent::Button(QStringLiteral("Button1"), QStringLiteral("List Sound Devices"), this);
    Button1->OnClick = [this] { Button1Click(); };
    grid->addWidget(Button1, 5, 0);
    TrackBar1 = volumeSlider("TrackBar1", "Change Master Sound Level", this);
    TrackBar1->OnChange = [this] { TrackBar1Change(); };
    TrackBar2 = volumeSlider("TrackBar2", "Change ZENTSound Level", this);
    TrackBar2->OnChange = [this] { TrackBar2Change(); };
    for (int c = 0; c < 2; ++c) {
        grid->addWidget(new zent::Label(QStringLiteral("LabelMax%1").arg(c + 1), QStringLiteral("Max"), this), 1, c + 1, Qt::AlignHCenter);
        // Each slider spans rows 2 to 4, between its "Max" label in row 1 and its "Min" label in
        // row 5.
        grid->addWidget(c == 0 ? TrackBar1 : TrackBar2, 2, c + 1, 3, 1, Qt::AlignHCenter);
        grid->addWidget(new zent::Label(QStringLiteral("LabelMin%1").arg(c + 1), QStringLiteral("Min"), this), 5, c + 1, Qt::AlignHCenter);
    }
    Label4 = new zent::Label(QStringLiteral("Label4"), QString(), this);
    Label4->setWordWrap(true);
    Label4->setVisible(false);
    grid->addWidget(Label4, 6, 0, 1, 4);
    // Both list boxes must exist by now, because this call fills them.
    Button1Click();
}

void TSoundCForm::Button1Click() {
    QStringList outputs, inputs;
    // Cleared along with the list, or the ids of the previous listing would shift every row
    // against its device.
    outputIds_.clear();
    int n = 0;
    for (const zent::AudioDeviceEntry& d : services_.outputDevices()) {
        // Gives lines such as "0   Speakers". The double-click handler splits at the three blanks,
        // so the two must change together.
        outputs << QStringLiteral("%1   %2").arg(n++).arg(d.name);
        outputIds_ << d.id;
    }
    for (const zent::AudioDeviceEntry& d : services_.inputDevices()) inputs << d.name;
    ListBox1->setItems(outputs);
    ListBox2->setItems(inputs);
}

void TSoundCForm::ListBox1DblClick() {
    const int row = ListBox1->itemIndex();
    // Leaves quietly when no row is chosen (a negative index), when the row has no id, or when
    // there is no device choice to store into.
    if (row < 0 || row >= outputIds_.size() || !services_.choice) return;
    // Takes everything after the first three blanks, so "2   USB   Codec" still gives the whole
    // name "USB   Codec".
    const QString name = ListBox1->item(row)->text().section(QStringLiteral("   "), 1);
    QString error;
    // The present input id is handed back unchanged, so only the output moves. On failure Label1
    // keeps its earlier text.
    if (!services_.choice->setDevices(outputIds_[row], services_.choice->inputId(), &error)) {
        services_.dialogs->error({}, QStringLiteral("The sound device could not be stored: %1").arg(error));
        return;
    }
    Label1->setCaption(QStringLiteral("ZENT's sound now goes to %1.").arg(name));
}

void TSoundCForm::TrackBar1Change() {
    WriteMasterVolume(TrackBar1, services_.mixer);
    const QSignalBlocker quiet(TrackBar2);
    TrackBar2->setPosition(TrackBar1->position());
}

void TSoundCForm::TrackBar2Change() {
    WriteMasterVolume(TrackBar2, services_.mixer);
    const QSignalBlocker quiet(TrackBar1);
    TrackBar1->setPosition(TrackBar2->position());
}

void TSoundCForm::showEvent(QShowEvent* e) {
    // The lists and both sliders are brought up to date before the base class handles the event.
    // Both sliders share Label4 for the message.
    Button1Click();
    ShowMasterVolume(TrackBar1, Label4, services_.mixer);
    ShowMasterVolume(TrackBar2, Label4, services_.mixer);
    QWidget::showEvent(e);
}

} // namespace radiotools
