// The DX cluster window's ready-made lines: the show commands of the toolbar
// and the listing tabs, the fixed filters, the command lists, posting a spot,
// the operator's personal data, the host list editor and the help menus.
#include "qorTelnet.h"

#include "AnsiText.h"
#include "Dialogs.h"
#include "FileNames.h"
#include "MainWindowLink.h"
#include "qorTelnetCommands.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QUrl>
#include <QVBoxLayout>

namespace zent {

namespace {
// Blue-green-red $CCCCFF splits into blue CC, green CC, red FF, which QColor takes in the opposite
// order as FF, CC, CC, a pale red. The two colours also act as state: setFieldColour writes them
// into an edit's palette and fieldFilled reads them back, so they must stay different from each
// other.
const QColor kEmptyField(0xFF, 0xCC, 0xCC);   // design colour $CCCCFF (blue-green-red order)
const QColor kFilledField(0xFF, 0xFF, 0xFF);

// These addresses are paired with their Help menu items in bindCommands and decoded with
// fromLatin1 when an item is chosen, so they must stay within Latin-1.
const char* kSpiderManual = "https://www.dxcluster.org/main/usermanual_en.html";
const char* kNodeList = "https://www.dxcluster.info/telnet/index.php";
const char* kArCommands = "https://www.ab5k.net/ArcDocsVer6/UserCommands.htm";
const char* kArHome = "https://www.ab5k.net/";

// The cast is unchecked, so a sheet passed here must already carry a QVBoxLayout; another layout
// type or none would give a pointer that can't be used.
QVBoxLayout* sheetLayout(TabSheet* sheet) { return static_cast<QVBoxLayout*>(sheet->layout()); }
}  // namespace

// Builds the controls, then the menus, and binds the handlers last, so setting initial texts and
// indexes along the way doesn't run them. PageControl1, the sheets and the controls that are used
// here without being created must exist beforehand. Call it once per form: a second call would add
// another set of buttons and menus.
void TDXNMainForm::bindCommands() {
    // The opener is held in a replaceable function object, and the menu handlers test it before
    // use, so it may be swapped or emptied later. This assignment overwrites whatever was set
    // before bindCommands ran.
    OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    auto* central = centralWidget();
    auto* top = static_cast<QVBoxLayout*>(central->layout());

    // Toolbar, between the command row and the pages.
    auto* tools = new QHBoxLayout;
    // The row goes in at the index PageControl1 has now, which pushes the pages down by one. If
    // PageControl1 were not in this layout, indexOf would give -1 and Qt would append the row at
    // the bottom.
    top->insertLayout(top->indexOf(PageControl1), tools);
    Button13 = new Button(QStringLiteral("Button13"), QStringLiteral("s/dx"), central);
    Button13->setAccessibleName(QStringLiteral("Show DX"));
    Button17 = new Button(QStringLiteral("Button17"), QStringLiteral("s/wwv"), central);
    Button17->setToolTip(QStringLiteral("Show WWV propagation forcast."));
    Button17->setAccessibleName(QStringLiteral("Show WWV forecast"));
    Button20 = new Button(QStringLiteral("Button20"), QStringLiteral("s/wcy"), central);
    Button20->setAccessibleName(QStringLiteral("Show WCY forecast"));
    Button24 = new Button(QStringLiteral("Button24"), QStringLiteral("s/filters"), central);
    Button24->setToolTip(QStringLiteral("Show ALL the filters in use."));
    Button24->setAccessibleName(QStringLiteral("Show filters"));
    for (Button* b : {Button13, Button17, Button20, Button24}) {
        tools->addWidget(b);
        b->setEnabled(false);   // until "Enter Web Cluster"
    }
    tools->addStretch(1);

    // Propagation: the forecast buttons under the listing.
    auto* prop = new QHBoxLayout;
    sheetLayout(Sheets[9])->addLayout(prop);
    Button19 = new Button(QStringLiteral("Button19"), QStringLiteral("s/muf ->"), Sheets[9]);
    Button19->setToolTip(QStringLiteral("Show Currrent MUF Prediction"));
    Button19->setAccessibleName(QStringLiteral("Show MUF for prefix"));
    Edit12 = new Edit(QStringLiteral("Edit12"), Sheets[9]);
    Edit12->setToolTip(QStringLiteral("DX Prefix"));
    Edit12->setAccessibleName(QStringLiteral("DX Prefix"));
    // A starting prefix makes the button usable at once: with W left in place, Button19Click sends
    // "show/muf W".
    Edit12->setText(QStringLiteral("W"));
    Edit12->setMaximumWidth(80);
    Button21 = new Button(QStringLiteral("Button21"), QStringLiteral("s/wwv"), Sheets[9]);
    Button21->setToolTip(QStringLiteral("Show WWV Propagation Forecast"));
    Button21->setAccessibleName(QStringLiteral("Show WWV Propagation Forecast"));
    Button22 = new Button(QStringLiteral("Button22"), QStringLiteral("s/wcy"), Sheets[9]);
    Button22->setAccessibleName(QStringLiteral("Show WCY Propagation Forecast"));
    // The element type is spelled out because the list mixes Button and Edit pointers, from which
    // the compiler could not deduce a common type.
    for (QWidget* w : std::initializer_list<QWidget*>{Button19, Edit12, Button21, Button22}) prop->addWidget(w);
    prop->addStretch(1);
    // This button already exists and is placed after the stretch, which pushes it to the
    // right-hand edge. Adding it to the row also makes the sheet its parent, so the sheet then
    // owns it.
    prop->addWidget(Button23);

    // Latest Spots: the show-DX buttons and the count.
    auto* dx = new QHBoxLayout;
    sheetLayout(Sheets[10])->addLayout(dx);
    Button25 = new Button(QStringLiteral("Button25"), QStringLiteral("s/ VHF DX"), Sheets[10]);
    Button26 = new Button(QStringLiteral("Button26"), QStringLiteral("s/ ALL DX"), Sheets[10]);
    Button28 = new Button(QStringLiteral("Button28"), QStringLiteral("s/ UHF DX"), Sheets[10]);
    Button29 = new Button(QStringLiteral("Button29"), QStringLiteral("s/HF DX"), Sheets[10]);
    Button25->setAccessibleName(QStringLiteral("Show VHF DX"));
    Button26->setAccessibleName(QStringLiteral("Show all DX"));
    Button28->setAccessibleName(QStringLiteral("Show UHF DX"));
    Button29->setAccessibleName(QStringLiteral("Show HF DX"));
    ComboBox10 = new ComboBox(QStringLiteral("ComboBox10"), Sheets[10]);
    ComboBox10->setToolTip(QStringLiteral("# of spots to show."));
    ComboBox10->setAccessibleName(QStringLiteral("Number of spots to show"));
    ComboBox10->setItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("50"), QStringLiteral("100"),
                          QStringLiteral("500")});
    // Index 1 selects "20", so the show-DX buttons have a count to send before the user has chosen
    // one.
    ComboBox10->setItemIndex(1);
    for (QWidget* w : std::initializer_list<QWidget*>{Button25, Button26, Button28, Button29, ComboBox10, CheckBox7})
        dx->addWidget(w);
    dx->addStretch(1);
    dx->addWidget(Button27);

    // Spot / Your Info.
    auto* info = new QGridLayout;
    sheetLayout(Sheets[7])->addLayout(info);
    // Adds one captioned input to the grid, with the label in the given column and the edit in the
    // next: Edit6 at row 0, column 3 puts its label in column 3 and its edit in column 4. A null
    // hint leaves the tool tip unset. The lambda captures locals by reference, so it must not
    // outlive this function.
    auto field = [&](const char* name, const char* caption, const char* hint, int row, int col) {
        auto* label = new Label(QStringLiteral("Label_%1").arg(QLatin1String(name)), QLatin1String(caption), Sheets[7]);
        auto* e = new Edit(QLatin1String(name), Sheets[7]);
        if (hint) e->setToolTip(QLatin1String(hint));
        e->setAccessibleName(QLatin1String(caption));
        label->setBuddy(e);
        info->addWidget(label, row, col);
        info->addWidget(e, row, col + 1);
        return e;
    };
    auto* dxde = new Label(QStringLiteral("Label29"), QStringLiteral("DX de"), Sheets[7]);
    info->addWidget(dxde, 0, 0);
    // Label30 shares row 0 with the "DX de" label, so the first posting field starts at row 1.
    info->addWidget(Label30, 0, 1);
    Edit3 = field("Edit3", "Frequency (MHz)", "Freq of DX in MHz", 1, 0);
    Edit4 = field("Edit4", "DX Call", "Call of DX Station", 2, 0);
    Edit5 = field("Edit5", "Remarks", "Brief comment", 3, 0);
    // The same limit is checked again in the key handler of Edit5, which explains the refusal to
    // the user. That message spells the number out as text, so a change to kMaxRemarks needs the
    // message changed too.
    Edit5->setMaxLength(kMaxRemarks);
    Button10 = new Button(QStringLiteral("Button10"), QStringLiteral("Send a Spot"), Sheets[7]);
    Button10->setToolTip(QStringLiteral("Send a spot using DXNet"));
    Button10->setEnabled(false);
    Button15 = new Button(QStringLiteral("Button15"), QStringLiteral("Get Freq"), Sheets[7]);
    Button15->setToolTip(QStringLiteral("Retrieve present TS2000 frequency"));
    Button40 = new Button(QStringLiteral("Button40"), QStringLiteral("G"), Sheets[7]);
    Button40->setToolTip(QStringLiteral("Send grid info in Remarks"));
    Button40->setAccessibleName(QStringLiteral("Send grid info in Remarks"));
    info->addWidget(Button15, 1, 2);
    info->addWidget(Button40, 3, 2);
    info->addWidget(Button10, 4, 1);
    auto* example1 = new Label(QStringLiteral("Label2"), QStringLiteral("Example: 14.025   JA1XYZ   599 up 2"), Sheets[7]);
    example1->setEnabled(false);
    info->addWidget(example1, 5, 1);

    Edit6 = field("Edit6", "Your Name", nullptr, 0, 3);
    Edit7 = field("Edit7", "Your QTH", nullptr, 1, 3);
    Edit8 = field("Edit8", "Your Location", "Your Maidenhead Grid Locator", 2, 3);
    Edit9 = field("Edit9", "Your Home Node", "..if you use a packet DX Cluster", 3, 3);
    Button14 = new Button(QStringLiteral("Button14"), QStringLiteral("Send All Info"), Sheets[7]);
    Button14->setToolTip(QStringLiteral("Send basic information about you to the DXSpider server"));
    Button14->setEnabled(false);
    info->addWidget(Button14, 4, 4);
    auto* example2 = new Label(QStringLiteral("Label5"), QStringLiteral("Example: Hiram   Newington, CT   FN31pr"), Sheets[7]);
    example2->setEnabled(false);
    info->addWidget(example2, 5, 4);
    auto* favor = new Label(QStringLiteral("Label3"),
                            QStringLiteral("Provide at least your location to the DXCluster server as a favor to other "
                                           "users. Provide data to each server you use."),
                            Sheets[7]);
    favor->setToolTip(QStringLiteral("Letting the server know your grid attaches your grid info to all spots."));
    favor->setWordWrap(true);
    // The note spans all five columns: two for the posting fields, one for the small buttons and
    // two for the personal data.
    info->addWidget(favor, 6, 0, 1, 5);
    sheetLayout(Sheets[7])->addStretch(1);

    // Utilities: the host list editor.
    auto* util = sheetLayout(Sheets[11]);
    Label45 = new Label(QStringLiteral("Label45"), QStringLiteral("DXSpider Host List"), Sheets[11]);
    util->addWidget(Label45);
    auto* utilRow = new QHBoxLayout;
    // The stretch factor of 1 gives this row the spare height, so the list editor grows with the
    // window while the notes below keep their size.
    util->addLayout(utilRow, 1);
    Memo4 = new Memo(QStringLiteral("Memo4"), Sheets[11]);
    Memo4->setAccessibleName(QStringLiteral("Host List"));
    utilRow->addWidget(Memo4, 1);
    auto* utilButtons = new QVBoxLayout;
    utilRow->addLayout(utilButtons);
    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), Sheets[11]);
    RadioGroup1->setCaption(QStringLiteral("DX Cluster Server"));
    RadioGroup1->setToolTip(QStringLiteral("Select the Host List you want to modify"));
    RadioGroup1->setItems({QStringLiteral("DXSpider"), QStringLiteral("AR-Cluster")});
    // Index 0 agrees with the DXSpider captions given to Label45 and Button39. The click handler
    // that keeps them in step is not bound yet, so these starting values have to match by hand.
    RadioGroup1->setItemIndex(0);
    Button37 = new Button(QStringLiteral("Button37"), QStringLiteral("Load"), Sheets[11]);
    Button37->setToolTip(QStringLiteral("Load a DXSpider or AR-Cluster Server List"));
    Button38 = new Button(QStringLiteral("Button38"), QStringLiteral("Save Edited List"), Sheets[11]);
    Button38->setToolTip(QStringLiteral("Save the Host List"));
    Button39 = new Button(QStringLiteral("Button39"), QStringLiteral("Replace DXSpider List"), Sheets[11]);
    Button39->setToolTip(QStringLiteral("Replace the existing list with the one you just modified"));
    Button51 = new Button(QStringLiteral("Button51"), QStringLiteral("Close"), Sheets[11]);
    Button51->setAccessibleName(QStringLiteral("Close the host list editor"));
    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup1, Button37, Button39, Button38, Button51})
        utilButtons->addWidget(w);
    utilButtons->addStretch(1);
    int note = 0;
    for (const char* text :
         {"Panel allows user to modify the  Host List. Edit on the listing.  Do not leave blank lines.",
          "1) Load the existing list.     2) Edit the list                    3) Replace Server List    4) Save the "
          "Edited List",
          "This Panel in Development"}) {
        // The counter is read before it is raised, so the three notes are numbered 0 + 6, 1 + 6
        // and 2 + 6 and become Label46, Label47 and Label48.
        auto* l = new Label(QStringLiteral("Label4%1").arg(note++ + 6), QLatin1String(text), Sheets[11]);
        l->setWordWrap(true);
        util->addWidget(l);
    }

    // Menus.
    QMenu* utilities = menuBar()->addMenu(QStringLiteral("Utilities"));
    ModifyHostList1 = utilities->addAction(QStringLiteral("Modify DXCluster Host List"));
    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    QuickStart1 = help->addAction(QStringLiteral("Quick Start"));
    GeneralHelp1 = help->addAction(QStringLiteral("General Help"));
    CommandSummary1 = help->addAction(QStringLiteral("Command Summary"));
    // Qt flips the check mark before it emits triggered, so CommandSummary1Click can read the new
    // state directly.
    CommandSummary1->setCheckable(true);
    SpiderCommands1 = help->addAction(QStringLiteral("DXSpider Commands"));
    SpiderServers1 = help->addAction(QStringLiteral("DXSpider Servers"));
    ArCommands1 = help->addAction(QStringLiteral("AR-Cluster Commands"));
    ArGeneral1 = help->addAction(QStringLiteral("AR-Cluster General"));
    QMenu* about = menuBar()->addMenu(QStringLiteral("About"));
    AboutSpotweave1 = about->addAction(QStringLiteral("About Spotweave"));
    AboutSpider1 = about->addAction(QStringLiteral("About DXSpider"));
    AboutAr1 = about->addAction(QStringLiteral("About AR-Cluster"));

    // The fixed filters.
    QStringList filters;
    // The list box rows follow the order of kFixedFilters. ListBox3DblClick hands over a row
    // number, not the text, so sorting or inserting rows here would break the link between a row
    // and its command.
    for (const FilterRow& r : kFixedFilters) filters << QString::fromLatin1(r.item);
    ListBox3->setItems(filters);
    ListBox3->setAccessibleName(QStringLiteral("Fixed Filters"));
    ComboBox9->setToolTip(QStringLiteral("Dbl-click to hide."));
    ComboBox4->setToolTip(QStringLiteral(
        "Available commands...you need to dragn'drop or type them into the Type directives here box and  Send or "
        "double-click the item"));
    ComboBox12->setToolTip(QStringLiteral("Selected AR Commands"));
    // Each string literal decays to a const char pointer inside its pair, so the four pairs have
    // one type and can form a single list. Passing a QString in one of them would stop this from
    // compiling.
    for (auto [box, name] : {std::pair{ComboBox4, "DXSpider Commands"}, std::pair{ComboBox11, "AR-Cluster Commands"},
                             std::pair{ComboBox12, "ARC Commands"}, std::pair{ComboBox9, "Command Summary"}})
        box->setAccessibleName(QLatin1String(name));

    // Events.
    Button13->OnClick = [this] { Button13Click(); };
    Button17->OnClick = [this] { Button17Click(); };
    Button20->OnClick = [this] { Button20Click(); };
    Button24->OnClick = [this] { Button24Click(); };
    Button19->OnClick = [this] { Button19Click(); };
    Button21->OnClick = [this] { Button21Click(); };
    Button22->OnClick = [this] { Button22Click(); };
    // The suffix begins with a space because showDx joins it straight onto the count: with 20
    // chosen, the line becomes "show/dx 20 on vhf".
    Button25->OnClick = [this] { showDx(QStringLiteral(" on vhf")); };
    Button26->OnClick = [this] { showDx({}); };
    Button28->OnClick = [this] { showDx(QStringLiteral(" on uhf")); };
    Button29->OnClick = [this] { showDx(QStringLiteral(" on hf")); };
    ListBox3->OnDblClick = [this] { ListBox3DblClick(); };
    // A single click just copies the command into the message box, where it can still be edited;
    // the double-click below is what sends it.
    ComboBox4->OnClick = [this] {
        SCheckBox4->setChecked(true);
        edtMESSAGE->setText(ComboBox4->text());
    };
    ComboBox4->OnDblClick = [this] { ComboBox4DblClick(); };
    ComboBox11->OnClick = [this] { SCheckBox4->setChecked(true); };
    ComboBox11->OnDblClick = [this] { ComboBox11DblClick(); };
    ComboBox12->OnClick = [this] { ComboBox12Click(); };
    // Hiding the box here bypasses the menu, so the check mark is cleared by hand. setChecked does
    // not emit triggered, so CommandSummary1Click is not run a second time.
    ComboBox9->OnDblClick = [this] {
        ComboBox9->hide();
        CommandSummary1->setChecked(false);
    };
    connect(CommandSummary1, &QAction::triggered, this, [this] { CommandSummary1Click(); });
    Edit3->OnChange = [this] { setFieldColour(Edit3); };
    Edit4->OnChange = [this] { setFieldColour(Edit4); };
    Edit3->OnKeyPress = [this](QChar& key) {
        if (key == QChar(8) || (key >= QLatin1Char('a') && key <= QLatin1Char('z'))) {
            key = QChar();
            s_.dialogs.showMessage(QStringLiteral("Characters are not allowed"));
        }
    };
    // The key is passed by reference, and a refused one is replaced with a null character.
    // Printable keys are refused at the limit unless text is selected, since typing then replaces
    // the selection and need not lengthen the field.
    Edit5->OnKeyPress = [this](QChar& key) {
        // Editing keys stay free, so a full field can still be shortened.
        if (key.isPrint() && Edit5->text().size() >= kMaxRemarks && !Edit5->hasSelectedText()) {
            key = QChar();
            s_.dialogs.showMessage(QStringLiteral("Only 30 characters allowed"));
        }
    };
    Button10->OnClick = [this] { Button10Click(); };
    Button15->OnClick = [this] { Button15Click(); };
    Button40->OnClick = [this] { Button40Click(); };
    Button14->OnClick = [this] { Button14Click(); };
    // The editor's tab is made visible before it is activated; Button51Click hides it again when
    // the user closes the editor.
    connect(ModifyHostList1, &QAction::triggered, this, [this] {
        PageControl1->setTabVisible(Sheets[11], true);
        PageControl1->setActivePageIndex(11);
    });
    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    Button37->OnClick = [this] { Button37Click(); };
    Button38->OnClick = [this] { Button38Click(); };
    Button39->OnClick = [this] { Button39Click(); };
    Button51->OnClick = [this] { Button51Click(); };

    connect(QuickStart1, &QAction::triggered, this, [this] {
        s_.dialogs.showMessage(QStringLiteral(
            "PC MUST be connected to the Internet!\n\n"
            "1a) Select DXSpider or AR-Cluster Server Preference.\n"
            "1b) Select DXSpider or AC-Cluster Host with dropdown control or \n"
            "1b) Accept default host and go directly to #2. \n"
            "2) Use Enter Web Cluster button \n"
            "3) Wait for connection \n"
            "4) Be patient. Spots should occur soon after you complete step 2.\n"
            "5) If you switch between DXSpider/AR, you MUST select a new Host."));
    });
    connect(GeneralHelp1, &QAction::triggered, this, [this] {
        // The suite's one help file, the one ZENT2's Help opens.
        const QString path = resolveFileName(folder_, QStringLiteral("ZENTII_1.htm"));
        // isFile rejects a folder of that name as well as a missing file, so the message appears
        // in both cases and nothing is opened.
        if (!QFileInfo(path).isFile()) {
            s_.dialogs.showMessage(QStringLiteral("Could not find the help file ZENTII_1.htm in %1").arg(folder_));
            return;
        }
        if (OpenUrl) OpenUrl(QUrl::fromLocalFile(path));
    });
    for (auto [item, url] : {std::pair{SpiderCommands1, kSpiderManual}, std::pair{SpiderServers1, kNodeList},
                             std::pair{ArCommands1, kArCommands}, std::pair{ArGeneral1, kArHome}}) {
        // The address is copied into a new capture because C++17 lambdas cannot capture a
        // structured binding by name. The copied pointer refers to a string literal and stays
        // valid after the loop.
        connect(item, &QAction::triggered, this, [this, u = url] {
            // The question comes first, so a refusal ends the evaluation before the opener is
            // looked at.
            if (askOnline() && OpenUrl) OpenUrl(QUrl(QString::fromLatin1(u)));
        });
    }
    // The entries are captured by value in the handlers because the list they come from is gone
    // after the loop. Their text pointers may be kept since they point to string literals; text
    // built at run time would need a QString member instead.
    struct About { QAction* item; const char* title; const char* text; };
    for (const About& a :
         {About{AboutSpotweave1, "About Spotweave",
                 "Spotweave connects the station to a DX cluster node over the Internet. It shows the spots, alerts "
                 "and forecasts the node sends, posts your spots and tunes the radio to a spot with a double-click."},
          About{AboutSpider1, "About DXSpider",
                "DXSpider is DX cluster node software. Its nodes take commands such as sh/dx, show/wwv and "
                "set/filter and pass spots between operators."},
          About{AboutAr1, "About AR-Cluster",
                "AR-Cluster is DX cluster node software reached on port 23. Its commands and filters differ from "
                "DXSpider's."}}) {
        connect(a.item, &QAction::triggered, this, [this, a] {
            s_.dialogs.information(QLatin1String(a.title), QLatin1String(a.text));
        });
    }
}

// ---- show commands -------------------------------------------------------

void TDXNMainForm::Button13Click() {
    // Leaving early keeps the page and the message box as they are, so text typed while offline is
    // not lost.
    if (!connected()) return;
    writeLine(QStringLiteral("sh/dx"));
    edtMESSAGE->setText({});
    if (arMode()) {
        // In AR mode the page shown is sheet 13, whose tab is made visible before it is activated;
        // otherwise the listing on page 10 is used.
        PageControl1->setTabVisible(Sheets[13], true);
        PageControl1->setActivePageIndex(13);
    } else {
        PageControl1->setActivePageIndex(10);
    }
}

void TDXNMainForm::Button17Click() {
    // The two request flags are set as opposites, so at most one kind of forecast is marked as
    // wanted. They are set ahead of the connection test, so the choice is recorded even when no
    // line goes out.
    WwvRequested = true;
    WcyRequested = false;
    if (!connected()) return;
    if (arMode()) {
        PageControl1->setTabVisible(Sheets[13], true);
        PageControl1->setActivePageIndex(13);
        writeLine(QStringLiteral("show/wwv"));
        edtMESSAGE->setText({});
        // The AR branch ends here, which leaves the column header in Panel7 alone; that header
        // belongs to page 9, used below.
        return;
    }
    PageControl1->setActivePageIndex(9);
    writeLine(QStringLiteral("show/wwv"));
    edtMESSAGE->setText({});
    Panel7->setCaption(QStringLiteral("   Date     Hour   SF      A        K        Forecast"));
}

void TDXNMainForm::Button20Click() {
    // The refusal comes before the connection test, so in AR mode the user sees the reason even
    // when offline, and the request flags keep their earlier values.
    if (arMode()) {
        s_.dialogs.showMessage(QStringLiteral("Feature not available in AR-Cluster"));
        return;
    }
    if (!connected()) return;
    WcyRequested = true;
    WwvRequested = false;
    writeLine(QStringLiteral("show/wcy"));
    edtMESSAGE->setText({});
    PageControl1->setActivePageIndex(9);
    Panel7->setCaption(QStringLiteral("   Date     Hour   SF            Forecast"));
}

void TDXNMainForm::Button24Click() {
    if (!connected()) return;
    writeLine(QStringLiteral("show/filter"));
    edtMESSAGE->setText({});
}

void TDXNMainForm::Button19Click() {
    if (!connected()) return;
    // The old listing is dropped once the connection is known to be there, so pressing the button
    // offline keeps the last forecast on screen.
    Memo1->clear();
    writeLine(QStringLiteral("show/muf ") + Edit12->text());
    edtMESSAGE->setText({});
    Panel7->setCaption(QStringLiteral(
        "                                                                  M.U.F. and Propagation Forecasts"));
}

void TDXNMainForm::Button21Click() {
    propagationForecast(false, QStringLiteral("Feature not available with AR-Cluster module."),
                        QStringLiteral("   Date                   Hour          SF     A     K                      "
                                       "Forecast"));
}

void TDXNMainForm::Button22Click() {
    propagationForecast(true, QStringLiteral("Feature not available with AR-Cluster"),
                        QStringLiteral("   Date                 Hour       SF        A       K    Exp.K        R   SA  "
                                       "     GMF            Aurora                                  Logger"));
}

// Shared by the two forecast buttons of the Propagation page; wcy picks the command and the flags,
// and the caller supplies the refusal text and column header. Flags and listing change before the
// mode and connection tests, so they change even when nothing is sent. Panel7 gets the new header
// after the line has been written.
void TDXNMainForm::propagationForecast(bool wcy, const QString& arRefusal, const QString& header) {
    // The view is emptied first, so the reply's echo is its first line.
    WwvRequested = !wcy;
    WcyRequested = wcy;
    Memo1->clear();
    if (arMode()) {
        s_.dialogs.showMessage(arRefusal);
        return;
    }
    if (!connected()) return;
    writeLine(wcy ? QStringLiteral("show/wcy") : QStringLiteral("show/wwv"));
    edtMESSAGE->setText({});
    Panel7->setCaption(header);
}

// Asks for the number of spots chosen in ComboBox10. An empty suffix takes the short form, so 50
// gives "sh/dx 50", while " on hf" gives "show/dx 50 on hf". The suffix must bring its own leading
// space. The old listing is cleared before the command goes out, so the reply is not erased.
void TDXNMainForm::showDx(const QString& suffix) {
    if (!connected()) return;
    Memo2->clear();
    const QString n = ComboBox10->text();
    writeLine(suffix.isEmpty() ? QStringLiteral("sh/dx ") + n : QStringLiteral("show/dx ") + n + suffix);
    edtMESSAGE->setText({});
    PageControl1->setActivePageIndex(10);
}

// ---- filters and command lists -------------------------------------------

void TDXNMainForm::ListBox3DblClick() {
    // The same row can stand for a different command in each mode, so the mode is read at the
    // moment of the double-click and passed along with the row.
    writeLine(QString::fromStdString(fixedFilterCommand(ListBox3->itemIndex(), arMode())));
}

void TDXNMainForm::ComboBox4DblClick() {
    // The command travels through the message box, so whatever the user had typed there is
    // replaced and then cleared.
    edtMESSAGE->setText(ComboBox4->text());
    writeLine(edtMESSAGE->text());
    edtMESSAGE->setText({});
}

// Unlike a double-click in ComboBox4, this does not send: the command waits in the message box,
// where it can be completed first.
void TDXNMainForm::ComboBox11DblClick() { edtMESSAGE->setText(ComboBox11->text()); }

void TDXNMainForm::ComboBox12Click() {
    // The choice goes by position and not by text, so the items of ComboBox12 must keep this
    // order. An index outside 0 to 2, such as -1 for no selection, sends nothing.
    switch (ComboBox12->itemIndex()) {
    case 0: writeLine(QStringLiteral("set/nofilter")); break;
    case 1:
        PageControl1->setTabVisible(Sheets[13], true);
        PageControl1->setActivePageIndex(13);
        writeLine(QStringLiteral("show/filter"));
        break;
    case 2: writeLine(QStringLiteral("set/filter K,VE/pass")); break;
    default: break;
    }
}

void TDXNMainForm::CommandSummary1Click() {
    ComboBox9->setVisible(CommandSummary1->isChecked());
}

// ---- posting and personal data -------------------------------------------

void TDXNMainForm::setFieldColour(Edit* edit) {
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, edit->text().isEmpty() ? kEmptyField : kFilledField);
    edit->setPalette(p);
}

// Judges by the background colour, not by the text, so the answer follows the last setFieldColour
// call. The match is exact: a style or palette change that gives the edit another base colour
// would make it count as not filled.
bool TDXNMainForm::fieldFilled(const Edit* edit) const {
    return edit->palette().color(QPalette::Base) == kFilledField;
}

void TDXNMainForm::Button10Click() {
    // Nothing can be posted without a node; the typed spot stays for later.
    if (!connected()) return;
    if (!fieldFilled(Edit3) || !fieldFilled(Edit4))
        s_.dialogs.showMessage(QStringLiteral("You did not fill in critical informaton."));
    // Anything but an explicit Yes returns before the line is written and before the fields are
    // cleared, so the spot can be corrected and sent again.
    if (s_.dialogs.ask(DialogKind::Confirmation, QStringLiteral("Post SPOT?"),
                       QStringLiteral("Do you want to post this spot?"),
                       {DialogButton::Yes, DialogButton::No}) != DialogButton::Yes)
        return;
    // The fields are joined as typed, with single spaces between them: 14.025, JA1XYZ and "599 up
    // 2" give "DX 14.025 JA1XYZ 599 up 2".
    writeLine(QStringLiteral("DX ") + Edit3->text() + QLatin1Char(' ') + Edit4->text() + QLatin1Char(' ') +
              Edit5->text());
    for (Edit* e : {edtMESSAGE, Edit3, Edit4, Edit5}) e->setText({});
}

void TDXNMainForm::Button15Click() {
    // The radio's frequency comes from the main window as caption text, and postingFrequencyText
    // turns it into the text for the field. Whatever was typed there is replaced.
    Edit3->setText(QString::fromStdString(postingFrequencyText(s_.main.operatingFrequencyCaption().toStdString())));
}

// Replaces the remarks instead of adding to them, and leaves a gap between the angle brackets to
// fill in. With a home grid of FN31pr the text is 6 + 8 = 14 characters long, which counts towards
// the limit on remarks.
void TDXNMainForm::Button40Click() { Edit5->setText(s_.main.homeGrid() + QStringLiteral("<  >    ")); }

// Tests the mode, the connection, the required fields and the user's consent in that order, and
// sends nothing unless all four pass. Name, QTH and location are required; the home node in Edit9
// is not checked.
void TDXNMainForm::Button14Click() {
    if (arMode()) {
        s_.dialogs.showMessage(QStringLiteral("AR-Cluster not supported yet"));
        return;
    }
    if (!connected()) return;
    if (Edit6->text().isEmpty() || Edit7->text().isEmpty() || Edit8->text().isEmpty()) {
        s_.dialogs.showMessage(QStringLiteral("Enter information in all the fields please. (Home Node not required)"));
        return;
    }
    if (s_.dialogs.ask(DialogKind::Confirmation, QStringLiteral("Personal Data"),
                       QStringLiteral("Do you want to send this personal data?"),
                       {DialogButton::Yes, DialogButton::No}) != DialogButton::Yes)
        return;
    // Each prefix ends in a space so the field's text can be joined directly: Hiram gives
    // "set/name Hiram". One line is written per item, in the order listed.
    for (auto [command, edit] : {std::pair{"set/name ", Edit6}, std::pair{"set/qth ", Edit7},
                                 std::pair{"set/qra ", Edit8}, std::pair{"set/home ", Edit9}}) {
        writeLine(QLatin1String(command) + edit->text());
        edtMESSAGE->setText({});
    }
}

// ---- host list editor ----------------------------------------------------

QString TDXNMainForm::hostListFile() const {
    return resolveFileName(folder_, RadioGroup1->itemIndex() == 1 ? QStringLiteral("AR-ClusterDX.txt")
                                                                  : QStringLiteral("SpiderDX.txt"));
}

// Changes the captions alone; the text in Memo4 stays until Load is pressed.
void TDXNMainForm::RadioGroup1Click() {
    const bool ar = RadioGroup1->itemIndex() == 1;
    Label45->setCaption(ar ? QStringLiteral("AR-Cluster Host List") : QStringLiteral("DXSpider Host List"));
    Button39->setCaption(ar ? QStringLiteral("Replace AR-Cluster List") : QStringLiteral("Replace DXSpider List"));
}

void TDXNMainForm::Button37Click() {
    auto lines = readAnsiLines(hostListFile(), 1024 * 1024);
    // A failed read leaves the editor's text untouched. The message names the file without its
    // folder.
    if (!lines) {
        s_.dialogs.showMessage(QStringLiteral("Cannot read ") + QFileInfo(hostListFile()).fileName() +
                               QLatin1Char('.'));
        return;
    }
    // The loaded list replaces the whole text, including edits that were not saved.
    Memo4->setLines(*lines);
}

void TDXNMainForm::Button38Click() {
    // An empty editor is never written, so pressing Save before Load cannot wipe the list on disk.
    if (Memo4->text().isEmpty()) return;
    QString error;
    if (!writeAnsiLines(hostListFile(), Memo4->lines(), &error)) s_.dialogs.error({}, error);
}

// Puts the edited list into the host dropdown of the chosen cluster type without touching the
// file; Button38Click does the saving, so the two steps are independent.
void TDXNMainForm::Button39Click() {
    if (Memo4->text().isEmpty()) return;
    const bool ar = RadioGroup1->itemIndex() == 1;
    ComboBox* box = ar ? ComboBox7 : ComboBox6;
    QStringList items;
    // Lines are trimmed and blank ones skipped, so stray spaces or an empty last line do not
    // become hosts in the dropdown. The save path writes the lines without this filtering.
    for (const QString& l : Memo4->lines())
        if (!l.trimmed().isEmpty()) items << l.trimmed();
    box->setItems(items);
    box->setPlaceholderText(ar ? QStringLiteral("AR-Cluster Hosts") : QStringLiteral("DXSpider Hosts"));
}

// Undoes what the Modify DXCluster Host List item did and returns to page 5. Memo4 is not cleared,
// so its text is still there when the editor is opened again.
void TDXNMainForm::Button51Click() {
    PageControl1->setTabVisible(Sheets[11], false);
    PageControl1->setActivePageIndex(5);
}

// Asks the user instead of probing the network, and returns true for an explicit Yes. Any other
// answer shows the warning, hides the whole window and returns false, which keeps the caller from
// opening the page.
bool TDXNMainForm::askOnline() {
    if (s_.dialogs.ask(DialogKind::Confirmation, QStringLiteral("Connected?"),
                       QStringLiteral("Are you connected to the Internet NOW?"),
                       {DialogButton::Yes, DialogButton::No}) == DialogButton::Yes)
        return true;
    s_.dialogs.showMessage(
        QStringLiteral("You MUST be connected to the Internet to use this feature.  Otherwise your PC may crash!"));
    hide();
    return false;
}

}  // namespace zent
