// The DX dashboard of the "About Panel" tab and the menu items that open the
// cluster window, its band chart and the web map. Everything here shows,
// hides and minimizes windows and runs the cluster window's own handlers;
// the work itself is theirs.
#include "QORpktMain.h"

#include "QORpktMainUiHelpers.h"
#include "Station.h"
#include "Windows.h"
#include "shells/Shells.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTcpSocket>

namespace radio {

namespace {


// Back to the arrow, however many waits were stacked.
void defaultCursor() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// The window is really shown and then minimized, so isVisible() is true for it although the
// operator sees nothing; PSK1Click therefore tests isMinimized() as well. Clearing WindowActive
// keeps it from asking for the focus, and other state bits such as maximized survive.
void showMinimizedCluster(TDXNMainForm& dx) {
    dx.show();
    dx.setWindowState((dx.windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
}

} // namespace

// Adds one row to sheet 10 and the cluster entries to the menus. Sheet 10 needs a layout and
// MoreFeatures1 a menu before this runs. The cluster windows need not exist yet, since each
// handler reads its pointer from windows_ when clicked.
void TPktForm1::bindDxPanel() {
    zent::TabSheet* about = tabSheet(10);
    auto button = [](const char* name, const char* caption, const char* hint, QWidget* parent) {
        auto* b = new zent::Button(QString::fromLatin1(name), QString::fromLatin1(caption), parent);
        b->setToolTip(QString::fromLatin1(hint));
        return b;
    };
    auto* row = new QWidget(about);
    row->setObjectName(QStringLiteral("DxPanelRow"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    Button242 = button("Button242", "Dashboard", "Shortcuts to the Spotweave", row);
    Button242->OnClick = [this] { Button242Click(); };
    Panel26 = new QFrame(row);
    Panel26->setObjectName(QStringLiteral("Panel26"));
    Panel26->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QGridLayout(Panel26);
    Button247 = button("Button247", "DXCluster", "Start DXCluster (requires Internet)", Panel26);
    Button248 = button("Button248", "Exit DXCluster", "Auto Update Map", Panel26);
    Button244 = button("Button244", "Spots", "Toggle Spots Display", Panel26);
    Button245 = button("Button245", "Update", "Update Map", Panel26);
    Button246 = button("Button246", "Auto is OFF", "Auto Update Small World Map every 5 minutes", Panel26);
    Button249 = button("Button249", "Map", "Show large map display and update it", Panel26);
    Button243 = button("Button243", "Clear", "Clear World Map", Panel26);
    Label136 = new zent::Label(QStringLiteral("Label136"),
                               QStringLiteral("Update button must be pressed to refresh the maps.  Spots are updated "
                                              "as they arrive."),
                               Panel26);
    Label136->setWordWrap(true);
    Button8 = button("Button8", "Spotweave Spots", "Show the Spotweave Spots tool (requires Internet)", row);
    Button221 = button("Button221", "Toggle Spotweave State", "Toggle Full Spotweave Screen", row);
    Label98 = new zent::Label(QStringLiteral("Label98"), row);
    Label98->setAccessibleName(QStringLiteral("DX cluster status"));
    Label98->setFocusPolicy(Qt::TabFocus); // a status the keyboard can reach and read

    Button247->OnClick = [this] { Button247Click(); };
    Button248->OnClick = [this] { Button248Click(); };
    Button244->OnClick = [this] { Button244Click(); };
    Button245->OnClick = [this] { Button245Click(); };
    Button246->OnClick = [this] { Button246Click(); };
    Button249->OnClick = [this] { Button249Click(); };
    Button8->OnClick = [this] { Button8Click(); };
    Button221->OnClick = [this] { Button221Click(); };
    // "Clear" comes and goes with the others and does nothing: disabled, so
    // nobody presses it in vain.
    Button243->setEnabled(false);

    int i = 0;
    // The order of this list is the column order. After the loop i is 7, the number of buttons,
    // and it serves below as the column span that stretches Label136 under all of them.
    for (QWidget* w : std::initializer_list<QWidget*>{Button247, Button248, Button244, Button245, Button246, Button249,
                                                      Button243})
        panel->addWidget(w, 0, i++);
    panel->addWidget(Label136, 1, 0, 1, i);
    rowLayout->addWidget(Button242);
    rowLayout->addWidget(Panel26, 1);
    rowLayout->addWidget(Button8);
    rowLayout->addWidget(Button221);
    rowLayout->addWidget(Label98);
    about->layout()->addWidget(row);
    // Sets the starting state, in which Button247 is the only cluster button showing inside
    // Panel26.
    showConnectionButtons(false);
    Button8->hide();

    auto item = [this](QMenu* menu, const char* name, const char* caption, const char* hint, std::function<void()> h) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(QString::fromLatin1(hint));
        // The handler is moved into the connection, so it lives as long as the connection does.
        // Passing this as the context ends the connection when the form is destroyed.
        QObject::connect(a, &QAction::triggered, this, [h = std::move(h)] { h(); });
        return a;
    };
    QMenu* more = MoreFeatures1->menu();
    SpiderWeb1 = item(more, "SpiderWeb1", "Spider&Web (Spotweave) and AR-Cluster", "Spotweave DXCluster",
                      [this] { SpiderWeb1Click(); });
    DXGoogleMaps1 = item(more, "DXGoogleMaps1", "DX Google Maps", "", [this] { DXGoogleMaps1Click(); });
    PSK1 = menuBar()->addAction(QStringLiteral("Spotweave"));
    PSK1->setObjectName(QStringLiteral("PSK1"));
    PSK1->setToolTip(QStringLiteral("DXCluster Tool"));
    QObject::connect(PSK1, &QAction::triggered, this, [this] { PSK1Click(); });
    DXSpots1 = menuBar()->addAction(QStringLiteral("DXSpots"));
    DXSpots1->setObjectName(QStringLiteral("DXSpots1"));
    DXSpots1->setToolTip(QStringLiteral("DXCluster Spot Tool"));
    QObject::connect(DXSpots1, &QAction::triggered, this, [this] { DXSpots1Click(); });
}

// Swaps Button247 for the controls of a running cluster, or back. The result doubles as a state
// flag: SpiderWeb1Click reads a Button248 that is not hidden as an active cluster, so changing
// which buttons are listed here can alter that check.
void TPktForm1::showConnectionButtons(bool connected) {
    for (QWidget* w : std::initializer_list<QWidget*>{Button244, Button243, Button248, Button245, Button246, Button249,
                                                      Label136, Button8, Button221})
        w->setVisible(connected);
    Button247->setVisible(!connected);
}

// Button8 sits beside Panel26 in the row and not inside it, so it has to be switched separately to
// come and go with the panel.
void TPktForm1::Button242Click() {
    const bool show = Panel26->isHidden();
    Panel26->setVisible(show);
    Button8->setVisible(show);
}

// The buttons are swapped before the login is tried and do not depend on its outcome, so "Exit
// DXCluster" is available at once even if the connection fails. The window is up, minimized,
// before its login handler runs.
void TPktForm1::Button247Click() {
    TDXNMainForm* dx = windows_.DXNMainForm;
    if (!dx) return;
    showConnectionButtons(true);
    showMinimizedCluster(*dx);
    station_.clock.pause(20);
    // "Enter Web Cluster" connects when no connection is up and logs in; a
    // bare connection made first would skip the login.
    dx->BitBtn1Click();
}

// Shuts down from the inside out: the cluster window's own handler first, then the socket if it is
// still connected, then the windows. An exception in any step skips the remaining ones and goes no
// further than this method. If it comes before the buttons are swapped, "Exit DXCluster" stays and
// can be pressed again.
void TPktForm1::Button248Click() {
    TDXNMainForm* dx = windows_.DXNMainForm;
    if (!dx) return;
    try {
        dx->Button5Click();
        station_.clock.pause(20);
        if (dx->connected()) dx->IdTCPClient1->disconnectFromHost();
        dx->Exit2Click();
        if (dx->isVisible()) dx->setWindowState(Qt::WindowNoState);
        dx->hide();
        showConnectionButtons(false);
        // Button247 lies in this panel, so the panel is opened in case the dashboard was folded
        // away; otherwise there would be no button in view to connect again.
        Panel26->show();
        if (windows_.DisplayWindow) windows_.DisplayWindow->hide();
        // Set on the hidden window, this is the state it takes at its next show(), so it does not
        // come back minimized.
        dx->setWindowState(Qt::WindowNoState);
    } catch (...) {
        defaultCursor();
    }
}

void TPktForm1::Button244Click() {
    TDXNMainForm* dx = windows_.DXNMainForm;
    TDisplayWindow* spots = windows_.DisplayWindow;
    if (!dx || !spots) return;
    // The check comes before the toggle, so with an empty list the message appears whether the
    // spots window is open or not.
    if (dx->ListBox2->count() == 0) {
        station_.dialogs.showMessage(QStringLiteral("Wait for the DXCluster to populate the spots then try again."));
        return;
    }
    if (spots->isHidden()) {
        dx->CheckBox8->setChecked(true);
        // The rows are copied before the window opens, so it starts with the current list and not
        // with those of its last showing.
        spots->copySpots(dx->ListBox2->items());
        spots->show();
    } else {
        spots->hide();
    }
}

// Runs the cluster window's update handlers in sequence and then copies its list. The copy is made
// even while the spots window is hidden.
void TPktForm1::Button245Click() {
    TDXNMainForm* dx = windows_.DXNMainForm;
    if (!dx) return;
    dx->Button7Click();
    dx->Button41aClick();
    dx->Button57Click();
    if (windows_.DisplayWindow) windows_.DisplayWindow->copySpots(dx->ListBox2->items());
    station_.clock.processMessages();
}

// Each press runs a full round of updates at once, also the press that turns the timer off, and
// then flips the timer.
void TPktForm1::Button246Click() {
    TDXNMainForm* dx = windows_.DXNMainForm;
    if (!dx) return;
    dx->Button7Click();
    dx->Button41Click();
    dx->Button42Click();
    dx->Button44Click();
    dx->Button57Click();
    // Five minutes (and a minute's sixteenth); "Exit DXCluster" leaves it running.
    dx->Timer2->setInterval(TDXNMainForm::kAutoUpdateMs);
    // The old state is kept because both the switch and the caption need it. A stopped timer gives
    // false, so the timer is enabled and the caption becomes "Auto is ON ".
    const bool wasRunning = dx->Timer2->enabled();
    dx->Timer2->setEnabled(!wasRunning);
    Button246->setCaption(wasRunning ? QStringLiteral("Auto is OFF") : QStringLiteral("Auto is ON "));
}

void TPktForm1::Button249Click() {
    if (TDXNMainForm* dx = windows_.DXNMainForm) dx->Button53Click();
}

// Window states are bit flags, so minimized is tested with a mask in case it is combined with
// another, such as maximized. Only a plain window is minimized; a maximized one first returns to
// normal and needs a second press.
void TPktForm1::Button221Click() {
    TDXNMainForm* dx = windows_.DXNMainForm;
    if (!dx) return;
    if (dx->windowState() & Qt::WindowMinimized) dx->setWindowState(Qt::WindowNoState);
    else if (dx->windowState() == Qt::WindowNoState) dx->setWindowState(Qt::WindowMinimized);
    else dx->setWindowState(Qt::WindowNoState);
}

// The cluster window is put up minimized first, so the chart opened last is the one the operator
// sees. Waiting cursors left over from before are cleared ahead of it.
void TPktForm1::Button8Click() {
    TDXNMainForm* dx = windows_.DXNMainForm;
    if (!dx) return;
    showMinimizedCluster(*dx);
    station_.clock.pause(20);
    defaultCursor();
    ShowTool(windows_.FreqChartFm);
}

void TPktForm1::SpiderWeb1Click() {
    TDXNMainForm* dx = windows_.DXNMainForm;
    // The visibility of the exit button stands for an active cluster. isHidden() reports what
    // showConnectionButtons last set, even when another tab is in front, where isVisible() would
    // be false.
    if (!Button248->isHidden()) {
        station_.dialogs.showMessage(QStringLiteral(
            "DXCluster is active.  Turn off the active cluster with the 'Exit DXCluster' button and try again. You "
            "may need to change the DXCluster Host setting."));
    } else if (InternetConnected()) {
        if (dx) {
            ShowTool(dx);
            station_.clock.pause(100);
            dx->BitBtn1Click();
        }
    } else {
        station_.dialogs.showMessage(QString::fromLatin1(kNoInternetText));
    }
    // Reached from every branch, so the arrow returns after a refusal as well as after a login.
    defaultCursor();
}

// Does nothing while the start panel is showing or before the cluster window exists.
void TPktForm1::PSK1Click() {
    TDXNMainForm* dx = windows_.DXNMainForm;
    if (startPanelShowing() || !dx) return;
    // Minimized, it is running but out of sight: the item brings it back.
    if (dx->isVisible() && !dx->isMinimized()) station_.dialogs.showMessage(QStringLiteral("Spotweave is already running"));
    else ShowTool(dx);
}

// Logs in with the cluster window minimized and then brings up the chart, so the operator gets the
// chart alone. Like PSK1Click, it is held back while the start panel is showing.
void TPktForm1::DXSpots1Click() {
    TDXNMainForm* dx = windows_.DXNMainForm;
    if (startPanelShowing() || !dx) return;
    showMinimizedCluster(*dx);
    station_.clock.pause(20);
    dx->BitBtn1Click();
    ShowTool(windows_.FreqChartFm);
}

// The connection is tested at each click, so the menu entry stays enabled and a missing connection
// is answered with a message.
void TPktForm1::DXGoogleMaps1Click() {
    if (InternetConnected()) ShowTool(windows_.DXfunctionsMap);
    else station_.dialogs.showMessage(QString::fromLatin1(kNoInternetText));
}

} // namespace radio
