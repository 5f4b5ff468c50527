#pragma once
// The main window of zentLog2 (unit PSKUnit1): the open logbook, the station
// settings, contact entry with Log It, the link to the radio program and the
// UTC clock. Later parts of the logbook add their handlers to this class.
#include "ConfigLog.h"
#include "LogGridModel.h"
#include "LogIt.h"
#include "LogbookStore.h"

#include "Controls.h"
#include "Timer.h"

#include <QDateTime>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QMenu;
class QTableView;

namespace zent {
class Dialogs;
class LinkClient;
class Voice;
} // namespace zent

namespace zent::log2 {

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
};

// Names of the link to the radio program.
inline constexpr const char* kRadioTopic = "zentDDESConv1";
inline constexpr const char* kFrequencyItem = "zentDDEItem1";
inline constexpr const char* kModeItem = "zentDDEItem2";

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
    Button *BitBtn2, *BitBtn3, *BitBtn7, *BitBtn8;
    CheckBox *CheckBox10, *CheckBox15, *CheckBox16, *CheckBox2, *CheckBox11;
    QGroupBox* GroupBox3;           // County / TenTen / IOTA
    ComboBox *ComboBox5, *ComboBox8; // sort order, band filter
    QTableView *DBGrid1, *DBGrid3;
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

    // ---- handlers ----
    void FormCreate();
    void FormShow();
    void Timer1Timer();
    void Button16Click(const QString& fileName); // select a logbook from the list
    void BitBtn4Click();                           // Configure
    void Exit1Click();
    void FullScreen1Click();
    void setStyleName(const QString& name);        // "Carbon", "Windows", "Auric"
    void FormResize();

    void DdeClientItem1Change(const QString& text);
    void Edit6Change();
    void DdeClientItem2Change(const QString& text);
    void Edit7Change();

    void LogEdit3Change();
    void BitBtn2Click(); // Log It
    void BitBtn7Click(); // Log It without the question
    void BitBtn3Click(); // Clear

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
    // Moves the grids to the last contact.
    void goLast();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildWidgets();
    void buildMenus();
    void buildKeys();
    void wireEntryFields();
    void readSettings();
    void showSettings();
    void writeSettings();
    void refreshFileLists();
    void openLogbook(const QString& fileName);
    void logContact(bool direct);
    void emptyEntryFields(bool direct);
    void refuse(const QString& why);
    void showPage(TabSheet* sheet, const char* spoken);
    void scaleBy(int num, int den);
    void information(const QString& text);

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
    ActiveField active_ = ActiveField::None;
};

// Logbook file names the list refuses (template and reference files).
bool isRefusedLogbookName(const QString& fileName);

} // namespace zent::log2
