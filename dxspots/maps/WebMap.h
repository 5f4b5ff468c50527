// The web map: a local page drawing the earth with its Maidenhead squares,
// driven by script calls; the station position, a callsign's DXCC entity
// (with the country and map tool) and printing.
#pragma once

#include "Controls.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QPrinter;
class QVBoxLayout;

namespace zent {

class Dialogs;
class TCTConvert;

// What the window needs of the page that shows the map. The real one runs in
// the web engine; tests record the calls.
class MapPage {
public:
    virtual ~MapPage() = default;
    // The widget that shows the page (nullptr when there is none).
    virtual QWidget* view() = 0;
    virtual void load() = 0;
    // True once the page has finished loading.
    virtual bool ready() const = 0;
    virtual void runScript(const QString& script) = 0;
    // The page as it is shown now, for printing.
    virtual QImage snapshot() = 0;

    // Set by the window.
    std::function<void(bool ok)> OnLoaded;
    std::function<void(const QString&)> OnCaption;   // the page's caption request
};

class TDXfunctionsMap : public QMainWindow {
public:
    using PageFactory = std::function<std::unique_ptr<MapPage>(QWidget* parent)>;
    // `folder` is the station folder (GMap.cfg). The page is made with
    // `makePage` when the window is first shown (the web engine's page when empty).
    TDXfunctionsMap(Dialogs& dialogs, const QString& folder, PageFactory makePage = {}, QWidget* parent = nullptr);
    ~TDXfunctionsMap() override;

    void setCountryTool(TCTConvert* tool) { ct_ = tool; }

    Label* Label4;     // "You Must be connected ..." until the page has loaded
    Label* Label5;     // "WAIT until map screen loads"
    Edit* Edit1;       // station latitude
    Edit* Edit2;       // station longitude, east positive
    Button* Button3;   // " Map" (Pan Map)
    Edit* Edit3;       // callsign
    Button* Button4;   // "DX Check"
    Label* Label2;     // entity of the last DX check
    Button* Button5;   // "Select Countries/ States"
    Button* Button21;  // "World"
    Button* Button22;  // "Center"
    SpinEdit* SpinEdit2;   // zoom 0..19
    Button* BitBtn1;   // "Close"
    Memo* Memo1;       // hints
    Label* Label6;
    Button* Button6;   // hidden "2. DX Map"
    ListBox* ListBox1; // hidden zoom list
    QAction* PanMapAction;
    QAction* Exit1;
    QAction* Preferences1;
    QAction* PrintMap1;
    QAction* PrintPreview1;
    QAction* Help1;
    QAction* About1;

    QString MapHomeLatitude;
    QString MapHomeLongitude;

    static QString baseCaption() { return QStringLiteral("QQ0QOR / Terrascope Version 1.0"); }

    MapPage* page() const { return page_.get(); }
    // Runs a script built from positions; a position that is not a number
    // sends nothing and is reported (false).
    bool run(const std::optional<QString>& script);

    void Button4Click();    // DX Check
    void Button6Click();    // 2. DX Map
    void Button3Click();    // Pan Map
    void Button21Click();   // World
    void Button22Click();   // Center
    void PrintMapClick();
    void PrintPreviewClick();
    void FormClose();
    void setHomePosition(const QString& latitude, const QString& longitude);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void readConfig();
    void ensurePage();
    void noMap(const QString& why);
    void updateActions();
    void print(QPrinter* printer);

    Dialogs& dialogs_;
    QString folder_;
    PageFactory makePage_;
    std::unique_ptr<MapPage> page_;
    QString noPageReason_;   // why the web engine gave no page
    QVBoxLayout* pageHolder_ = nullptr;
    TCTConvert* ct_ = nullptr;
    bool warnedBadPosition_ = false;
};

// The page in the web engine: the local map page, nothing else; only a
// caption setter is offered to it. Nothing when the engine cannot run here
// (as root without its sandbox switched off explicitly), with the reason.
std::unique_ptr<MapPage> makeWebEnginePage(QWidget* parent, QString* whyNot = nullptr);

}  // namespace zent
