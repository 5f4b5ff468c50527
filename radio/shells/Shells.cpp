#include "Shells.h"

#include "AnsiText.h"
#include "FileNames.h"
#include "QORpktMain.h"
#include "QORpktMenu.h"
#include "Station.h"
#include "Windows.h"

#include <QFileInfo>
#include <QVBoxLayout>

namespace radio {

void WriteMenuMirror(Windows& windows, const char* control, int value) {
    TPktForm1* main = windows.PktForm1;
    if (!main || value < 0) return;
    const std::string command = MenuMirrorCommand(main->state.RadioType, control, value);
    if (!command.empty()) (void)main->ComPort1->writeStr(QByteArray::fromStdString(command));
}

ShellWindow::ShellWindow(const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(name);
    setWindowTitle(caption);
}

} // namespace radio
