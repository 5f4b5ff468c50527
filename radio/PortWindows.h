#pragma once
// The CAT link's port windows: forcing a port by name when the setup dialog
// cannot reach it, and changing the radio's own baud rate (its menu 56).
#include "Controls.h"
#include "shells/Shells.h"

#include <functional>

namespace radio {

class TForcePorts : public ShellWindow {
public:
    TForcePorts(Station& station, Windows& windows, QWidget* parent = nullptr);

    zent::Label* Label1;
    zent::Label* Label2;
    zent::Label* Label3;
    zent::ComboBox* ComboBox3;   // the port to force: the system's serial devices, or a typed path
    zent::ListBox* ListBox1;     // the serial devices found
    zent::Button* Button21;      // "Find Ports"
    zent::Button* Button25;      // "Force Port"

    // The serial devices the system reports (tests replace it).
    std::function<QStringList()> ListPorts;

    void Button21Click();
    void Button25Click();

protected:
    // Each showing offers the devices there are now, the port in use first chosen.
    void showEvent(QShowEvent* e) override;

private:
    Station& station_;
    Windows& windows_;
};

class TRadioBaud2 : public ShellWindow {
public:
    TRadioBaud2(Station& station, Windows& windows, QWidget* parent = nullptr);

    zent::Label* Label1;
    zent::Label* Label2;
    zent::Label* Label3;
    zent::ComboBox* ComboBox1;   // "9600" .. "57600"
    zent::Button* Button1;       // "Change the Radio Baud"
    zent::Button* Button2;       // "Close Window"

    void Button1Click();
    void Button2Click();

    // Menu 56 for a baud list item (0-3); empty for no item.
    static QByteArray BaudCommand(int item);

private:
    Station& station_;
    Windows& windows_;
};

} // namespace radio
