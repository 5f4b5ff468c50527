#pragma once
// The main window of zentLog2 (unit PSKUnit1): the open logbook, the station
// settings, contact entry with Log It, the link to the radio program and the
// UTC clock. Later parts of the logbook add their handlers to this class.
#include "ConfigLog.h"
#include "LogGridModel.h"
#include "LogIt.h"
#include "LogbookStore.h"
#include "RadioItems.h"

#include "Controls.h"
#include "Timer.h"

#include <QDateTime>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QGroupBox;
class QMenu;
class QStandardItemModel;
class QTableView;

namespace zent {
class Dialogs;
class LinkClient;
class Voice;
} // namespace zent

namespace zent::callbook {
class TCallbookForm;
}

namespace zent::log2 {

class LogGrid;
class TFreqForm;
class TOrderItfm;
class TPrintForm;
class TPrintLogbook;
struct TallyResult;
class TADIFform;

// The eight outputs of the country look-up.
struct CountryInfo {
    QString name, cq, itu, continent, lat, lon, utcOffset, prefix;
};
// True when the callsign was found; `info` is untouched otherwise.
using CountryLookup = std::function<bool(const QString& call, CountryInfo& info)>;

// What the window needs from outside; the program gives the real ones, tests fakes.
struct Log2Services {
    QString programDir;              // the station's QORlog2 folder
    Dialogs* dialogs = nullptr;      // every message box
    Voice* voice = nullptr;          // may be null: nothing is spoken
    std::function<QDateTime()> localNow = [] { return QDateTime::currentDateTime(); };
    CountryLookup country;           // may be empty: no look-up
    QString radioService = QStringLiteral("ZENT2");
    // Whether the system reports an Internet connection; empty: ask the
    // system's network information (never a probe of an outside host).
    std::function<bool()> internetConnected;
};


// The window is split over source files by subject; the state is not:
//   PSKUnit1.cpp          construction, start, settings, close, menus, keys, contact entry
//   PSKUnit1_review.cpp   sort, filters, Find Call, Locate, the grids, the Edit and View pages
//   PSKUnit1_tally.cpp    the DX / WAS page
//   PSKUnit1_speech.cpp   halting and pausing speech, spoken help and the readers
// Each subject builds its components in its bind function, which the
// constructor runs once, after the LOG and Set pages exist.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(Log2Services services, QWidget* parent = nullptr);
    ~TForm1() override;

    // ---- components (names of the window's design) ----
    PageControl* PageControl1;
    TabSheet *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5;
    StatusBar* StatusBar1;
    Timer* Timer1;
    Label* Label1; // UTC clock

    // LOG page
    Edit *LogEdit3, *Edit3, *LogEdit9, *Edit4, *LogEdit4, *LogEdit5, *LogEdit8, *logedit10, *LogEdit6;
    Edit *Edit20, *Edit22, *Edit23; // County, TenTen, IOTA ("More")
    Edit *LogEdit7, *Edit6, *Edit7; // band field, frequency text, item 2 text (hidden)
    Edit *CQZoneEdit, *ITUZoneEdit; // filled by the country look-up (hidden)
    Label *Label4, *Label5;         // frequency and mode displays
    Label* StaticText1;             // " Duplicate Contact "
    Label* RadioStateLabel;         // says that no radio is linked
    Button *BitBtn2, *BitBtn3, *BitBtn7, *BitBtn8;
    CheckBox *CheckBox10, *CheckBox15, *CheckBox16, *CheckBox2, *CheckBox11;
    QGroupBox* GroupBox3;           // County / TenTen / IOTA
    ComboBox *ComboBox5, *ComboBox8; // sort order, band filter
    LogGrid *DBGrid1, *DBGrid3;
    ListBox* FileListBox1;

    // Set page
    Label *Label11, *Label12, *Label13, *Label14, *Label16, *Label17, *Label32, *Label65;
    Edit *Edit12, *Edit17, *Edit13, *Edit14, *Edit16, *Edit18;
    SpinEdit* SpinEdit1;
    CheckBox *CheckBox1, *CheckBox7, *CheckBox8, *CheckBox13;
    ListBox* FileListBox2;
    Button *Button3, *BitBtn4, *BitBtn5;
    QGroupBox* Panel4;

    // menu items the handlers check
    QAction *FullScreen1, *ClassicStyle1, *KenwoodStyle1, *IcomStyle1;
    QAction* Print1 = nullptr; // Print Current Logbook
    QAction *WhiteLog1 = nullptr, *RedLog1 = nullptr;

    // ---- reviewing: the grid options, the Edit and View pages
    CheckBox *CheckBox3, *CheckBox4, *CheckBox14, *CheckBox6; // Edit?, Magnify? (log grid), Toggle Ss, Magnify? (Edit page)
    QWidget* DBNavigator1;
    Button *NavFirst, *NavPrior, *NavNext, *NavLast, *NavInsert, *NavDelete, *NavEdit, *NavPost, *NavCancel;
    Label* Label10;
    Edit* Edit19;   // Find Call
    Button* Button14;
    Edit* DBEdit1;  // the View page's callsign (editable)
    Label *DBText1, *DBText2, *DBText3, *DBText4, *DBText5, *DBText6, *DBText7, *DBText8, *DBText9; // date ... name
    Button *Button26, *Button30, *Button29; // Last, < Previous, Next >
    Edit* Edit21;   // Locate
    Button *Button31, *Button33;            // < Locate, Read the log entry
    ListBox* ListBox9;                      // the announcement order

    // ---- the DX / WAS page
    Button *Button5, *Button7, *Button32;   // Check WAS, Check DX, Hide
    Label *Panel7, *Label66;
    QTableView *DBGrid4, *DBGrid6;
    QStandardItemModel *statesdata, *DXData;
    CheckBox *CheckBox9, *CheckBox5;        // Statistics, Magnify? (DXCC grid)
    QGroupBox* GroupBox1;
    ListBox *ListBox4, *ListBox5, *ListBox6, *ListBox7;
    Label *Label46, *Label47, *Label48, *Label49;

    // ---- speech
    Memo* Memo2; // the spoken help (never shown)

    // The tool windows, created at start after this one (null until then).
    TPrintForm* PrintForm = nullptr;
    TPrintLogbook* PrintLogbook = nullptr;
    TFreqForm* FreqForm = nullptr;
    TOrderItfm* OrderItfm = nullptr;
    QAction *CreateADIF1, *ConvertADIF1; // Maintenance: usable once the ADIF window is set

    // ---- the U.S. callbook
    QAction *CheckCallbook1 = nullptr, *PostCallbook1 = nullptr;
    Button* Button8 = nullptr; // the look-up mode ("C", "CF" or empty) and the look-up button
    callbook::TCallbookForm* CallbookForm() const { return callbook_.get(); }
    void CheckCallbook1Click();
    void PostCallbook1Click();
    void Button8Click();
    bool internetConnected() const;

    // ---- handlers ----
    void FormCreate();
    void FormShow();
    void Timer1Timer();
    void Button16Click(const QString& fileName); // select a logbook from the list
    void BitBtn4Click();                           // Configure
    void Exit1Click();
    void FullScreen1Click();
    void setStyleName(const QString& name);        // "Carbon", "Windows", "Auric"
    const QString& styleName() const { return styleName_; }
    void Print1Click();                            // PrintLog.cpp
    void FormResize();

    void DdeClientItem1Change(const QString& text);
    void radioLinkChanged(bool connected); // the link to the radio program came or went
    void Edit6Change();
    void DdeClientItem2Change(const QString& text);
    void Edit7Change();

    void LogEdit3Change();
    void BitBtn2Click(); // Log It
    void BitBtn7Click(); // Log It without the question
    void BitBtn3Click(); // Clear

    // reviewing
    void ComboBox5Change();  // sort
    void ComboBox8Change();  // band filter
    void Button14Click();    // Find Call
    void Button31Click();    // Locate
    void Button26Click();    // the most recent contact
    void Button30Click();    // the earlier contact
    void Button29Click();    // the later contact
    void FindaContact1Click();
    void CheckBox3Click();   // Edit?
    void CheckBox14Click();  // Toggle Ss
    void setSpreadsheetColours(bool red);
    void navigatorDelete();
    void navigatorInsert();

    // tallies
    void Button5Click(); // states
    void Button7Click(); // DXCC entities
    const TallyResult* lastTally() const { return lastTally_.get(); }

    // speech
    void HaltSpeechCue1Click();
    void PauseHelp1Click();
    void Help2Click();
    void ViewLog1Click();
    void EditLogbook1Click();
    void Button17Click();  // the View page is shown
    void Button15Click();  // reads the current contact
    void Button33Click();  // announces the current contact
    void Review1Click();
    void DXCountry1Click();
    void DBGrid1ColEnter();
    void DBGrid1KeyDown(int key);
    void CheckBox11Click(); // Speak

    // The contact at the grids' cursor (-1: none) and moving the cursor.
    int currentGridRow() const;
    void setCurrentGridRow(int row);
    std::optional<TQsoRecord> currentRecord() const;
    // Makes a logbook of logbooks/ the open one (false when it cannot be opened).
    bool useLogbook(const QString& fileName);
    void refreshFileLists();
    // The ADIF window (created after this one); both Maintenance items open it.
    void setAdifWindow(TADIFform* adif);
    void CreateADIF1Click();
    void ConvertADIF1Click();

    // ---- state other parts use ----
    LogbookStore& store() { return store_; }
    LogGridModel& model() { return *model_; }
    const ConfigLog& settings() const { return config_; }
    int utcOffsetHours() const { return offsetHours_; }
    QString currentLogName() const { return currentLog_; }
    QString logbooksDir() const;
    bool fullScreen() const { return fullScreen_; }
    QString prefixValue() const { return prefix_; }
    LinkClient* radioLink() const { return link_.get(); }

    // Marks of the entry field that last had the focus.
    enum class ActiveField { None, Callsign, Name, Qth, City, State, Remarks, Sent, Grid };
    ActiveField activeField() const { return active_; }

    // Speaks when "Speak" is checked.
    void say(const QString& text);
    void say(const QStringList& texts);
    // Speaks whatever the switch (the few texts that always speak).
    void sayAlways(const QString& text);
    void haltSpeech();
    bool speechOn() const;
    Dialogs* dialogs() const { return svc_.dialogs; }
    const QString& programDir() const { return svc_.programDir; }
    const QStringList& wordList() const { return wordList_; }
    // The announcement order, as the reader follows it and the View page shows it.
    const QStringList& announceList() const { return announceList_; }
    void setAnnounceList(const QStringList& lines);
    bool pauseFlag() const { return paused_; }
    // Moves the grids to the last contact.
    void goLast();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildWidgets();
    void bindReview();
    void bindTally();
    void bindSpeech();
    void bindCallbook();
    void loadSpokenTexts();  // word list, spoken help, announcement order
    void buildMenus();
    void buildKeys();
    void wireEntryFields();
    void readSettings();
    void showSettings();
    void writeSettings();
    void openLogbook(const QString& fileName);
    void logContact(bool direct);
    void emptyEntryFields(bool direct);
    void showCountryOf(const QString& call);
    void showRadioLinked(bool linked);
    void recheckDuplicate();
    void refuse(const QString& why);
    void showPage(TabSheet* sheet, const char* spoken);
    void scaleBy(int num, int den);
    void information(const QString& text);
    void showToolWindow(QWidget* w, bool toggle = false);
    void runTally(bool states);
    void showCurrentRowOnViewPage();
    void readEntryIfViewing();

    Log2Services svc_;
    ConfigLog config_;
    int offsetHours_ = 0;
    LogbookStore store_;
    LogGridModel* model_;
    std::unique_ptr<LinkClient> link_;
    bool shown_ = false;
    bool haveFrequency_ = false;
    bool fullScreen_ = false;
    bool closing_ = false;
    QString currentLog_, currentLogBase_, defaultLog_, prefix_;
    QStringList wordList_;
    QStringList announceList_;
    bool paused_ = false;
    LogGridModel::ContactId cursorContact_ = 0; // the contact at the cursor while the rows are rebuilt
    std::unique_ptr<TallyResult> lastTally_;
    ActiveField active_ = ActiveField::None;
    TADIFform* adif_ = nullptr;
    std::unique_ptr<callbook::TCallbookForm> callbook_;
    QString styleName_ = QStringLiteral("Carbon"); // the style every start sets first
    QWidget* stateLabel_ = nullptr;               // the State field's caption
};

inline constexpr const char* kNoRadio = "No radio linked: type the band and mode";

// Logbook file names the list refuses (template and reference files).
bool isRefusedLogbookName(const QString& fileName);

} // namespace zent::log2
