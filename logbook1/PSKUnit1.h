#pragma once
// The main window of zentLog (unit PSKUnit1): the loaded log with its two
// grids, the station settings, the pages and menus, the status bar and the
// UTC clock.
//
// Components keep their design names (also as object names). The window is
// split over source files by subject; the state is not:
//   PSKUnit1.cpp           construction, start-up, closing, clock, menus
//   PSKUnit1_settings.cpp  the Set page and ConfigLog.cfg
//   PSKUnit1_logs.cpp      new log, load list, index, order, filters, pack,
//                          reindex, worked list
//   PSKUnit1_grids.cpp     the grids, the navigator bar, grid switches
//   PSKUnit1_entry.cpp     contact entry, the radio link, Log It, hot key
//   PSKUnit1_tallies.cpp   the WAS and DXCC tallies of the DX / WAS page
// Each subject file has a bind function the constructor runs once; it
// builds the subject's controls into the page it owns and binds their
// handlers. Contact entry, tallies, ADIF and printing add their own subject
// files the same way.
#include "LogDataSource.h"
#include "LogSettings.h"
#include "LogTable.h"
#include "ThemedDBGrid.h"
#include "ZedirizNavigator.h"

#include "Controls.h"
#include "Timer.h"

#include "Zediriz6db.h"
#include "LinkClient.h"

#include <QDateTime>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QShortcut;

namespace zent {
class Dialogs;
class LinkClient;
}

namespace zent::log1 {

class TPrintForm;
class TDXStuff;
class TCTConvert;
class TRAC;
class SystemHotKey;
class TqrLogPrintForm;
class TADIFform;

// What the window needs from outside; the program gives the real ones,
// tests fakes. The process's current folder is the logbook's folder.
struct Log1Services {
    Dialogs* dialogs = nullptr;
    std::function<QDateTime()> localNow = [] { return QDateTime::currentDateTime(); };
    QString radioService = QStringLiteral("ZENT2");  // the radio program's item server
    // Claims Alt+Enter for the whole display and calls back on it; false when
    // the desktop gives no such grab. Unset: the X11 grab where there is one.
    std::function<bool(std::function<void()> onKey)> grabSystemHotKey;
};

// The program's other windows, created at start in this order after the
// main window and living for the whole run.
struct Log1Windows {
    TDXStuff* DXStuff = nullptr;      // DX check (never shown)
    TCTConvert* CTConvert = nullptr;  // country table and bearing (never shown)
    TPrintForm* PrintForm = nullptr;  // new log
    TADIFform* ADIFform = nullptr;    // ADIF export and import
    TRAC* RAC = nullptr;              // callbook CD
    TqrLogPrintForm* qrLogPrintForm = nullptr;  // log printing
};

// The engine and the settings keep Windows-1252 bytes; the window shows
// QStrings.
QString ansiText(const std::string& bytes);
std::string ansiBytes(const QString& text);
// Whatever is typed or pasted into the box becomes upper case.
void upperCase(Edit* box);
// A grid's font: 12 points magnified, else 8.
void MagnifyGrid(TDBGrid* grid, bool on);

inline constexpr const char* kConfigFile = "ConfigLog.cfg";
inline constexpr const char* kVersionPanel = " Version 1.04";
// Status panel 4 when the entity of a call is not in the country file.
inline constexpr const char* kNoRadio = "No radio linked: type the band";
inline constexpr const char* kNoZones = "Entity not in cty.dat: no zones or bearing";

class TForm1 : public QMainWindow {
public:
    explicit TForm1(Log1Services services, QWidget* parent = nullptr);
    ~TForm1() override;

    Log1Windows windows;

    // ---- the log ----
    dbf::TZedirizDataSet dbf1;
    LogTable logTable{dbf1};
    LogDataSource* DataSource1;

    // ---- frame ----
    PageControl* PageControl1;
    TabSheet *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5;  // LOG, Edit, Set, DX / WAS, INFO
    StatusBar* StatusBar1;
    Timer* Timer1;
    Label* Label1;           // UTC time "hh:nn"
    ComboBox* ComboBox5;     // SORT->
    CheckBox* sCheckBox1;    // Filtered ?
    ComboBox* ComboBox8;     // Band Filter->
    Button* BitBtn6;         // callbook lookup
    Button* BitBtn1;         // Close
    QAction *Print1, *NEWLog1, *LoadLog1, *EXIT1, *Configuration1, *AdjustLogBook1, *CreateConvertADIF1;
    QAction *HamCall1, *QORCall1, *RadioAmateurCallBook1, *Help1, *About1;

    // ---- LOG page ----
    QWidget* Panel2;         // the loaded log's name
    Label* Label19;
    ListBox* FileListBox1;   // load list
    TDBGrid* DBGrid1;
    CheckBox *CheckBox3, *CheckBox4;  // Edit?, Magnify?
    CheckBox* CheckBox2;     // live automatic DX switch (hidden)
    // contact entry
    Edit *LogEdit3, *Edit3, *LogEdit8, *LogEdit9, *LogEdit6, *Edit4, *LogEdit4, *LogEdit5, *logedit10;
    Edit* LogEdit7;          // band in metres
    Edit *Edit6, *Edit7, *Edit8, *Edit10, *Edit11;  // frequency, mode item, entity, CQ and ITU zone (hidden)
    Label *Label4, *Label5;  // frequency and mode displays
    Label* StaticText1;      // duplicate banner
    Label* RadioStateLabel;  // says that no radio is linked
    CheckBox* CheckBox10;    // Exact?
    Button *BitBtn2, *BitBtn3;  // Log It, Clear
    QString prefixValue;     // the entity prefix of the typed call

    // ---- Edit page ----
    TZedirizNavigator* ZedirizNavigator1;
    TDBGrid* DBGrid3;
    CheckBox* CheckBox6;     // Magnify?
    Edit* Edit19;            // find call
    Button *Button14, *Button13, *Button12;  // < Find Call, Pack, ReIndex

    // ---- Set page ----
    Label *Label11, *Label12, *Label13, *Label14, *Label16, *Label17, *Label32;
    Edit *Edit12, *Edit17, *Edit13, *Edit14, *Edit16;
    SpinEdit* SpinEdit1;
    CheckBox* CheckBox1;     // Auto DX Yes
    Button *BitBtn4, *Button3, *BitBtn5;  // Configure, reconfigure, Close
    QGroupBox* Panel4;       // Set Preferences
    Edit* Edit18;            // Power
    CheckBox *CheckBox7, *CheckBox8;  // Log SSB as PSK, Log all contacts as (disabled)

    // ---- DX / WAS page ----
    Button *Button5, *Button7;  // Check WAS, Check DX
    TDBGrid *DBGrid4, *DBGrid6;
    Label *Panel7, *Panel10;    // banner, Please WAIT
    CheckBox *CheckBox5, *CheckBox9;  // Magnify?, Statistics
    QGroupBox* GroupBox1;
    Label *Label46, *Label47, *Label48, *Label49;
    ListBox *ListBox4, *ListBox5, *ListBox6, *ListBox7;
    dbf::TZedirizDataSet StatesData, DXdata;
    LogDataSource *StatesSource, *DXSource;

    // ---- INFO page ----
    ListBox* ListBox3;
    Button* Button15;        // Stations Worked

    // ---- handlers ----
    void FormCreate();
    void FormClose();
    void Timer1Timer();
    void BitBtn4Click();
    void Button3Click();
    void BitBtn5Click();
    void Help1Click();
    void About1Click();
    void RadioAmateurCallBook1Click();
    void Print1Click();      // qrLogPrint.cpp

    void NEWLog1Click();
    void LoadLog1Click();
    void Button16Click();    // double-click in the load list
    void Button9Click();     // the default log at start
    void Button8Click();     // index build after a load
    void ComboBox5Change();
    void ComboBox8Change();
    void sCheckBox1Click();
    void Button14Click();
    void ZedirizNavigator1FindClick();
    void Button13Click();    // Pack
    void Button12Click();    // ReIndex
    void Button15Click();    // Stations Worked
    void ListBox3DblClick();
    void CheckBox3Click();
    void CheckBox4Click();
    void CheckBox6Click();

    void FormShow();
    void DdeClientItem1Change(const QString& text);
    void radioLinkChanged(bool connected);  // the link to the radio program came or went
    void showRadioLinked(bool linked);
    void Edit6Change();
    void DdeClientItem2Change(const QString& text);
    void Edit7Change();
    void LogEdit3Change();
    void Edit8Change();
    void Button11Click();    // prefix lookup
    void BitBtn2Click();     // Log It
    void WMHotKey(int id);
    void BitBtn3Click();     // Clear
    void BitBtn6Click();     // callbook lookup
    // The DX check's entity name reaches the main window.
    void entityFound(const QString& name);
    LinkClient* radioLink() const { return link_.get(); }
    bool systemHotKeyHeld() const { return systemHotKey_; }

    void Button5Click();     // Check WAS
    void Button7Click();     // Check DX
    void CheckBox5Click();
    void CheckBox9Click();
    void TabSheet4Hide();

    // ---- state other parts read ----
    const LogSettings& settings() const { return settings_; }
    double UtcOffsetDays() const { return utcOffsetHours_ / 24.0; }
    int utcOffsetHours() const { return utcOffsetHours_; }
    std::string CurrentLogBase() const { return logTable.CurrentLogBase(); }
    // The files the load list shows, read from the current folder.
    static QStringList loadListNames();
    // Reports an engine or file failure as the program's error box does.
    void reportError(const QString& message);
    Dialogs* dialogs() const { return svc_.dialogs; }
    // Creates a new log with the name typed in the new-log window; false
    // when the window should stay open (a refused name or a failure).
    bool createLog(const QString& typed);

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildFrame();
    void buildMenus();
    void bindSettings();
    void bindLogs();
    void bindGrids();
    void bindEntry();
    void bindTallies();
    void registerHotKey();
    bool logIt();
    void nameControls();

    void readSettings();
    void showSettings();
    void writeSettings();
    void refreshLoadList();
    void afterLoad(bool showEditGrid);
    // Asks the operator whether a log cut short is loaded all the same.
    LogTable::Confirm confirmShortLog();
    // Runs an operation on the log; an engine failure is reported and the
    // rest of the operation skipped. False on failure.
    bool guarded(const std::function<void()>& op);
    void setLogPanel(const QString& text) { StatusBar1->setPanelText(1, text); }
    void information(const QString& text);

    Log1Services svc_;
    LogSettings settings_;
    int utcOffsetHours_ = 0;
    bool closed_ = false;
    bool shown_ = false;
    bool inCallChange_ = false;
    bool systemHotKey_ = false;
    std::unique_ptr<LinkClient> link_;
    QShortcut* hotKeyShortcut_ = nullptr;
};

}  // namespace zent::log1
