#include "PortWindows.h"

#include "PortSetupDialog.h"
#include "QORpktMain.h"
#include "Station.h"
#include "Windows.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace radio {

namespace {

zent::Label* wrapped(const char* name, const char* text, QWidget* parent) {
    auto* l = new zent::Label(QString::fromLatin1(name), QString::fromLatin1(text), parent);
    l->setWordWrap(true);
    return l;
}

} // namespace

// ---- forcing a port ------------------------------------------------------------------

TForcePorts::TForcePorts(Station& station, Windows& windows, QWidget* parent)
    : ShellWindow(QStringLiteral("ForcePorts"), QStringLiteral("ForcePorts"), parent), station_(station),
      windows_(windows) {
    ListPorts = [] { return zent::PortSetupDialog::systemPorts(); };
    Label1 = wrapped("Label1",
                     "Use this tool ONLY if the normal Port / Baud selector cannot find the serial port you need.", this);
    Label2 = wrapped("Label2", "List of serial ports found on this PC. Frequently COM5 is a modem.", this);
    Label3 = wrapped("Label3",
                     "Select one of the ports listed in the box to the left; then press the button to force a port.",
                     this);
    ListBox1 = new zent::ListBox(QStringLiteral("ListBox1"), this);
    ListBox1->setAccessibleName(QStringLiteral("Serial ports found"));
    ComboBox3 = new zent::ComboBox(QStringLiteral("ComboBox3"), this);
    // The system's devices are offered (filled when shown); any other path may be typed.
    ComboBox3->setEditable(true);
    ComboBox3->setAccessibleName(QStringLiteral("Port to force"));
    Button21 = new zent::Button(QStringLiteral("Button21"), QStringLiteral("Find Ports"), this);
    Button21->setToolTip(QStringLiteral("Attempt to find all the COM ports on this PC"));
    Button21->OnClick = [this] { Button21Click(); };
    Button25 = new zent::Button(QStringLiteral("Button25"), QStringLiteral("Force Port"), this);
    Button25->OnClick = [this] { Button25Click(); };

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Label3, 1, 1);
    grid->addWidget(ListBox1, 2, 0, 2, 1);
    grid->addWidget(Button21, 4, 0);
    grid->addWidget(ComboBox3, 2, 1);
    grid->addWidget(Button25, 3, 1);
    setTabOrder(ListBox1, Button21);
    setTabOrder(Button21, ComboBox3);
    setTabOrder(ComboBox3, Button25);
}

void TForcePorts::Button21Click() {
    const QStringList found = ListPorts ? ListPorts() : QStringList();
    // Nothing reported: the list stays as it was.
    if (found.isEmpty()) return;
    ListBox1->setItems(found);
    // The devices found can be forced by choosing them.
    QStringList names = ComboBox3->items();
    const QString text = ComboBox3->text();
    for (const QString& f : found)
        if (!names.contains(f)) names << f;
    ComboBox3->setItems(names);
    ComboBox3->setText(text);
}

void TForcePorts::showEvent(QShowEvent* e) {
    const QString inUse = windows_.PktForm1 ? windows_.PktForm1->ComPort1->port() : QString();
    ComboBox3->setItems(ListPorts ? ListPorts() : QStringList());
    ComboBox3->setText(inUse);
    ShellWindow::showEvent(e);
}

void TForcePorts::Button25Click() {
    const QString name = ComboBox3->text().trimmed();
    if (!station_.dialogs.yesNo({}, QStringLiteral(
            "** WARNING ** you cannot select a modem port or a port that does not exist on your computer or a port "
            "that is in use by another program. This tool tries to force ") + ComboBox3->text() +
            QStringLiteral(". Do you want to continue?")))
        return;
    zent::ComPort& port = *windows_.PktForm1->ComPort1;
    const QString old = port.port();
    const bool wasOpen = port.connected();
    port.close();
    port.setPort(name);
    if (!name.isEmpty() && port.open()) {
        hide();
        return;
    }
    // The link the operator had stays: the old port comes back.
    const QString why = name.isEmpty() ? QStringLiteral("no port named") : port.errorString();
    port.setPort(old);
    if (wasOpen) port.open();
    station_.dialogs.error({}, QStringLiteral("A problem occured when attempting to select a serial port.") +
                                   QStringLiteral("\n%1: %2").arg(zent::ComPort::deviceForPort(name), why));
}

// ---- the radio's baud rate --------------------------------------------------------------

TRadioBaud2::TRadioBaud2(Station& station, Windows& windows, QWidget* parent)
    : ShellWindow(QStringLiteral("RadioBaud2"), QStringLiteral("Radio Baud  TS-B2000"), parent), station_(station),
      windows_(windows) {
    Label1 = wrapped("Label1",
                     "Setting the PC baud does NOT set the radio baud. Use this feature to set the radio baud.  After "
                     "changing the  radio baud rate, you will no longer be able to control the radio with the ZENT "
                     "software until you change the software baud rate using \"Set Ports / Baud\" in the Preferences "
                     "MENU.",
                     this);
    Label2 = wrapped("Label2",
                     "This feature is primarily for the conveniance of TS-B2000 users.  It is easier for TS2000 users "
                     "to use the recommendations in the Help file.  Most features of ZENT will NOT work properly with "
                     "9600 baud. 57600 baud is recommended. Only use a different rate at your peril.",
                     this);
    Label3 = wrapped("Label3",
                     "Select baud rate, then press the button to set the baud. The baud will NOT reset until you turn "
                     "the TS2000 off, wait a few seconds, then turn the radio on. Close ZENT and restart it. Remember, "
                     "the PC needs to be set to a corresponding baud rate. Both should be 57600.",
                     this);
    ComboBox1 = new zent::ComboBox(QStringLiteral("ComboBox1"), this);
    ComboBox1->setItems({QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600")});
    // "57600" shows while no rate is chosen yet.
    ComboBox1->setPlaceholderText(QStringLiteral("57600"));
    ComboBox1->setItemIndex(-1);
    ComboBox1->setAccessibleName(QStringLiteral("Radio baud rate"));
    Button1 = new zent::Button(QStringLiteral("Button1"), QStringLiteral("Change the Radio Baud"), this);
    Button1->OnClick = [this] { Button1Click(); };
    Button2 = new zent::Button(QStringLiteral("Button2"), QStringLiteral("Close Window"), this);
    Button2->OnClick = [this] { Button2Click(); };
    auto* v = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, ComboBox1, Button1, Button2}) v->addWidget(w);
    setMinimumWidth(420);
}

QByteArray TRadioBaud2::BaudCommand(int item) {
    if (item < 0 || item > 3) return {};
    return "EX0560000" + QByteArray::number(item + 1) + ';';
}

void TRadioBaud2::Button1Click() {
    if (!station_.dialogs.yesNo({}, QStringLiteral(
            "** WARNING ** When you change the baud, ZENT will no longer control the radio unless you reset its baud "
            "and restart the software. Do you want to continue?")))
        return;
    TPktForm1& main = *windows_.PktForm1;
    if (main.RadioGroup22->itemIndex() > 3) {
        station_.dialogs.information({}, QStringLiteral("This does not work with a TS-480"));
        return;
    }
    const QByteArray command = BaudCommand(ComboBox1->itemIndex());
    if (!command.isEmpty() && !main.ComPort1->writeStr(command)) {
        station_.dialogs.error({}, QStringLiteral("A problem occured when attempting to change the radio baud rate."));
        return;
    }
    hide();
}

void TRadioBaud2::Button2Click() { hide(); }

} // namespace radio
