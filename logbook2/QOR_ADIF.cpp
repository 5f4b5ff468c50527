/*
 * Runs the window that converts a chosen logbook to ADIF text and builds a new logbook from ADIF
 * files. Export goes from file choice through a read-only store to text written beside the source
 * logbook. Import parses the chosen files into staging rows, which stay in the grid until the
 * operator builds a logbook from them and can then review it. The steps share member state: the
 * exported path, the name of the logbook to build, the staging model and two stores, each shown by
 * its own field model. Buttons for later steps stay hidden until the step before them has
 * succeeded, which keeps the order of calls.
 */
#include "QOR_ADIF.h"

#include "AdifExport.h"
#include "PSKUnit1.h"

#include "AtomicFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QProgressBar>
#include <QTableView>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

namespace zent::log2 {

// ---- LogbookFieldsModel -------------------------------------------------------

int LogbookFieldsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : store_.count(); }
// Both counts are 0 for a valid parent, because Qt asks that way whether a cell has children and
// this table is flat.
int LogbookFieldsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kFieldCount; }

// Values are read from the store at each call, so nothing is cached here. The date column becomes
// text, so 5 March 2024 shows as 03/05/2024 and a missing date as an empty string.
QVariant LogbookFieldsModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the store's present count because the store is opened or closed
    // before reload() resets the model, and a view could still ask for an old row.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= store_.count()) return {};
    const QVariant v = store_.value(index.row(), index.column());
    if (index.column() == fDATE) return v.isValid() ? v.toDate().toString(QStringLiteral("MM/dd/yyyy")) : QString();
    return v;
}

QVariant LogbookFieldsModel::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole || o != Qt::Horizontal || section < 0 || section >= kFieldCount) return {};
    // The fSPARE1 column is headed NAME here instead of by its entry in the field table; only the
    // heading differs, the data still comes from that field.
    return section == fSPARE1 ? QStringLiteral("NAME") : QString::fromLatin1(logbookFields()[section].name);
}

// ---- the window ---------------------------------------------------------------

namespace {

const QString kCaption = QStringLiteral("ZENT / ADIF Conversions");
const QString kWasCancelled = QStringLiteral("File : was cancelled");
// Files are read whole into memory, so this limit of 512 MiB is compared with the file size before
// readAll().
constexpr qint64 kMaxAdifBytes = 512LL * 1024 * 1024;

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Row height follows the font in use plus 6 pixels, so a larger system font does not clip the
// text. The parent owns the view.
QTableView* grid(const QString& name, const QString& accessible, QWidget* parent) {
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    v->setAccessibleName(accessible);
    v->verticalHeader()->setDefaultSectionSize(v->fontMetrics().height() + 6);
    return v;
}

} // namespace

// The two field models keep references to the member stores and get no signal from them, so
// whoever opens or closes a store must call reload() on its model.
TADIFform::TADIFform(QString programDir, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), programDir_(std::move(programDir)), dialogs_(dialogs) {
    setObjectName(QStringLiteral("ADIFform"));
    setWindowTitle(kCaption);
    staging_ = new StagingModel(stagingCaptions(), this);
    exportModel_ = new LogbookFieldsModel(adifDb_, this);
    reviewModel_ = new LogbookFieldsModel(reviewDb_, this);
    // The models must exist by now, since buildWidgets() hands them to the grids.
    buildWidgets();
    // FormCreate
    DBGrid1->hide();
    // Each direction shows its own logbook grid and hides the other, so both start hidden.
    DBGrid2->hide();
}

TADIFform::~TADIFform() = default;

// Creates every widget once and connects the handlers. Widgets that belong to a later step are
// hidden here, and the handlers reveal them as the work advances.
void TADIFform::buildWidgets() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* top = new QVBoxLayout(central);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new Button(QStringLiteral("BitBtn1"), QStringLiteral("ZENT to ADIF"), central);
    BitBtn1->setToolTip(QStringLiteral("ZENT logbook to ADIF conversion"));
    BitBtn3 = new Button(QStringLiteral("BitBtn3"), QStringLiteral("ADIF to ZENT"), central);
    Button1 = new Button(QStringLiteral("Button1"), QStringLiteral("ADIF to ZENT (another file)"), central);
    Button1->hide();
    Button3 = new Button(QStringLiteral("Button3"), QStringLiteral("Build the ZENT Logbook"), central);
    Button3->setToolTip(QStringLiteral("Build the new log book"));
    Button3->hide();
    Button14 = new Button(QStringLiteral("Button14"), QStringLiteral("Review New ZENT Logbook"), central);
    Button14->setToolTip(QStringLiteral("Review New Logbook in the spreadsheet at the bottom of the form."));
    Button14->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn1, BitBtn3, Button1, Button3, Button14}) buttons->addWidget(w);
    buttons->addStretch();
    top->addLayout(buttons);

    auto* checks = new QHBoxLayout;
    CheckBox1 = new CheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Save Log as adi  (unchecked)"), central);
    Label1 = new Label(QStringLiteral("Label1"), QStringLiteral("or txt (checked)."), central);
    CheckBox1->setAccessibleName(QStringLiteral("Save Log as adi (unchecked) or txt (checked)"));
    CheckBox2 = new CheckBox(QStringLiteral("CheckBox2"), QStringLiteral("Is this DigiPan?"), central);
    CheckBox2->setToolTip(QStringLiteral("Is this a DigiPan created ADIF file?"));
    Label6 = new Label(QStringLiteral("Label6"), QStringLiteral("Records"), central);
    Label6->setToolTip(QStringLiteral("Number of log records processed"));
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox1, Label1, CheckBox2, Label6}) checks->addWidget(w);
    checks->addStretch();
    top->addLayout(checks);

    StaticText1 = new Label(QStringLiteral("StaticText1"), QString(), central);
    StaticText1->setFocusPolicy(Qt::StrongFocus); // the review moves the focus here so it is read out
    StaticText1->setAccessibleName(QStringLiteral("Progress"));
    ProgressBar1 = new QProgressBar(central);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Records done"));
    ProgressBar1->setValue(0);
    top->addWidget(StaticText1);
    top->addWidget(ProgressBar1);

    top->addWidget(new QLabel(QStringLiteral("ADIF in Spread- sheet"), central));
    StringGrid1 = grid(QStringLiteral("StringGrid1"), QStringLiteral("ADIF in Spreadsheet"), central);
    StringGrid1->setModel(staging_);
    top->addWidget(StringGrid1, 3);

    top->addWidget(new QLabel(QStringLiteral("RAW ADIF"), central));
    Memo3 = new Memo(QStringLiteral("Memo3"), central);
    Memo3->setAccessibleName(QStringLiteral("RAW ADIF"));
    Memo3->setReadOnly(true);
    // Without this the memo would record an undo step for the text put in, a cost with no use in a
    // read-only view of a large file.
    Memo3->setUndoRedoEnabled(false);
    Memo3->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The timer is created stopped. With an interval of 0 it fires whenever the event loop has
    // come round, and fillRawText() stops it after the last slice.
    rawFill_ = new QTimer(this);
    rawFill_->setInterval(0);
    connect(rawFill_, &QTimer::timeout, this, [this] { fillRawText(); });
    top->addWidget(Memo3, 2);

    top->addWidget(new QLabel(QStringLiteral("ZENT Log"), central));
    DBGrid2 = grid(QStringLiteral("DBGrid2"), QStringLiteral("ZENT Log being converted"), central);
    DBGrid2->setModel(exportModel_);
    DBGrid1 = grid(QStringLiteral("DBGrid1"), QStringLiteral("ZENT Log built"), central);
    DBGrid1->setModel(reviewModel_);
    // Only the two logbook grids are made read-only. StringGrid1 is left out because its rows may
    // need correcting before a build.
    for (QTableView* g : {DBGrid1, DBGrid2}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        top->addWidget(g, 3);
    }

    Label3 = new Label(QStringLiteral("Label3"),
                       QStringLiteral("You cannot convert an ADIF to a cds file if the cds file is loaded as a logbook "
                                      "that is in use by ZENT . To convert the active logbook loaded in ZENT II,  "
                                      "temporarily change the active logbook in use with ZENT."),
                       central);
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignHCenter);
    top->addWidget(Label3);

    Memo1 = new Memo(QStringLiteral("Memo1"), central);
    Memo1->setAccessibleName(QStringLiteral("Help"));
    Memo1->setReadOnly(true);
    Memo1->setLines({"ADIF to ZENT", "If the ADIF name is greather than eight in length, the ZENT log file name ",
                     "will be truncated", "to eight characters.", "", "", "",
                     "ZENT must be shut-down and reopened after creating an ADIF or ",
                     "converting an ADIF before other Maintenance operations can be used.", "", "",
                     "To hide this screen, click Help again."});
    Memo1->hide();
    top->addWidget(Memo1, 2);

    StatusBar1 = new StatusBar(QStringLiteral("StatusBar1"), this);
    // Four panels, numbered from 0. Panel 2, the 400 wide one, carries the file name, and
    // setStatusFile() relies on that index.
    for (int w : {150, 150, 400, 150}) StatusBar1->addPanel(w);
    StatusBar1->setPanelText(2, QStringLiteral("File"));
    setStatusBar(StatusBar1);

    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    Exit1 = file->addAction(QStringLiteral("Exit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    Help2 = help->addAction(QStringLiteral("Help"));
    Help2->setObjectName(QStringLiteral("Help2"));
    connect(Help2, &QAction::triggered, this, [this] { Help2Click(); });

    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    BitBtn3->OnClick = [this] { BitBtn3Click(); };
    // Same handler as BitBtn3, so both import buttons behave alike.
    Button1->OnClick = [this] { BitBtn3Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button14->OnClick = [this] { Button14Click(); };

    // Each call links one pair, and its first widget is the second of the call before. To add a
    // widget, split a pair in two, or the chain breaks at that point.
    setTabOrder(BitBtn1, BitBtn3);
    setTabOrder(BitBtn3, Button1);
    setTabOrder(Button1, Button3);
    setTabOrder(Button3, Button14);
    setTabOrder(Button14, CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, StaticText1);
    setTabOrder(StaticText1, StringGrid1);
    setTabOrder(StringGrid1, Memo3);
    setTabOrder(Memo3, DBGrid2);
    setTabOrder(DBGrid2, DBGrid1);
    setTabOrder(DBGrid1, Memo1);
    resize(1000, 700);
}

// The window is kept as a plain pointer and is not owned, so it must outlive its use here. The
// function is stored, not called, so a build asks for the path that is open at that moment.
void TADIFform::setMainWindow(QWidget* main, std::function<QString()> openLogbookPath) {
    main_ = main;
    openLogbookPath_ = std::move(openLogbookPath);
}

void TADIFform::openForExport() {
    Button1->hide();
    BitBtn3->hide();
    CheckBox2->hide();
    BitBtn1->show();
    show();
    // Lets the window be shown and painted before the focus is moved to the button.
    QCoreApplication::processEvents();
    BitBtn1->setFocus();
}

void TADIFform::openForImport() {
    QCoreApplication::processEvents();
    BitBtn1->hide();
    CheckBox2->show();
    BitBtn3->show();
    if (isHidden()) show();
    BitBtn3->setFocus();
}

void TADIFform::setStatusFile(const QString& text) { StatusBar1->setPanelText(2, text); }

DialogButton TADIFform::CenteredMessageDlg(const QString& text, DialogKind kind,
                                           const std::vector<DialogButton>& buttons) {
    return dialogs_.ask(kind, kCaption, text, buttons);
}

// Starting one direction disables the button of the other. The paths that end without a usable
// file choice come here to undo that.
void TADIFform::Button15Click() {
    BitBtn1->setEnabled(true);
    BitBtn3->setEnabled(true);
}

// isHidden() reports the memo's own flag, not whether it is on screen, so the toggle is right even
// while the window itself is not shown.
void TADIFform::Help2Click() { Memo1->setVisible(Memo1->isHidden()); }

void TADIFform::showMain() {
    if (main_) main_->show();
}

void TADIFform::Exit1Click() {
    // The logbook window comes back before this one hides, so there is a window on screen while
    // the message is open. close() then runs closeEvent(), which calls showMain() again; showing a
    // visible window changes nothing.
    showMain();
    hide();
    CenteredMessageDlg(QStringLiteral("After creating an ADIF or converting an ADIF, ZENT must be shut-down and "
                                      "reopened before other Maintenance operations can be used."),
                       DialogKind::Warning);
    close();
}

void TADIFform::closeEvent(QCloseEvent* e) {
    // Leaving the window by its close box also brings the logbook window back.
    showMain();
    QMainWindow::closeEvent(e);
}

// ---- ZENT to ADIF ---------------------------------------------------------------

bool TADIFform::Button10Click() {
    // On success exportPath_ holds the chosen file and adifDb_ has it open, which is what
    // BitBtn1Click() goes on to use. On false the buttons have been enabled again and the caller
    // only has to return.
    const auto chosen = dialogs_.openFiles({QStringLiteral("ZENT Logbook File to Convert"),
                                            programDir_ + QStringLiteral("logbooks"),
                                            QStringLiteral("ZENT LogBook File|*.cds")},
                                           false);
    if (!chosen || chosen->isEmpty()) {
        setStatusFile(kWasCancelled);
        StaticText1->setCaption(QString());
        Button15Click();
        return false;
    }
    exportPath_ = chosen->first();
    const QString name = QFileInfo(exportPath_).fileName();
    setStatusFile(QStringLiteral("File : ") + name);
    QString error;
    const auto opened = adifDb_.open(exportPath_, &error, LogbookStore::Access::ReadOnly);
    // Reset before the result is tested, so the grid follows the store even when the open failed
    // and does not keep rows of an earlier logbook.
    exportModel_->reload();
    // Every result but Opened counts as a failure. The store may leave the error text empty, so a
    // message with the file name stands in for it.
    if (opened != LogbookStore::OpenResult::Opened) {
        CenteredMessageDlg(error.isEmpty() ? QStringLiteral("Could not open %1").arg(name) : error, DialogKind::Error);
        StaticText1->setCaption(QString());
        Button15Click();
        return false;
    }
    return true;
}

// Choose, convert in memory, settle the output name, ask before replacing, then write. The file is
// touched only in the last step, so each earlier return leaves the disk as it was.
void TADIFform::BitBtn1Click() {
    DBGrid2->show();
    DBGrid1->hide();
    Label6->hide();
    BitBtn3->setEnabled(false);
    setStatusFile(QString());
    if (!Button10Click()) return;

    const QString name = QFileInfo(exportPath_).fileName();
    StaticText1->setCaption(QStringLiteral("Converting Logbook to an ADIF. Please WAIT ..."));
    // A QProgressBar with minimum and maximum both 0 turns into a busy indicator, so an empty
    // logbook gets a maximum of 1.
    ProgressBar1->setMaximum(std::max(1, adifDb_.count()));
    ProgressBar1->setValue(0);
    QString readError;
    const QByteArray text = adifOfLogbook(adifDb_, name, [this](int done) {
        // Redrawing for each record would slow the conversion. With 1234 records the bar moves at
        // 500 and 1000, and the line after the conversion sets it to 1234.
        if (done % 500 == 0) ProgressBar1->setValue(done);
    }, &readError);
    // An empty result is the sign of failure, and readError then holds the reason.
    if (text.isEmpty()) {
        StaticText1->setCaption(QStringLiteral("Not converted: %1").arg(readError));
        dialogs_.error(QString(), readError);
        return;
    }
    ProgressBar1->setValue(adifDb_.count());

    bool truncated = false;
    const QString outName = adifExportName(name, CheckBox1->checked(), &truncated);
    if (truncated) dialogs_.information(QString(), QStringLiteral("File name truncated. ZENT file names limited to 8 characters."));
    // The output goes into the folder of the chosen logbook, which need not be the program's own
    // logbooks folder.
    const QString outPath = QFileInfo(exportPath_).absolutePath() + QLatin1Char('/') + outName;
    // The question is asked only when the file exists. Any answer other than Yes, closing the box
    // included, keeps the old file.
    if (QFileInfo::exists(outPath) &&
        CenteredMessageDlg(QStringLiteral("%1 already exists. Replace it?").arg(outName), DialogKind::Confirmation,
                           {DialogButton::Yes, DialogButton::No}) != DialogButton::Yes) {
        StaticText1->setCaption(QStringLiteral("Not converted: %1 was kept.").arg(outName));
        return;
    }
    QString error;
    if (!writeFileAtomic(outPath, text, &error)) {
        CenteredMessageDlg(QStringLiteral("Could not write %1: %2").arg(outName, error), DialogKind::Error);
        StaticText1->setCaption(QStringLiteral("Could not write %1.").arg(outName));
        return;
    }
    // A finished export is news, not a warning.
    CenteredMessageDlg(name + QLatin1Char(' ') + QStringLiteral("was converted to ADIF") + QStringLiteral(" as ") + outName,
                       DialogKind::Information);
    StaticText1->setCaption(QStringLiteral("Finished converting Logbook to an ADIF."));
}

// ---- ADIF to ZENT ---------------------------------------------------------------

void TADIFform::BitBtn3Click() {
    // The screen is reset before the files are chosen, so even a cancelled choice drops the
    // contacts staged earlier.
    DBGrid1->show();
    DBGrid2->hide();
    BitBtn1->setEnabled(false);
    setStatusFile(QString());
    Label6->show();
    Label6->setCaption(QStringLiteral("1"));
    // Hiding the box does not change its state, which is still read for each file below.
    CheckBox2->hide();
    Label1->hide();
    Label3->hide();
    // Stops a fill still running from an earlier import, so old text cannot be added to the new.
    startRawText(QString());
    staging_->clear();
    // The grid is empty from here on, so the build button stays away until an import has brought
    // in contacts.
    Button3->hide();
    setWindowTitle(QStringLiteral(" ZENT Log II / ADIF Conversions") + blanks(44) +
                   QStringLiteral("Select / Load the ADIF File..please wait "));
    StaticText1->setCaption(QStringLiteral(" Select / Load ADIF File..please wait "));

    const auto chosen = dialogs_.openFiles({QStringLiteral("Select ADI File"), programDir_ + QStringLiteral("logbooks"),
                                            QStringLiteral("ADI files|*.adi|Text files|*.txt|All files|*")},
                                           true);
    if (!chosen || chosen->isEmpty()) {
        setStatusFile(kWasCancelled);
        StaticText1->setCaption(QString());
        Button15Click();
        return;
    }
    // Several files become one logbook, named after the first one chosen, even if that file turns
    // out to be unreadable and is skipped.
    newLogbook_ = logbookNameOfAdif(chosen->first());
    QString raw;
    std::vector<StagingRow> rows;
    for (const QString& path : *chosen) {
        const QString name = QFileInfo(path).fileName();
        QFile f(path);
        // A file that fails is reported and skipped, and the rest still load. isOpen() tells the
        // two cases apart: an open file got here by its size, a closed one by its read error.
        if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxAdifBytes) {
            CenteredMessageDlg(f.isOpen() ? QStringLiteral("%1 is too large to be an ADIF file.").arg(name)
                                          : QStringLiteral("Could not read %1: %2").arg(name, f.errorString()),
                               DialogKind::Error);
            continue;
        }
        StagedFile staged = stageAdif(f.readAll(), name, CheckBox2->checked());
        // A problem does not discard the file: with some rows read it is only a warning, and those
        // rows are added below. With none it is an error.
        if (!staged.problem.isEmpty())
            CenteredMessageDlg(staged.problem, staged.rows.empty() ? DialogKind::Error : DialogKind::Warning);
        raw += staged.rawText;
        rows.insert(rows.end(), std::make_move_iterator(staged.rows.begin()), std::make_move_iterator(staged.rows.end()));
        setStatusFile(QStringLiteral("File : ") + name);
    }

    // Lay the contacts out in the grid.
    setWindowTitle(QStringLiteral(" ZENT Log II / ADIF Conversions") + blanks(39) +
                   QStringLiteral("Normalizing ADIF File..please wait. "));
    StaticText1->setCaption(QStringLiteral(" Normalizing ADIF File..please wait. "));
    // The steps below hold the event loop, so the new title and caption are painted now.
    QCoreApplication::processEvents();
    // This only queues the text. The slices are added once control is back in the event loop,
    // while the contacts are already in the grid.
    startRawText(std::move(raw));
    fillEntitiesFromCalls(rows, entityOf_);
    // Counted before the move into the model, because rows must not be relied on afterwards.
    const int count = int(rows.size());
    staging_->append(std::move(rows));
    Label6->setCaption(QString::number(count + 1));
    if (count == 0) {
        StaticText1->setCaption(QStringLiteral(" No contacts were read."));
        return;
    }
    setWindowTitle(QStringLiteral(" ADIF Conversions") + blanks(39) + QStringLiteral("ADIF File was processed.  "));
    StaticText1->setCaption(QStringLiteral(" ADIF File was processed.  Check for accuracy, then > "));
    ProgressBar1->hide();
    Button3->show();
    Button3->setFocus();
}

// A large file's text would hold the window for a long moment if shown at
// once; it goes into the memo a slice per turn of the event loop instead.
void TADIFform::startRawText(QString text) {
    // Stopping first means no slice can run between clearing the memo and setting the new text and
    // offset. An empty text just leaves the memo blank and the timer idle.
    rawFill_->stop();
    Memo3->clear();
    rawPending_ = std::move(text);
    rawDone_ = 0;
    if (!rawPending_.isEmpty()) rawFill_->start();
}

void TADIFform::fillRawText() {
    constexpr qsizetype kSlice = 64 * 1024;
    // The slice is 65536 characters, stretched to the end of its line so that no line is split
    // between two insertions. With 200000 characters in lines of 100 including the line feed, the
    // slices end at 65600, 131200, 196800 and 200000.
    qsizetype end = std::min(rawPending_.size(), rawDone_ + kSlice);
    if (end < rawPending_.size()) {
        const qsizetype nl = rawPending_.indexOf(QLatin1Char('\n'), end);
        // With no line feed left, the whole remainder goes in at once.
        end = nl < 0 ? rawPending_.size() : nl + 1;
    }
    // A cursor on the document can insert although Memo3 is read-only, since that flag holds back
    // only the operator's editing.
    QTextCursor c(Memo3->document());
    c.movePosition(QTextCursor::End);
    c.insertText(rawPending_.mid(rawDone_, end - rawDone_));
    rawDone_ = end;
    if (rawDone_ >= rawPending_.size()) {
        rawFill_->stop();
        // Emptying the text also makes rawTextLoading() return false, so it has to wait for the
        // last slice.
        rawPending_.clear();
        rawDone_ = 0;
    }
}

void TADIFform::Button3Click() {
    BitBtn3->hide();
    // After a failed build Button3 stays visible, so the operator can correct the rows and try
    // again.
    if (!Button9Click()) return;
    Button3->hide(); // one build per import
    Button14->show();
    Button14->setFocus();
}

// All refusals come before the write, and each returns false with nothing written. Missing bands
// are different: they are reported after the logbook is saved, and the result is still true.
bool TADIFform::Button9Click() {
    setWindowTitle(QStringLiteral(" ZENT Log II") + blanks(30) + QStringLiteral("REVIEW the NEW ZENT II Logbook..."));
    const QString fileName = newLogbook_ + QStringLiteral(".cds");
    const QString path = programDir_ + QStringLiteral("logbooks/") + fileName;
    if (newLogbook_.isEmpty() || staging_->rows().empty()) {
        CenteredMessageDlg(QStringLiteral("There are no contacts to build a logbook from."), DialogKind::Error);
        return false;
    }
    if (isRefusedLogbookName(fileName)) {
        CenteredMessageDlg(QStringLiteral("%1 is a reserved name; rename the ADIF file and convert it again.").arg(fileName),
                           DialogKind::Error);
        return false;
    }
    const QString open = openLogbookPath_ ? openLogbookPath_() : QString();
    if (QFileInfo::exists(path)) {
        // Canonical paths resolve links and relative parts, so the logbook in use is recognised
        // under another spelling. canonicalFilePath() is empty for a file that does not exist, but
        // path was just found to exist, so two empty results cannot match.
        if (!open.isEmpty() && QFileInfo(open).canonicalFilePath() == QFileInfo(path).canonicalFilePath()) {
            CenteredMessageDlg(QStringLiteral("%1 is the logbook in use by ZENT Log II and cannot be replaced. "
                                              "Load another logbook there first.")
                                   .arg(fileName),
                               DialogKind::Error);
            StaticText1->setCaption(QStringLiteral("Not built: %1 is in use.").arg(fileName));
            return false;
        }
        if (CenteredMessageDlg(QStringLiteral("The logbook %1 already exists. Replace it?").arg(fileName),
                               DialogKind::Confirmation, {DialogButton::Yes, DialogButton::No}) != DialogButton::Yes) {
            StaticText1->setCaption(QStringLiteral("Not built: %1 was kept.").arg(fileName));
            return false;
        }
    }

    // All rows are converted before anything is written, so one bad row cannot leave a partial
    // logbook.
    const StagingBuild built = contactsOfStaging(staging_->rows());
    // failedRow counts from 1 and 0 means no failure. The model counts from 0, so a failure in row
    // 3 selects model row 2.
    if (built.failedRow > 0) {
        CenteredMessageDlg(QStringLiteral("Row %1 could not be converted: %2. No logbook was written.")
                               .arg(built.failedRow)
                               .arg(built.failure),
                           DialogKind::Error);
        StringGrid1->setCurrentIndex(staging_->index(built.failedRow - 1, 0));
        StaticText1->setCaption(QStringLiteral("Correct row %1, then build again.").arg(built.failedRow));
        return false;
    }
    QString error;
    if (!writeNewLogbook(path, built.records, &error)) {
        CenteredMessageDlg(QStringLiteral("Could not save logbook\n") + error, DialogKind::Error);
        StaticText1->setCaption(QStringLiteral("Could not save logbook ") + fileName);
        return false;
    }
    if (!built.unknownBand.empty()) {
        QStringList rows;
        // At most ten row numbers are listed. With 12 such contacts the message gives the count
        // 12, the first ten rows and then "...".
        for (std::size_t i = 0; i < built.unknownBand.size() && i < 10; ++i) rows << QString::number(built.unknownBand[i]);
        if (built.unknownBand.size() > 10) rows << QStringLiteral("...");
        CenteredMessageDlg(QStringLiteral("%1 contacts have neither a frequency in a band nor a band (rows %2); "
                                          "their band was left empty.")
                               .arg(built.unknownBand.size())
                               .arg(rows.join(QStringLiteral(", "))),
                           DialogKind::Warning);
    }
    StaticText1->setCaption(QStringLiteral("ADIF saved as: ") + fileName);
    return true;
}

void TADIFform::Button14Click() {
    // The exported logbook is released before the review, and the reload empties its grid to
    // match.
    adifDb_.close();
    exportModel_->reload();
    QString error;
    // The path is put together from newLogbook_ just as in Button9Click(), so both must be changed
    // together or the review opens a different file from the one built.
    const auto opened = reviewDb_.open(programDir_ + QStringLiteral("logbooks/") + newLogbook_ + QStringLiteral(".cds"),
                                       &error, LogbookStore::Access::ReadOnly);
    // Reset even when the open failed, so the grid cannot show rows the store no longer has.
    reviewModel_->reload();
    if (opened != LogbookStore::OpenResult::Opened) {
        CenteredMessageDlg(error, DialogKind::Error);
        return;
    }
    DBGrid1->show();
    DBGrid1->setEnabled(true);
    StaticText1->setCaption(QStringLiteral(" Review the created logbook below and then File>EXIT."));
    StaticText1->setFocus();
}

} // namespace zent::log2
