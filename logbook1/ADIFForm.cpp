#include "ADIFForm.h"

#include "CTConvert.h"
#include "DXStuff.h"
#include "EntityPrefixes.h"
#include "LogSchema.h"
#include "LogTable.h"
#include "PSKUnit1.h"
#include "TabDelimited.h"

#include "AdifReader.h"
#include "AnsiText.h"
#include "AtomicFile.h"
#include "Dialogs.h"

#include "zd6_tool.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QProgressBar>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace zent::log1 {

// ---------------------------------------------------------------- window

namespace {
const QString kCaption = QStringLiteral("Log / ADIF Conversions");
constexpr qint64 kMaxAdifBytes = 256LL * 1024 * 1024;

QString now() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); }
}  // namespace

TADIFform::TADIFform(TForm1& main, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Tool), main_(main), dialogs_(dialogs) {
    setObjectName(QStringLiteral("ADIFform"));
    setWindowTitle(kCaption);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    DB1.TranslateASCII = true;
    DB1.Exclusive = false;
    staging_ = new StagingModel(StagingTitles(), this);
    buildWidgets();
}

TADIFform::~TADIFform() {
    delete StringGrid1;
    DB1.Close();
}

void TADIFform::buildWidgets() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* top = new QVBoxLayout(central);

    auto* exportBox = new QGroupBox(QStringLiteral("Log to ADIF"), central);
    auto* ex = new QHBoxLayout(exportBox);
    BitBtn1 = new Button(QStringLiteral("BitBtn1"), QStringLiteral("Log to ADIF"), exportBox);
    BitBtn1->setToolTip(QStringLiteral("Log to ADIF conversion"));
    CheckBox1 = new CheckBox(QStringLiteral("CheckBox1"), QStringLiteral("Save as adi  (unchecked) or txt (checked)."),
                             exportBox);
    CheckBox1->setToolTip(QStringLiteral("When converting an ZENTLog to an ADIF, save as adi or txt file or txt (checked)."));
    Label2 = new Label(QStringLiteral("Label2"), QString(), exportBox);
    Label4 = new Label(QStringLiteral("Label4"), QStringLiteral("was converted to ADIF"), exportBox);
    Label2->hide();
    Label4->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn1, CheckBox1, Label2, Label4}) ex->addWidget(w);
    ex->addStretch();
    top->addWidget(exportBox);

    auto* importBox = new QGroupBox(QStringLiteral("ADIF to Log"), central);
    auto* im = new QVBoxLayout(importBox);
    auto* row1 = new QHBoxLayout;
    BitBtn2 = new Button(QStringLiteral("BitBtn2"), QStringLiteral("ADIF to Log"), importBox);
    BitBtn2->setToolTip(QStringLiteral("ADIF to Log conversion"));
    auto* first = new Label(QStringLiteral("Label10"), QStringLiteral("First, check >"), importBox);
    CheckBox3 = new CheckBox(QStringLiteral("CheckBox3"), QStringLiteral("Is this XMLOG?"), importBox);
    CheckBox3->setToolTip(QStringLiteral("Was this ADIF created with xmlog?"));
    CheckBox2 = new CheckBox(QStringLiteral("CheckBox2"), QStringLiteral("Is this DigiPan?"), importBox);
    CheckBox2->setToolTip(QStringLiteral("Was this adif created with DigiPan file?"));
    auto* qthNote = new Label(QStringLiteral("Label11"), QStringLiteral("QTH in QORlog is the Country"), importBox);
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn2, first, CheckBox3, CheckBox2, qthNote}) row1->addWidget(w);
    row1->addStretch();
    im->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    auto* records = new Label(QStringLiteral("Label5"), QStringLiteral("Records"), importBox);
    Label6 = new Label(QStringLiteral("Label6"), QStringLiteral("--"), importBox);
    records->setBuddy(Label6);
    Label6->setAccessibleName(QStringLiteral("Records"));
    Label7 = new Label(QStringLiteral("Label7"), QStringLiteral("Start Time"), importBox);
    Label8 = new Label(QStringLiteral("Label8"), QStringLiteral("Finished Time"), importBox);
    ProgressBar1 = new QProgressBar(importBox);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Records written"));
    ProgressBar1->setValue(0);
    for (QWidget* w : std::initializer_list<QWidget*>{records, Label6, Label7, Label8, ProgressBar1}) row2->addWidget(w);
    im->addLayout(row2);

    Label9 = new Label(QStringLiteral("Label9"),
                       QStringLiteral("Processing the ADIF file. Please allow time to process the ADIF."), importBox);
    Label9->hide();
    im->addWidget(Label9);

    auto* views = new QHBoxLayout;
    auto memo = [importBox](const char* name, const char* title) {
        auto* m = new Memo(QString::fromLatin1(name), importBox);
        m->setAccessibleName(QString::fromLatin1(title));
        m->setReadOnly(true);
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        m->setUndoRedoEnabled(false);
        return m;
    };
    RichEdit1 = memo("RichEdit1", "ADIF file header");
    Memo4 = memo("Memo4", "First ADIF record");
    RichEdit1->setMaximumHeight(90);
    Memo4->setMaximumHeight(90);
    views->addWidget(RichEdit1);
    views->addWidget(Memo4);
    im->addLayout(views);

    StringGrid1 = new QTableView(importBox);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(QStringLiteral("ADIF records to build the log from"));
    StringGrid1->setModel(staging_);
    StringGrid1->verticalHeader()->setDefaultSectionSize(StringGrid1->fontMetrics().height() + 6);
    im->addWidget(StringGrid1, 3);

    Memo3 = memo("Memo3", "Original ADI file");
    Memo3->hide();
    im->addWidget(Memo3, 2);

    auto* row3 = new QHBoxLayout;
    Button1 = new Button(QStringLiteral("Button1"), QStringLiteral("Using edited ascii file to create logger database"),
                         importBox);
    Button1->setToolTip(QStringLiteral("Save an edited logbook"));
    Button1->hide();
    CheckBox6 = new CheckBox(QStringLiteral("CheckBox6"), QStringLiteral("View original ADI file "), importBox);
    CheckBox6->setToolTip(QStringLiteral("View ADIF (checked) or hide it (unchecked)"));
    CheckBox6->hide();
    row3->addWidget(Button1);
    row3->addWidget(CheckBox6);
    row3->addStretch();
    im->addLayout(row3);
    top->addWidget(importBox, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    Button6 = new Button(QStringLiteral("Button6"), QStringLiteral("Close"), central);
    Button6->setToolTip(QStringLiteral("Exit this form and go to the main logging form"));
    bottom->addWidget(Button6);
    top->addLayout(bottom);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    Exit1 = file->addAction(QStringLiteral("Exit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    Help2 = help->addAction(QStringLiteral("Help"));
    Help2->setObjectName(QStringLiteral("Help2"));
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
    connect(Help2, &QAction::triggered, this, [this] { Help2Click(); });

    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    BitBtn2->OnClick = [this] { BitBtn2Click(); };
    Button1->OnClick = [this] { Button9Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    CheckBox6->OnClick = [this] { CheckBox6Click(); };

    // Reading order: export, import choices, the views, the grid, the end.
    QWidget* order[] = {BitBtn1, CheckBox1, BitBtn2, CheckBox3, CheckBox2, RichEdit1, Memo4,
                        StringGrid1, Memo3, Button1, CheckBox6, Button6};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    resize(980, 660);
}

void TADIFform::setCaption(const QString& tail) {
    setWindowTitle(tail.isEmpty() ? kCaption : kCaption + tail);
    QCoreApplication::processEvents();
}

void TADIFform::showEvent(QShowEvent* e) {
    main_.Timer1->setEnabled(false);
    QMainWindow::showEvent(e);
}

void TADIFform::hideEvent(QHideEvent* e) {
    QMainWindow::hideEvent(e);
    if (e->spontaneous()) return;
    restoreMain();
}

void TADIFform::restoreMain() {
    main_.show();
    main_.Timer1->setEnabled(true);
    main_.Timer1Timer();
}

void TADIFform::Help2Click() {
    dialogs_.information(QString(), QStringLiteral("ADIF file name must be 8 characters or less in length.  If not, "
                                                   "the converted logbook DBF file name will be truncated."));
}

void TADIFform::CheckBox6Click() {
    if (CheckBox6->checked() && Memo3->toPlainText().isEmpty()) Memo3->setPlainText(fileText_);
    Memo3->setVisible(CheckBox6->checked());
}

void TADIFform::busy(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn1, BitBtn2, Button1, CheckBox1, CheckBox2, CheckBox3})
        w->setEnabled(!on);
}

// ---------------------------------------------------------------- Log to ADIF

void TADIFform::BitBtn1Click() {
    Label2->setCaption(QString());
    Label4->hide();
    const auto chosen = dialogs_.openFile({QStringLiteral("Logbook File to Convert"), QDir::currentPath(),
                                           QStringLiteral("ZENT LogBook File|*.DBF"), 0, QStringLiteral("dbf")});
    if (!chosen) {
        dialogs_.information(QString(), QStringLiteral("Open logbook file was cancelled,"));
        return;
    }
    if (!QFileInfo::exists(*chosen)) return;
    Label2->setCaption(QFileInfo(*chosen).fileName());
    std::string text;
    try {
        DB1.Close();
        DB1.SetIndexFiles({});
        DB1.SetIndexName({});
        DB1.SetTableName(QFile::encodeName(*chosen).toStdString());
        DB1.Open();
        text = LogToAdif(DB1);
    } catch (const std::exception& e) {
        dialogs_.error(QString(), QString::fromLocal8Bit(e.what()));
        return;
    }
    bool truncated = false;
    const QString outName = AdifExportName(Label2->caption(), CheckBox1->checked(), &truncated);
    if (truncated)
        dialogs_.information(QString(), QStringLiteral("File name truncated. QORlog file names are limited to 8 characters."));
    QString error;
    if (!writeFileAtomic(QDir::current().filePath(outName), QByteArray::fromStdString(text), &error)) {
        dialogs_.error(QString(), QStringLiteral("Could not write %1: %2").arg(outName, error));
        return;
    }
    dialogs_.information(QString(), Label2->caption() + QLatin1Char(' ') + Label4->caption() + QStringLiteral(" as ") +
                                        outName);
}

// ---------------------------------------------------------------- ADIF to Log

void TADIFform::endImport() {
    CheckBox6->setVisible(!fileText_.isEmpty());
    Button6->show();
    Label9->hide();
    busy(false);
    QCoreApplication::processEvents();
}

void TADIFform::failImport(const QString& message) {
    setWindowTitle(kCaption);
    dialogs_.error(QString(), message);
    endImport();
    restoreMain();
}

void TADIFform::BitBtn2Click() {
    Button6->hide();
    Button1->hide();
    Label9->show();
    busy(true);
    main_.hide();
    setCaption(QStringLiteral(" --   Processing . . . please WAIT"));
    Label7->setCaption(now());
    Label8->setCaption(QStringLiteral("Finished Time"));
    // Every import starts from an empty grid.
    staging_->clear();
    Label6->setCaption(QStringLiteral("--"));
    ProgressBar1->setValue(0);
    RichEdit1->clear();
    Memo4->clear();
    Memo3->clear();
    CheckBox6->setChecked(false);
    Memo3->hide();
    fileText_.clear();
    importPath_.clear();

    const auto chosen = dialogs_.openFile(
        {QStringLiteral("Select ADI File"), QDir::currentPath(),
         QStringLiteral("ADI files (*.adi)|*.adi|Text files (*.txt)|*.txt|All files (*.*)|*.*"), 0, QString()});
    if (!chosen) {
        setWindowTitle(kCaption);
        dialogs_.information(QString(), QStringLiteral("Open ADI file was cancelled"));
        endImport();
        restoreMain();
        return;
    }
    const QString fileName = QFileInfo(*chosen).fileName();
    QString stem = fileName;
    if (stem.endsWith(QLatin1String(".adi"), Qt::CaseInsensitive) || stem.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        stem.chop(4);
    const NewLogName target = CheckNewLogName(ansiBytes(stem));
    if (!target.Error.empty()) {
        failImport(QStringLiteral("%1 cannot name a log: %2 Rename the ADIF file and convert it again.")
                       .arg(stem, ansiText(target.Error)));
        return;
    }
    if (refuseLoadedLog(target.Name)) return;

    setCaption(QStringLiteral(" --   Processing . . . loading raw ADI file"));
    QFile f(*chosen);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxAdifBytes) {
        failImport(f.isOpen() ? QStringLiteral("%1 is too large to be an ADIF file.").arg(fileName)
                              : QStringLiteral("Could not read %1: %2").arg(fileName, f.errorString()));
        return;
    }
    const QByteArray bytes = f.readAll();

    setCaption(QStringLiteral(" --   Processing . . . processing ADI file"));
    StagedAdif staged = StageAdif(bytes, fileName, CheckBox3->checked(), CheckBox2->checked());
    if (!staged.problem.isEmpty()) {
        failImport(staged.problem + QStringLiteral(" No log was created."));
        return;
    }
    if (!staged.notice.isEmpty()) dialogs_.warning(QString(), staged.notice);
    if (!CheckBox3->checked() && main_.windows.CTConvert)
        FillEntitiesFromCalls(staged.rows, [ct = main_.windows.CTConvert](const QString& call) -> std::optional<CallEntity> {
            // As Log It names a call's entity: the prefix library's name, else
            // the country file's; the prefix and zones of the row found.
            QString name = EntityOfCall(call);
            if (name.isEmpty()) name = ct->entityNameOfCall(call);
            const auto m = ct->find(call, name);
            if (name.isEmpty() && !m) return std::nullopt;
            CallEntity e{name.toUpper(), ansiText(LookupEntityPrefix(ansiBytes(name)).Prefix), {}, {}};
            if (m) {
                if (e.prefix.isEmpty()) e.prefix = ansiText(ct->table.cell(m->row, CountryTable::Prefix)).toUpper();
                e.cq = ansiText(m->cq);
                e.itu = ansiText(m->itu);
            }
            return e;
        });
    importPath_ = *chosen;
    fileText_ = adif::isValidUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size())))
                    ? QString::fromUtf8(bytes)
                    : decodeCp1252(bytes);
    RichEdit1->setPlainText(staged.headerText);
    Memo4->setPlainText(staged.firstRecord);
    Label6->setCaption(QString::number(staged.rows.size()));
    setCaption(QStringLiteral(" --   Processing . . . Cleaning the file . . . possibly a long wait"));
    staging_->append(std::move(staged.rows));

    Label8->setCaption(now());
    setCaption(QStringLiteral("     ADIF is translated. Now translating it to an ZENTlog database"));
    const DialogButton answer = dialogs_.ask(
        DialogKind::Warning, QStringLiteral("Options"),
        QStringLiteral("Now, you can create the database. Do you want to create the log now (answer Yes) or edit the "
                       "information file first (answer No) ? Most users should indicate Yes."),
        {DialogButton::Yes, DialogButton::No}, DialogButton::Yes);
    if (answer == DialogButton::Yes) {
        if (!Button9Click()) return;
    } else {
        dialogs_.information(QString(), QStringLiteral("You clicked no.  Edit the asci file, then use the \"%1\" button to "
                                                       "create the database.")
                                            .arg(Button1->caption()));
        Button1->show();
    }
    endImport();
}

bool TADIFform::refuseLoadedLog(const std::string& logName) {
    if (dbf::CompareStrNoCase(logName, main_.logTable.LoadedName()) != 0) return false;
    failImport(QStringLiteral("The software cannot convert an ADIF to a DBF logbook for this file.   Unload the log "
                              "\"%1\" from the logger before attempting to convert this adi file. Temporarily change "
                              "the active logbook in use with the main program.")
                   .arg(ansiText(logName)));
    return true;
}

bool TADIFform::loadCountryCodes() {
    if (!countryCodes_.empty()) return true;
    const auto rows = radiotools::ProcessTabDelimitedFile(QDir::current().filePath(QString::fromLatin1(kCountryCodesFile)));
    if (!rows || rows->size() < 2) return false;
    countryCodes_ = *rows;
    return true;
}

bool TADIFform::Button9Click() {
    busy(true);
    const QString fileName = QFileInfo(importPath_).fileName();
    QString stem = fileName;
    if (stem.endsWith(QLatin1String(".adi"), Qt::CaseInsensitive) || stem.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        stem.chop(4);
    const NewLogName target = CheckNewLogName(ansiBytes(stem));
    if (importPath_.isEmpty() || staging_->rows().empty() || !target.Error.empty()) {
        failImport(QStringLiteral("There are no ADIF records to build a log from."));
        return false;
    }
    // The log may have been loaded since the file was read (the grid waits
    // for the edited-file button): replacing it under the main window would
    // send the next contacts into a file that is no longer there.
    if (refuseLoadedLog(target.Name)) return false;
    const bool xmlog = CheckBox3->checked();
    if (xmlog && !loadCountryCodes())
        dialogs_.warning(QString(), QStringLiteral("%1 is missing or empty in the logbook's folder, so the countries of "
                                                   "this XMLOG file are written as \"unknown\".")
                                        .arg(QString::fromLatin1(kCountryCodesFile)));
    const StagingConversion converted = ConvertStaging(staging_->rows(), xmlog ? &countryCodes_ : nullptr);
    if (converted.failedRow > 0) {
        StringGrid1->setCurrentIndex(staging_->index(converted.failedRow - 1, 0));
        Button1->show();
        failImport(QStringLiteral("Row %1 could not be converted: %2. No log was created; correct the row and use \"%3\".")
                       .arg(converted.failedRow)
                       .arg(converted.failure, Button1->caption()));
        return false;
    }
    const QString logName = ansiText(target.Name);
    if (!FindAnyCase({}, target.Name).empty() &&
        dialogs_.ask(DialogKind::Confirmation, QString(), QStringLiteral("Table exists.  Do you want to overwrite?"),
                     {DialogButton::Yes, DialogButton::No}, DialogButton::No) != DialogButton::Yes) {
        busy(false);
        return true;
    }
    ProgressBar1->setMaximum(std::max<int>(1, int(converted.records.size())));
    ProgressBar1->setValue(0);
    std::string error;
    const bool made = WriteNewLog(DB1, {}, target.Name, converted.records,
                                  [this](int done) {
                                      ProgressBar1->setValue(done);
                                      QCoreApplication::processEvents();
                                  },
                                  &error);
    if (!made) {
        failImport(QStringLiteral("The log %1 could not be created: %2 No log was created or changed.")
                       .arg(logName, QString::fromLocal8Bit(error.c_str())));
        return false;
    }
    ProgressBar1->setValue(ProgressBar1->maximum());
    try {
        DB1.Open();
    } catch (const std::exception&) {
        // The log is complete on disk; the window only shows nothing of it.
    }
    setWindowTitle(kCaption + QStringLiteral("    The logbook \"") + logName + QStringLiteral("\" was created OK "));
    if (converted.replaced > 0)
        dialogs_.information(QString(), QStringLiteral("%1 characters that the log cannot hold were written as \"?\".")
                                            .arg(converted.replaced));
    busy(false);
    return true;
}

}  // namespace zent::log1
