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

// ---- neighbours the answers write into ---------------------------------------

TForm2k0::TForm2k0(QWidget* parent)
    : ShellWindow(QStringLiteral("Form2k0"), QStringLiteral("Importing/Exporting 2k0 Files"), parent) {
    auto* layout = new QHBoxLayout(this);
    ListBox1 = new zent::ListBox(QStringLiteral("ListBox1"), this);
    ListBox2 = new zent::ListBox(QStringLiteral("ListBox2"), this);
    layout->addWidget(ListBox1);
    layout->addWidget(ListBox2);
}

TSHMemory::TSHMemory(QWidget* parent)
    : ShellWindow(QStringLiteral("SHMemory"), QStringLiteral("Spreadsheet Memory Toolkit"), parent) {}

} // namespace radio
