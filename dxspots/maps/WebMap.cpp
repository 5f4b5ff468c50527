/*
 * Runs the map window: a station position or a callsign becomes script calls for a MapPage. The
 * page is not made in the constructor but when the window is shown, and its load callback switches
 * Pan Map on. Scripts pass through run(), which reports a bad position and drops the call while
 * the page is not ready. A DX check goes from the callsign to an entity name in Label2, through
 * the country tool to coordinates, and then to the map. The position edits are filled from
 * GMap.cfg at the start and written back on closing.
 */
#include "WebMap.h"

#include "Accessibility.h"
#include "AnsiText.h"
#include "CTConvert.h"
#include "Dialogs.h"
#include "FileNames.h"
#include "PrefixTree.h"
#include "WebMapScripts.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace zent {

TDXfunctionsMap::TDXfunctionsMap(Dialogs& dialogs, const QString& folder, PageFactory makePage, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), folder_(folder), makePage_(std::move(makePage)) {
    // Only stored here; ensurePage() calls it later. A factory given by the caller does not fill
    // noPageReason_, so a failure then shows the general message.
    if (!makePage_) makePage_ = [this](QWidget* p) { return makeWebEnginePage(p, &noPageReason_); };
    setObjectName(QStringLiteral("DXfunctionsMap"));
    setWindowTitle(baseCaption());
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* top = new QHBoxLayout(central);

    auto* left = new QVBoxLayout;
    top->addLayout(left, 1);
    Label4 = new Label(QStringLiteral("Label4"), QStringLiteral("You Must be connected to the Internet to use this tool."), central);
    Label5 = new Label(QStringLiteral("Label5"), QStringLiteral("WAIT until map screen loads"), central);
    left->addWidget(Label4);
    left->addWidget(Label5);
    pageHolder_ = new QVBoxLayout;
    left->addLayout(pageHolder_, 1);

    auto* side = new QVBoxLayout;
    top->addLayout(side);
    auto* grid = new QGridLayout;
    side->addLayout(grid);
    Edit1 = new Edit(QStringLiteral("Edit1"), central);
    Edit1->setToolTip(QStringLiteral("Decimal Latitude of your QTH"));
    Edit1->setText(QStringLiteral("38.8964"));
    Edit2 = new Edit(QStringLiteral("Edit2"), central);
    Edit2->setToolTip(QStringLiteral("Decimal Longitude of your QTH"));
    Edit2->setText(QStringLiteral("-77.0262"));
    grid->addWidget(labelFor(QStringLiteral("Latitude"), Edit1, central), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(labelFor(QStringLiteral("Longitude"), Edit2, central), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    Button3 = new Button(QStringLiteral("Button3"), QStringLiteral(" Map"), central);
    Button3->setToolTip(QStringLiteral("Show your station location"));
    side->addWidget(Button3);
    Edit3 = new Edit(QStringLiteral("Edit3"), central);
    Edit3->setToolTip(QStringLiteral("Type call sign here"));
    side->addWidget(Edit3);
    Button4 = new Button(QStringLiteral("Button4"), QStringLiteral("DX Check"), central);
    Button4->setToolTip(QStringLiteral("DXCC Country/Entitiy based on callsign."));
    side->addWidget(Button4);
    Label2 = new Label(QStringLiteral("Label2"), QStringLiteral("DX Prefix"), central);
    Label2->setTextFormat(Qt::PlainText);
    side->addWidget(Label2);
    Label6 = new Label(QStringLiteral("Label6"), QStringLiteral("Select by Country   Select by Prefix"), central);
    side->addWidget(Label6);
    Button5 = new Button(QStringLiteral("Button5"), QStringLiteral("Select Countries/ States"), central);
    Button5->setToolTip(QStringLiteral("Select by DXCC Countries/Entities and US States"));
    side->addWidget(Button5);
    Button21 = new Button(QStringLiteral("Button21"), QStringLiteral("World"), central);
    Button21->setToolTip(QStringLiteral("Mercator World Map"));
    side->addWidget(Button21);
    Button22 = new Button(QStringLiteral("Button22"), QStringLiteral("Center"), central);
    Button22->setToolTip(QStringLiteral("Mark your station location"));
    side->addWidget(Button22);
    SpinEdit2 = new SpinEdit(QStringLiteral("SpinEdit2"), central);
    SpinEdit2->setMinValue(0);
    SpinEdit2->setMaxValue(19);
    SpinEdit2->setValue(11);
    SpinEdit2->setToolTip(QStringLiteral("Zoom.  Low values equal more detail."));
    side->addWidget(labelFor(QStringLiteral("Zoom"), SpinEdit2, central));
    side->addWidget(SpinEdit2);
    Memo1 = new Memo(QStringLiteral("Memo1"), central);
    Memo1->setReadOnly(true);
    Memo1->setAccessibleName(QStringLiteral("Hints"));
    Memo1->setLines({
        QStringLiteral("A left click on the map shows the latitude, longitude and Maidenhead square of that place."),
        QStringLiteral("A double left click zooms in, a double right click zooms out; drag the map to pan it."),
        QStringLiteral("The map is drawn by this program from its own earth picture; no Internet connection is used."),
        QStringLiteral("This module is in development."),
    });
    Memo1->setMaximumWidth(260);
    side->addWidget(Memo1, 1);
    BitBtn1 = new Button(QStringLiteral("BitBtn1"), QStringLiteral("Close"), central);
    side->addWidget(BitBtn1);
    Button6 = new Button(QStringLiteral("Button6"), QStringLiteral("2. DX Map"), central);
    Button6->setToolTip(QStringLiteral("Click DX Check First"));
    Button6->hide();
    ListBox1 = new ListBox(QStringLiteral("ListBox1"), central);
    ListBox1->setItems(webmap::zoomList());
    ListBox1->hide();

    QMenu* exitMenu = menuBar()->addMenu(QStringLiteral("Exit"));
    Exit1 = exitMenu->addAction(QStringLiteral("Exit"));
    QMenu* prefs = menuBar()->addMenu(QStringLiteral("Preferences"));
    Preferences1 = prefs->addAction(QStringLiteral("Preferences"));
    QMenu* printMenu = menuBar()->addMenu(QStringLiteral("Print"));
    PrintMap1 = printMenu->addAction(QStringLiteral("Print Map"));
    PrintPreview1 = printMenu->addAction(QStringLiteral("Print Preview"));
    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("Help"));
    Help1 = helpMenu->addAction(QStringLiteral("Help"));
    QMenu* aboutMenu = menuBar()->addMenu(QStringLiteral("About"));
    About1 = aboutMenu->addAction(QStringLiteral("About"));
    PanMapAction = new QAction(QStringLiteral("Pan Map"), this);

    connect(Exit1, &QAction::triggered, this, [this] { close(); });
    connect(Preferences1, &QAction::triggered, this,
            [this] { dialogs_.information({}, QStringLiteral("Feature not available yet.")); });
    connect(PrintMap1, &QAction::triggered, this, [this] { PrintMapClick(); });
    connect(PrintPreview1, &QAction::triggered, this, [this] { PrintPreviewClick(); });
    connect(Help1, &QAction::triggered, this, [this] {
        dialogs_.information(QStringLiteral("Terrascope Help"),
                             QStringLiteral("DX Maps is in development. Map button moves display to the lat/long "
                                            "indicated. Coordinates save on closing the program. Other Help on screen. "
                                            "Current distance calculations are simple spherical geometry and accurate "
                                            "to about three percent. See main Help."));
    });
    connect(About1, &QAction::triggered, this, [this] {
        dialogs_.information(QStringLiteral("About Terrascope"),
                             QStringLiteral("Terrascope Version 1.0: the station's grid-square map.\n"
                                            "World map: imagery courtesy of NASA Visible Earth, from Debian's "
                                            "xplanet-images package."));
    });
    connect(PanMapAction, &QAction::triggered, this, [this] { Button3Click(); });

    // Goes through the action, not straight to Button3Click(), because a disabled QAction ignores
    // trigger().
    Button3->OnClick = [this] { PanMapAction->trigger(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    Button21->OnClick = [this] { Button21Click(); };
    Button22->OnClick = [this] { Button22Click(); };
    Button5->OnClick = [this] {
        if (!ct_) return;
        ct_->show();
        ct_->raise();
    };
    // Closes the country tool as well, which the Exit action does not do. close() then leads to
    // closeEvent(), which saves the position.
    BitBtn1->OnClick = [this] {
        if (ct_) ct_->close();
        close();
    };
    Edit3->OnChange = [this] {
        const QString upper = Edit3->text().toUpper();
        if (upper != Edit3->text()) {
            const int cursor = Edit3->cursorPosition();
            Edit3->setText(upper);
            Edit3->setCursorPosition(cursor);
        }
    };
    Edit3->OnKeyPress = [this](QChar& key) {
        if (key == QLatin1Char('\r')) {
            key = QChar();
            Button4Click();
        }
    };
    for (Edit* e : {Edit1, Edit2}) {
        e->OnKeyPress = [this, e](QChar& key) {
            // refuseKey() gives nothing for an accepted key, so a value here is the message to
            // show. The text as a whole is judged only when a script is built.
            if (auto refusal = webmap::refuseKey(key, e->cursorPosition(), QLocale().decimalPoint().at(0))) {
                key = QChar();
                dialogs_.information({}, *refusal);
            }
        };
    }
    readConfig();
    // page_ is still null here, so this switches Pan Map off until OnLoaded reports a page.
    updateActions();
    resize(900, 600);
}

// page_ is a member, so it is destroyed before the QWidget base deletes its children. The web
// engine page can therefore delete its own view and profile, which then leave the parent's list
// and are not deleted twice.
TDXfunctionsMap::~TDXfunctionsMap() = default;

// The first line is the latitude and the second the longitude, the order FormClose() writes. The
// text is taken as it is; whether it is a number shows only when a script is built.
void TDXfunctionsMap::readConfig() {
    const auto lines = readAnsiLines(resolveFileName(folder_, QStringLiteral("GMap.cfg")), 64 * 1024);
    if (!lines) {
        dialogs_.information({}, QStringLiteral("Your Maps configuration file is missing."));
        MapHomeLatitude.clear();
        MapHomeLongitude.clear();
    } else {
        // value() gives an empty string for a line that does not exist, so a file with one line
        // leaves the longitude empty instead of failing.
        MapHomeLatitude = lines->value(0).trimmed();
        MapHomeLongitude = lines->value(1).trimmed();
    }
    Edit1->setText(MapHomeLatitude);
    Edit2->setText(MapHomeLongitude);
}

// Saves the edits as they stand, even text that is no number. A failure is reported but does not
// stop the closing, since nothing is returned to closeEvent().
void TDXfunctionsMap::FormClose() {
    QString error;
    if (!writeAnsiLines(resolveFileName(folder_, QStringLiteral("GMap.cfg")), {Edit1->text(), Edit2->text()}, &error))
        dialogs_.error({}, QStringLiteral("Could not save Maps configuration."));
}

void TDXfunctionsMap::closeEvent(QCloseEvent* e) {
    FormClose();
    QMainWindow::closeEvent(e);
}

void TDXfunctionsMap::showEvent(QShowEvent* e) {
    ensurePage();
    QMainWindow::showEvent(e);
    // Each opening of a window with no map says why, not only its labels.
    if (!page_) dialogs_.post(DialogKind::Information, {}, Label4->caption());
}

void TDXfunctionsMap::noMap(const QString& why) {
    // In the place of the Internet advice: the page is local, and this is the reason.
    Label4->setCaption(why);
    Label5->setCaption(QString());
}

// Makes the page once and starts loading it; later calls return at once. Afterwards page_ may
// still be null, or set but not ready, because loading ends later in OnLoaded. Callers must test
// both, as run() does.
void TDXfunctionsMap::ensurePage() {
    if (page_) return;
    page_ = makePage_(centralWidget());
    if (!page_) {
        noMap(noPageReason_.isEmpty() ? QStringLiteral("The map view cannot run on this computer.")
                                      : QStringLiteral("The map view cannot run on this computer: %1").arg(noPageReason_));
        return;
    }
    // Set before load() below, so that no result can arrive without a receiver.
    page_->OnLoaded = [this](bool ok) {
        if (ok) {
            Label4->setCaption(QString());
            Label5->setCaption(QString());
        } else {
            noMap(QStringLiteral("The map page could not be loaded."));
            dialogs_.post(DialogKind::Information, {}, Label4->caption());
        }
        updateActions();
    };
    // Cleans the caption here too, so that a page from another factory, which may hand over raw
    // text, is held to the same limits.
    page_->OnCaption = [this](const QString& asked) { setWindowTitle(webmap::pageCaption(asked)); };
    if (QWidget* v = page_->view()) pageHolder_->addWidget(v);
    page_->load();
}

void TDXfunctionsMap::updateActions() {
    PanMapAction->setEnabled(page_ && page_->ready());
    Button3->setEnabled(PanMapAction->isEnabled());
}

// False covers two cases: a missing script, which is reported, and a page that is null or still
// loading, which is silent. True means only that the script was handed over, not that the page
// carried it out.
bool TDXfunctionsMap::run(const std::optional<QString>& script) {
    if (!script) {
        dialogs_.information({}, QStringLiteral("The position is not a number in decimal degrees."));
        return false;
    }
    ensurePage();
    if (!page_ || !page_->ready()) return false;
    page_->runScript(*script);
    return true;
}

// The callsign gives an entity name, which goes into Label2 and into the country tool; the tool
// looks the name up, and Button6Click() reads the coordinates from it. The order matters, as
// Button6Click() takes both the position and the name from these widgets.
void TDXfunctionsMap::Button4Click() {
    if (Edit3->text().isEmpty()) {
        dialogs_.information({}, QStringLiteral("You need to type a call sign into the field above."));
        return;
    }
    const std::u16string call = Edit3->text().trimmed().toStdU16String();
    const QString entity = QString::fromStdU16String(qordx::TDXfunctionsMap::DDXCheck(call));
    Label2->setCaption(entity);
    if (ct_) {
        ct_->Edit2->setText(entity);
        // A country the tool does not list moves nothing: the map would
        // otherwise go to the previously chosen row under the new name.
        if (!ct_->Button9Click()) return;
        ct_->Button5Click();
    }
    Button6Click();
    setWindowTitle(Label2->caption());
}

// Pans to the country tool's coordinates, then centres with a zoom chosen by name. Canada is at
// list position 1 and gets 13, Germany at 20 gets 11. Without a country tool both texts are empty,
// so panTo() gives nothing and run() reports the position.
void TDXfunctionsMap::Button6Click() {
    const QString lat = ct_ ? ct_->Edit33->text().trimmed() : QString();
    const QString lon = ct_ ? ct_->Edit44->text().trimmed() : QString();
    // Stops after a failed pan; otherwise the second call would show the same message again.
    if (!run(webmap::panTo(lat, lon))) return;
    int position = -1;
    const int zoom = webmap::zoomForEntity(Label2->caption(), &position);
    if (position >= 0) ListBox1->setItemIndex(position);
    run(webmap::centerAndZoom(lat, lon, zoom));
}

// Marks the station and then centres on it with the zoom from SpinEdit2. The captions change
// before the scripts run, so they name the station even when the position is refused.
void TDXfunctionsMap::Button3Click() {
    setWindowTitle(QStringLiteral("Station QTH"));
    Label2->setCaption(QStringLiteral("DX Prefix"));
    if (ct_) ct_->Label7->setCaption(QStringLiteral("Prefix"));
    if (!run(webmap::createMapMarker(Edit1->text(), Edit2->text(), QStringLiteral("test")))) return;
    run(webmap::centerAndZoom(Edit1->text(), Edit2->text(), SpinEdit2->value()));
}

// Keeps the station as the centre and only fixes the zoom at 16, whatever SpinEdit2 says; a
// position that is not a number is therefore refused here as well.
void TDXfunctionsMap::Button21Click() {
    setWindowTitle(QStringLiteral("Mercator World Map"));
    Label2->setCaption(QStringLiteral("DX Prefix"));
    if (ct_) ct_->Label7->setCaption(QStringLiteral("Prefix"));
    run(webmap::centerAndZoom(Edit1->text(), Edit2->text(), 16));
}

void TDXfunctionsMap::Button22Click() { run(webmap::addOverlay(Edit1->text(), Edit2->text())); }

// Draws the snapshot as large as the paper allows without distortion. A shot of 900 x 600 on an
// area of 1800 x 2400 becomes 1800 x 1200, at the top left corner. Without a page or a picture it
// returns before a painter is opened on the printer, so no print job starts.
void TDXfunctionsMap::print(QPrinter* printer) {
    if (!page_) return;
    const QImage shot = page_->snapshot();
    if (shot.isNull()) return;
    QPainter p(printer);
    const QRect area = p.viewport();
    const QSize fitted = shot.size().scaled(area.size(), Qt::KeepAspectRatio);
    p.setViewport(area.x(), area.y(), fitted.width(), fitted.height());
    // Makes one logical unit one pixel of the shot, so drawing at 0, 0 without a size fills
    // exactly the fitted viewport.
    p.setWindow(shot.rect());
    p.drawImage(0, 0, shot);
}

void TDXfunctionsMap::PrintMapClick() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) print(&printer);
}

void TDXfunctionsMap::PrintPreviewClick() {
    QPrinter printer;
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { print(p); });
    preview.exec();
}

// Changes only the edits: the map stays where it is until a button sends a script, and the file is
// written on closing.
void TDXfunctionsMap::setHomePosition(const QString& latitude, const QString& longitude) {
    Edit1->setText(latitude);
    Edit2->setText(longitude);
}

}  // namespace zent
