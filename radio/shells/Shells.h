#pragma once
// Windows that live beside the main window. Each keeps its class and
// variable name; the ones the main window already calls carry those services
// (keyer LOAD, the refresh-rate track bar, the capture and .2k0 lists ...),
// the others are empty until their own work fills them.
#include "Controls.h"
#include "StringGrid.h"

// The DX cluster windows and the station configuration are real windows of
// the cluster library; the table's users see them through these headers.
#include "DConfig.h"
#include "DisplayWindow1.h"
#include "FreChart.h"
#include "mapstuff.h"
#include "qorTelnet.h"
#include "qorlLogger.h"
#include "CTConvert.h"
#include "MSTranslate.h"
#include "Terminator.h"
#include "USGridPlot.h"
#include "WebMap.h"

// The memory tools are real windows of the radio tools library.
#include "CSV.h"
#include "Unit2k0.h"
#include "spreadsheetMemory.h"
// The Utilities window and the two hint windows are radio tools.
#include "Hints.h"
#include "HintsOperating.h"
#include "moreinput.h"
// So are the keyer, capture, equalizer and slide-rule windows.
#include "CaptureIt.h"
#include "dspfilter.h"
#include "inputforms.h"
#include "sliderule.h"

#include <QWidget>

#include <array>

namespace radio {

struct Station;
struct Windows;

// A top-level window of the station, hidden until the main window shows it.
class ShellWindow : public QWidget {
public:
    ShellWindow(const QString& name, const QString& caption, QWidget* parent = nullptr);
};

#define ZENT_SHELL(Class, Caption)                                                              \
    class Class : public ShellWindow {                                                          \
    public:                                                                                     \
        explicit Class(QWidget* parent = nullptr) : ShellWindow(QString(#Class).mid(1), Caption, parent) {} \
    };

ZENT_SHELL(TInfoFm, QStringLiteral("Information"))
ZENT_SHELL(TStnDataFm, QStringLiteral("Station Data"))

#undef ZENT_SHELL

// Writes a menu mirror's set command to the main window's port (failures
// ignored, as a slider's move cannot report one); nothing when the radio type
// has no such item or the value is no item.
void WriteMenuMirror(Windows& windows, const char* control, int value);

} // namespace radio
