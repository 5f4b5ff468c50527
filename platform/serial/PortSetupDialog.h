#pragma once
// The port setup dialog of a ComPort: the device (the serial devices the
// system reports, or any typed path, or "COM1".."COMn") and the baud rate.
//
// It never blocks the event loop: ask() shows it window-modal and calls
// `done` once it is closed. OK applies the choice to the port; an open port
// is reopened on the new settings. A device the operator may not open, or an
// open that fails, keeps the dialog with the reason shown in it (and an open
// port back on its old settings).
#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;

namespace zent {

class ComPort;

class PortSetupDialog : public QDialog {
    Q_OBJECT
public:
    PortSetupDialog(ComPort& port, QWidget* parent = nullptr);

    // Shows the dialog for `port` and returns at once; `done(accepted)` runs
    // when it closes. The dialog deletes itself afterwards.
    static PortSetupDialog* ask(ComPort& port, QWidget* parent, std::function<void(bool accepted)> done);

    QComboBox* PortBox;   // device: the system's serial devices, or typed
    QComboBox* BaudBox;   // baud rate
    QLabel* Problem;      // why the last OK was refused (hidden while none)

    // The device the dialog would apply ("/dev/ttyUSB0", "COM3").
    QString chosenPort() const;
    void setChosenPort(const QString& port);
    void setChosenBaud(int baud);

    // The system's serial devices, by path: by-id names where udev made them (serialDevices()).
    static QStringList systemPorts();
    static const QList<int>& standardBauds();
    // Empty when this process may read and write `device`, else the reason
    // (a missing device is no problem here: opening reports it). Tests replace it.
    static std::function<QString(const QString& device)> accessProblem;

    void accept() override;

private:
    void refuse(const QString& why);
    ComPort& port_;
};

} // namespace zent
