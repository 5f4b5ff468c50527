/*
 * Builds a window with two device lists and stores the picked pair in the choice object of the
 * shared AudioServices. FillDeviceList fills a box and returns the ids in the same order, so a box
 * position is enough to find the id to store. FillLists runs at construction and at each show and
 * starts again from the stored choice. Button1Click is the one place here that stores; closing the
 * window keeps nothing.
 */
#include "scard.h"

#include "AudioChoice.h"
#include "Accessibility.h"
#include "Dialogs.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace radiotools {

// names and ids grow in step, with an empty id standing for the default at index 0. With devices a
// and b the ids are {empty, a, b}, so choosing b selects index 2.
QList<QByteArray> FillDeviceList(zent::ComboBox* box, const std::vector<zent::AudioDeviceEntry>& devices,
                                 const QByteArray& chosen) {
    QStringList names{QStringLiteral("System default")};
    QList<QByteArray> ids{QByteArray()};
    for (const zent::AudioDeviceEntry& d : devices) {
        names << d.name;
        ids << d.id;
    }
    box->setItems(names);
    // A chosen device that is no longer listed gives -1, which the max below turns into 0, the
    // default entry.
    const qsizetype at = chosen.isEmpty() ? 0 : ids.indexOf(chosen);
    box->setItemIndex(int(std::max<qsizetype>(0, at)));
    return ids;
}

TsoundMainForm::TsoundMainForm(const AudioServices& services, QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services) {
    setObjectName(QStringLiteral("soundMainForm"));
    setWindowTitle(QStringLiteral("Sound Card Selection"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new zent::Label(QStringLiteral("Label1"),
                                  QStringLiteral("Select the desired input/output sound devices; then press the change button"), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    ComboBox1 = new zent::ComboBox(QStringLiteral("ComboBox1"), this);
    ComboBox1->setToolTip(QStringLiteral("Change output device."));
    ComboBox2 = new zent::ComboBox(QStringLiteral("ComboBox2"), this);
    ComboBox2->setToolTip(QStringLiteral("Change input device"));
    form->addRow(zent::labelFor(QStringLiteral("Output Soundcard:"), ComboBox1, this), ComboBox1);
    form->addRow(zent::labelFor(QStringLiteral("Input Soundcard:"), ComboBox2, this), ComboBox2);
    layout->addLayout(form);
    Button1 = new zent::Button(QStringLiteral("Button1"), QStringLiteral("Change"), this);
    Button1->setToolTip(QStringLiteral("Change the input and output soundcard devices"));
    Button1->OnClick = [this] { Button1Click(); };
    layout->addWidget(Button1);
    auto* note = new zent::Label(QStringLiteral("Label4"),
                                 QStringLiteral("ZENT's own sound uses these devices; the system's default devices stay as they are."), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    Button2 = new zent::Button(QStringLiteral("Button2"), QStringLiteral("Close"), this);
    Button2->OnClick = [this] { close(); };
    layout->addWidget(Button2);
    StatusBar1 = new zent::StatusBar(QStringLiteral("StatusBar1"), this);
    StatusBar1->addPanel(150, Qt::AlignCenter);
    StatusBar1->addPanel(150, Qt::AlignCenter);
    layout->addWidget(StatusBar1);
    // Comes last because it writes to both boxes and both panels.
    FillLists();
}

void TsoundMainForm::FillLists() {
    const QByteArray out = services_.choice ? services_.choice->outputId() : QByteArray();
    const QByteArray in = services_.choice ? services_.choice->inputId() : QByteArray();
    outputIds_ = FillDeviceList(ComboBox1, services_.outputDevices(), out);
    inputIds_ = FillDeviceList(ComboBox2, services_.inputDevices(), in);
    // Read back from the boxes, so a fallback to the default shows here too.
    StatusBar1->setPanelText(0, ComboBox1->text());
    StatusBar1->setPanelText(1, ComboBox2->text());
}

void TsoundMainForm::Button1Click() {
    const int o = ComboBox1->itemIndex(), i = ComboBox2->itemIndex();
    // No selection (-1) or an index past the ids becomes the empty id, the system default.
    const QByteArray out = o >= 0 && o < outputIds_.size() ? outputIds_[o] : QByteArray();
    const QByteArray in = i >= 0 && i < inputIds_.size() ? inputIds_[i] : QByteArray();
    QString error;
    if (!services_.choice || !services_.choice->setDevices(out, in, &error)) {
        // The panels are left alone on failure, so they do not name a pair that was not stored.
        services_.dialogs->error({}, QStringLiteral("The sound devices could not be stored: %1").arg(error));
        return;
    }
    StatusBar1->setPanelText(0, ComboBox1->text());
    StatusBar1->setPanelText(1, ComboBox2->text());
}

void TsoundMainForm::showEvent(QShowEvent* e) {
    // A selection not confirmed with Change gives way here to the stored one.
    FillLists();
    QWidget::showEvent(e);
}

} // namespace radiotools
