#pragma once
// The program's windows, created once at start in the order of the window
// table and reached through these variables afterwards (one instance per
// class; the table creates a few classes twice into the same variable).
#include <memory>
#include <vector>

class QWidget;

namespace zent {
class TConfigForm1; class TDXNMainForm; class TDisplayWindow; class TDXCC; class TMapform1;
class TSystemCritical; class AlertSounds; class Countries; class TFreqChartFm;
class TTerminatorForm; class TDXfunctionsMap; class TCTConvert; class TMSTranslateFm;
class TGridForm1;
}

namespace radiotools {
class TPrtFm; class TPrintpreview;
class TCSVForm; class TForm2k0; class TSHMemory; class MemoryToolsLink;
class TzentControl; class TCapture; class TDSPdesign; class TSlideRuleFm;
class TWaveRec; class TDTMFgen; class TsoundMainForm; class TWin7AudioFm; class TSoundCForm; class TDDEform;
}
namespace zent { class AudioChoice; class MasterMixer; }
namespace zent::callbook { class TCallbookForm; }

namespace radio {

// Address labels and their preview are the radio tools' windows.
using radiotools::TPrtFm;
using radiotools::TPrintpreview;
// So are the memory tools.
using radiotools::TCSVForm;
using radiotools::TForm2k0;
using radiotools::TSHMemory;
// So are the keyer, capture, equalizer and slide-rule windows.
using radiotools::TzentControl;
using radiotools::TCapture;
using radiotools::TDSPdesign;
using radiotools::TSlideRuleFm;
// So are the voice keyer, the DTMF keypad, the sound windows and the link monitor.
using radiotools::TWaveRec;
using radiotools::TDTMFgen;
using radiotools::TsoundMainForm;
using radiotools::TWin7AudioFm;
using radiotools::TSoundCForm;
using radiotools::TDDEform;

// The DX cluster windows and the station configuration come from the cluster library.
using zent::TConfigForm1;
using zent::TDXNMainForm;
using zent::TDisplayWindow;
using zent::TDXCC;
using zent::TMapform1;
using zent::TFreqChartFm;
using zent::TGridForm1;
using zent::callbook::TCallbookForm;
// The map tools come from the maps library.
using zent::TTerminatorForm;
using zent::TDXfunctionsMap;
using zent::TCTConvert;
using zent::TMSTranslateFm;

class ClusterLink;
class RadioToolsLink;
class TPktForm1;
class TzentControl2; class TOperatingHintBox;
class TForcePorts; class THintBox;
class TInfoFm; class TRadioBaud2;
class TFreqSpinForm;
class TMENUfm; class TStnDataFm;
class TFreqForm;
class TScanDisplay;

struct Windows {
    Windows();
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    TPktForm1* PktForm1 = nullptr;
    TConfigForm1* ConfigForm1 = nullptr;
    TzentControl* zentControl = nullptr;
    TzentControl2* zentControl2 = nullptr;
    TOperatingHintBox* OperatingHintBox = nullptr;
    TDXNMainForm* DXNMainForm = nullptr;
    TForcePorts* ForcePorts = nullptr;
    TCSVForm* CSVForm = nullptr;
    THintBox* HintBox = nullptr;
    TDDEform* DDEform = nullptr;
    TSoundCForm* SoundCForm = nullptr;
    TInfoFm* InfoFm = nullptr;
    TPrtFm* PrtFm = nullptr;
    TMSTranslateFm* MSTranslateFm = nullptr;
    TRadioBaud2* RadioBaud2 = nullptr;
    TTerminatorForm* TerminatorForm = nullptr;
    TDTMFgen* DTMFgen = nullptr;
    TForm2k0* Form2k0 = nullptr;
    TFreqSpinForm* FreqSpinForm = nullptr;
    TsoundMainForm* soundMainForm = nullptr;
    TDXCC* DXCC = nullptr;
    TMapform1* Mapform1 = nullptr;
    TMENUfm* MENUfm = nullptr;
    TStnDataFm* StnDataFm = nullptr;
    TDXfunctionsMap* DXfunctionsMap = nullptr;
    TFreqForm* FreqForm = nullptr;
    TCallbookForm* CallbookForm = nullptr;
    TPrintpreview* Printpreview = nullptr;
    TFreqChartFm* FreqChartFm = nullptr;
    TWin7AudioFm* Win7AudioFm = nullptr;
    TSlideRuleFm* SlideRuleFm = nullptr;
    TCTConvert* CTConvert = nullptr;
    TScanDisplay* ScanDisplay = nullptr;
    TSHMemory* SHMemory = nullptr;
    TCapture* Capture = nullptr;
    TDSPdesign* DSPdesign = nullptr;
    TDisplayWindow* DisplayWindow = nullptr;
    TWaveRec* WaveRec = nullptr;
    TGridForm1* GridForm1 = nullptr;

    // What the cluster windows share for the whole run; declared before the
    // windows so that they outlive them.
    std::unique_ptr<ClusterLink> clusterLink;
    std::unique_ptr<radiotools::MemoryToolsLink> memoryLink;  // the memory tools' view of the main window
    std::unique_ptr<RadioToolsLink> toolsLink;
    std::unique_ptr<zent::TSystemCritical> SystemCritical;
    std::unique_ptr<zent::AlertSounds> Sounds;
    std::unique_ptr<zent::Countries> countries;
    // The station's sound device choice and the master volume of the sound windows.
    std::unique_ptr<zent::AudioChoice> audioChoice;
    std::unique_ptr<zent::MasterMixer> mixer;

    // Every window in creation order (the main window first); owns them.
    std::vector<std::unique_ptr<QWidget>> all;
};

} // namespace radio
