// The Set page and ConfigLog.cfg: read once at start, changed by
// "Configure", written once at close.
#include "PSKUnit1.h"

#include "AnsiText.h"
#include "AtomicFile.h"
#include "Dialogs.h"

#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace zent::log1 {

// Builds the page as two boxes side by side: labels showing the settings in force, and a form to
// change them that stays hidden until "reconfigure" is clicked. No setting is read here. The
// fields get their real contents from showSettings, which needs these widgets to exist.
void TForm1::bindSettings() {
    auto* page = new QHBoxLayout(TabSheet3);

    auto* current = new QGroupBox(QStringLiteral("Current Preferences"), TabSheet3);
    current->setObjectName(QStringLiteral("GroupBox2"));
    auto* shown = new QFormLayout(current);
    auto value = [current](const char* name) {
        auto* l = new Label(QString::fromLatin1(name), current);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        return l;
    };
    Label11 = value("Label11");
    Label12 = value("Label12");
    Label13 = value("Label13");
    Label14 = value("Label14");
    Label16 = value("Label16");
    Label17 = value("Label17");
    Label32 = value("Label32");
    shown->addRow(QStringLiteral("Call"), Label11);
    shown->addRow(QStringLiteral("10X#"), Label12);
    shown->addRow(QStringLiteral("Lat. N+, S-"), Label13);
    shown->addRow(QStringLiteral("Lon. E+, W-"), Label14);
    shown->addRow(QStringLiteral("UTC"), Label16);
    shown->addRow(QStringLiteral("Auto DX"), Label17);
    shown->addRow(QStringLiteral("Default LogBook: "), Label32);
    Button3 = new Button(QStringLiteral("Button3"), QStringLiteral("reconfigure"), current);
    Button3->OnClick = [this] { Button3Click(); };
    shown->addRow(Button3);
    page->addWidget(current);

    Panel4 = new QGroupBox(QStringLiteral("Set Preferences"), TabSheet3);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto* form = new QFormLayout(Panel4);
    auto edit = [this](const char* name, const char* hint) {
        auto* e = new Edit(QString::fromLatin1(name), Panel4);
        e->setToolTip(QString::fromLatin1(hint));
        return e;
    };
    Edit12 = edit("Edit12", "Your call sign goes here");
    Edit17 = edit("Edit17", "Ten-Ten number, if you have one");
    Edit13 = edit("Edit13", "Station latitude in decimal degrees");
    Edit14 = edit("Edit14", "Station longitude in decimal degrees");
    Edit16 = edit("Edit16", "Log book to load on software start");
    // A readable position from the outset: BitBtn4Click passes these two texts to
    // CheckStationPosition, and showSettings later replaces them with the stored values.
    Edit13->setText(QStringLiteral("0.0"));
    Edit14->setText(QStringLiteral("0.0"));
    SpinEdit1 = new SpinEdit(QStringLiteral("SpinEdit1"), Panel4);
    // The offset is kept in whole hours, from -12 to 12.
    SpinEdit1->setMinValue(-12);
    SpinEdit1->setMaxValue(12);
    SpinEdit1->setToolTip(QStringLiteral("Offset from UTC ( + or - )"));
    CheckBox1 = new CheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Auto DX Yes"), Panel4);
    form->addRow(QStringLiteral("Call"), Edit12);
    form->addRow(QStringLiteral("10X#"), Edit17);
    form->addRow(QStringLiteral("Lat. N+, S-"), Edit13);
    form->addRow(QStringLiteral("Lon. E+, W-"), Edit14);
    form->addRow(QStringLiteral("UTC"), SpinEdit1);
    form->addRow(CheckBox1);
    form->addRow(QStringLiteral("Default LogBook"), Edit16);
    BitBtn4 = new Button(QStringLiteral("BitBtn4"), QStringLiteral("Configure"), Panel4);
    BitBtn5 = new Button(QStringLiteral("BitBtn5"), QStringLiteral("Close"), Panel4);
    BitBtn5->setToolTip(QStringLiteral("Close the preferences"));
    BitBtn5->setAccessibleName(QStringLiteral("Close the preferences"));
    // Passing two widgets puts "Configure" in the caption column and "Close" in the field column,
    // so both buttons share one row.
    form->addRow(BitBtn4, BitBtn5);
    BitBtn4->OnClick = [this] { BitBtn4Click(); };
    BitBtn5->OnClick = [this] { BitBtn5Click(); };
    page->addWidget(Panel4);
    page->addStretch();
    Panel4->hide();
}

// Fills settings_ only. The controls keep their old contents until showSettings runs.
void TForm1::readSettings() {
    QFile f(QString::fromLatin1(kConfigFile));
    // Reset before the file is tried, so a missing, unreadable or oversized file leaves the
    // defaults and not a mixture with earlier values. The limit is exclusive: 65535 bytes are
    // read, 65536 are not.
    settings_ = LogSettings{};
    // A settings file is seven short lines; anything far larger is no
    // settings file and is not read whole.
    if (f.open(QIODevice::ReadOnly) && f.size() < 64 * 1024) settings_ = LogSettings::FromText(f.readAll().toStdString());
}

// Copies settings_ into both boxes, so entries typed but not yet configured are overwritten.
void TForm1::showSettings() {
    Label11->setText(ansiText(settings_.OwnCallsign));
    Label12->setText(ansiText(settings_.TenTenNumber));
    Label13->setText(ansiText(settings_.HomeLatitude));
    Label14->setText(ansiText(settings_.HomeLongitude));
    Label16->setText(ansiText(settings_.UtcOffsetText));
    Label17->setText(ansiText(settings_.AutoDxSetting));
    Label32->setText(ansiText(settings_.DefaultLogFile));
    Edit12->setText(ansiText(settings_.OwnCallsign));
    Edit17->setText(ansiText(settings_.TenTenNumber));
    Edit13->setText(ansiText(settings_.HomeLatitude));
    Edit14->setText(ansiText(settings_.HomeLongitude));
    Edit16->setText(ansiText(settings_.DefaultLogFile));
    // The label above shows the offset text as stored, while the spin box needs the number that
    // UtcOffset() makes of it.
    SpinEdit1->setValue(settings_.UtcOffset().Hours);
    CheckBox1->setChecked(settings_.AutoDx());
}

// A failed write is reported and nothing more: settings_ keeps the new values for the rest of the
// run.
void TForm1::writeSettings() {
    QString error;
    if (!writeFileAtomic(QString::fromLatin1(kConfigFile), QByteArray::fromStdString(settings_.ToText()), &error))
        reportError(error);
}

// Only shows the form. The fields keep what they last held, since neither this nor "Close" reloads
// them from settings_.
void TForm1::Button3Click() { Panel4->show(); }

void TForm1::BitBtn5Click() { Panel4->hide(); }

// Checks the position before anything is stored. If CheckStationPosition returns a text, it is
// shown and the method leaves with settings_, the labels and the file unchanged, and the form open
// for correction.
void TForm1::BitBtn4Click() {
    const std::string problem = CheckStationPosition(ansiBytes(Edit13->text()), ansiBytes(Edit14->text()));
    if (!problem.empty()) {
        information(QString::fromStdString(problem));
        return;
    }
    // A call typed in small letters is stored in capitals, and showSettings then puts the capitals
    // back into the edit field.
    settings_.OwnCallsign = ansiBytes(Edit12->text().toUpper());
    settings_.TenTenNumber = ansiBytes(Edit17->text());
    settings_.HomeLatitude = ansiBytes(Edit13->text());
    settings_.HomeLongitude = ansiBytes(Edit14->text());
    // The text has a sign only when negative: 5 is stored as "5" and -5 as "-5".
    settings_.UtcOffsetText = std::to_string(SpinEdit1->value());
    // A second copy of the offset, held as a number. It must change together with the text above
    // or the two disagree.
    utcOffsetHours_ = SpinEdit1->value();
    // The file holds a word rather than a flag. CheckBox2, outside this form, is set to the same
    // state so that both boxes agree.
    settings_.AutoDxSetting = CheckBox1->checked() ? "AUTODXYES" : "AUTODXNO";
    CheckBox2->setChecked(CheckBox1->checked());
    settings_.DefaultLogFile = ansiBytes(Edit16->text());
    showSettings();
    // Runs the timer's handler at once, after utcOffsetHours_ is set, instead of leaving the new
    // offset to the next tick.
    Timer1Timer();
    // Written when they change, so a killed program keeps them.
    writeSettings();
}

}  // namespace zent::log1
