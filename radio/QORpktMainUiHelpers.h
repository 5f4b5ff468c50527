#pragma once
// The main window's helpers that touch windows or the system: column widths
// of a string grid, scaling a window to the screen, and what the system is
// (version text, process width, Internet connection, removable drives).
//
// The original asked Windows; here the answers come from Qt:
//  * GetWindowsVersionText gives the system's name from QSysInfo
//    ("Debian GNU/Linux 12 (bookworm)"); the Windows flags stay false.
//  * IsWow64 is false: a 32-bit process on a 64-bit Windows cannot happen
//    here. ProcessBitsText says what the process is ("64-bit").
//  * IsInternetConnected asks the system's network information (Network
//    Manager); where no backend answers, any interface that is up, not
//    loopback and has a global address counts, as a LAN did for the original.
//  * IsRemovableDrive takes a path instead of a drive letter.
#include "QORpktMainHelpers.h"

#include <QPalette>
#include <QSize>
#include <QString>

class QWidget;
namespace zent { class StringGrid; }

namespace radio {

struct WindowsVersionFlags {
    bool IsWin9x = false;
    bool IsWin2K = false;
    bool IsWinXP = false;
    bool IsVista = false;
    bool IsWin7 = false;
};

QString GetWindowsVersionText(WindowsVersionFlags* flags = nullptr);
bool IsWow64();
QString ProcessBitsText();
bool IsInternetConnected();
// True when the file system holding `path` is on a removable device (USB
// stick, card) or mounted where the desktop mounts such media.
bool IsRemovableDrive(const QString& path);

// Every column: the widest cell text (at least 10 pixels) plus 5 pixels.
void AutoSizeGridColumns(zent::StringGrid* grid);

// A grid's background in one of the application's colours (the hint colour
// while its contents are being read, the window colour once they are whole).
void SetGridColour(zent::StringGrid* grid, QPalette::ColorRole role);

// Scales a window designed for designWidth x designHeight to the screen.
// Nothing happens when the screen is as wide as the design, or when a design
// size is not positive.
void ScaleFormToScreen(QWidget* form, int designWidth, int designHeight);
void ScaleFormToScreen(QWidget* form, int designWidth, int designHeight, QSize screen);
// Scales a window's size and font by num/den (the "Scale Down" and "Scale Up"
// steps); its layouts place the controls.
void ScaleFormBy(QWidget* form, int num, int den);

// Qt text conveniences for the tests above (8-bit tests see Latin-1 bytes).
bool IsInteger(const QString& text);
bool IsFloat(const QString& text);
bool HasNoLowerCase(const QString& text);

} // namespace radio
