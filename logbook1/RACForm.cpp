/*
 * Takes a call and a folder, asks the callbook backend for the station's record and spreads its
 * fields over the labels. Both buttons end in lookup(), which checks the folder's format, fetches
 * the record and, if that fails, may start an index job. A timer then drives indexStep() until the
 * job is done, and the same kind of lookup is run again. The flag againWithUnits_ remembers which
 * kind it was, and OnLookupAgain lets a caller continue after the repeat.
 */
#include "RACForm.h"

#include "LicenceCallbook.h"
#include "PSKUnit1.h"

#include <QDir>
#include <QFile>

#include <QFormLayout>
#include <QGridLayout>
#include <QVBoxLayout>

namespace zent::log1 {

// Takes ownership of the backend; a null one is replaced by LicenceCallbook, so cd_ can be used
// without a check. The window floats above the others as a tool window.
TRAC::TRAC(TForm1& form, std::unique_ptr<CallbookCd> cd, const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), form_(form),
      cd_(cd ? std::move(cd) : std::make_unique<LicenceCallbook>()) {
    setObjectName(QStringLiteral("RAC"));
    setWindowTitle(QStringLiteral("Radio Amateur CALL BOOK"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    Edit2 = new Edit(QStringLiteral("Edit2"), this);
    upperCase(Edit2);
    Edit2->setAccessibleName(QStringLiteral("Call"));
    Edit2->setMaxLength(int(kCallbookCallMax));
    ComboBox1 = new ComboBox(QStringLiteral("ComboBox1"), this);
    ComboBox1->setEditable(true);
    // The folder box takes the place of the drive box: the operator types
    // the folder the licence files were unpacked into.
    const QString start = folder.isEmpty() ? QDir::current().absoluteFilePath(QStringLiteral("callbook")) : folder;
    // With no folder given, the box starts with "callbook" under the current directory, as an
    // absolute path: /data/log gives /data/log/callbook.
    ComboBox1->setItems({start});
    ComboBox1->setText(start);
    ComboBox1->setAccessibleName(QStringLiteral("Call Book Drive:"));
    top->addRow(QStringLiteral("Call"), Edit2);
    top->addRow(QStringLiteral("Call Book Drive:"), ComboBox1);
    outer->addLayout(top);
    BitBtn1 = new Button(QStringLiteral("BitBtn1"), QStringLiteral("Look Up"), this);
    BitBtn1->setToolTip(QStringLiteral("Look the call up in the callbook folder"));
    Button1 = new Button(QStringLiteral("Button1"), QStringLiteral("Find"), this);
    // Never shown, but its handler is public and indexStep() calls it as well.
    Button1->hide();
    outer->addWidget(BitBtn1);
    auto* results = new QFormLayout;
    auto value = [this](const char* name, const char* accessible) {
        auto* l = new Label(QString::fromLatin1(name), this);
        l->setAccessibleName(QString::fromLatin1(accessible));
        l->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        return l;
    };
    Label7 = value("Label7", "Name");
    Label8 = value("Label8", "Address");
    Label11 = value("Label11", "State");
    Label10 = value("Label10", "City");
    Label12 = value("Label12", "County");
    Label13 = value("Label13", "Licence");
    Label14 = value("Label14", "Longitude");
    Label15 = value("Label15", "Latitude");
    // The row captions are the accessible names set just above, so each text is written once. The
    // order of this list is the order on screen, which puts State before City.
    for (Label* l : {Label7, Label8, Label11, Label10, Label12, Label13, Label14, Label15})
        results->addRow(l->accessibleName(), l);
    outer->addLayout(results);
    Label1 = value("Label1", "Error");
    Label2 = value("Label2", "Success");
    Label3 = value("Label3", "Library version");
    Label4 = value("Label4", "Format check");
    Label5 = value("Label5", "Format error");
    Label6 = value("Label6", "Library and CD");
    Label4->hide();
    Label16 = value("Label16", "Callbook index");
    for (Label* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label16}) outer->addWidget(l);
    Memo1 = new Memo(QStringLiteral("Memo1"), this);
    Memo1->hide();
    outer->addWidget(Memo1);
    Button1->OnClick = [this] { Button1Click(); };
    BitBtn1->OnClick = [this] { BitBtn1Click(); };
    // Reading order: call, drive, the lookup.
    setTabOrder(Edit2, ComboBox1);
    setTabOrder(ComboBox1, BitBtn1);
    indexTimer_ = new QTimer(this);
    // An interval of zero fires whenever the event loop has nothing else waiting. The index grows
    // one step at a time and the window still answers in between.
    indexTimer_->setInterval(0);
    connect(indexTimer_, &QTimer::timeout, this, [this] { indexStep(); });
    // Comes last because it writes to labels that must all exist by now.
    FormCreate();
}

// Members are destroyed in reverse order of declaration, so an unfinished job_ goes before the cd_
// that made it.
TRAC::~TRAC() = default;

void TRAC::FormCreate() {
    for (Label* l : {Label7, Label8, Label10, Label11, Label12, Label13, Label14, Label15, Label1, Label2, Label3,
                     Label4, Label5, Label6})
        l->setText(QString());
    Label16->setText(QString());
}

// Gathers the texts first and writes the status labels together near the end. The folder is cut to
// kCallbookDriveMax after encoding, so the limit counts bytes and not characters.
void TRAC::lookup() {
    // Every result label is emptied, so a failed lookup never shows the
    // previous station's fields.
    for (Label* l : {Label7, Label8, Label10, Label11, Label1, Label12, Label13, Label14, Label15}) l->setText(QString());
    errorText_.clear();
    Memo1->clear();
    versionText_ = QStringLiteral("Version : %1").arg(cd_->GetVersionNr());
    // A folder name in the file system's own encoding.
    const std::string drive = QFile::encodeName(ComboBox1->text()).toStdString().substr(0, kCallbookDriveMax);
    int16_t error = 0;
    uint16_t mismatch = 0;
    // The outcome is only displayed; the record is asked for whatever the format check says.
    cd_->CheckDatabaseFormat(error, mismatch, drive);
    // An error code takes precedence over a mismatch: error 5 with mismatch 1 shows "ErrorCode:5".
    if (error == 0 && mismatch == 0) formatText_ = QStringLiteral("DatabaseFormat: ok.");
    else if (error != 0) errorCodeText_ = QStringLiteral("ErrorCode:%1").arg(error);
    else mismatchText_ = QStringLiteral("DLL does not match with CD");

    std::array<char, kCallbookRecordSize> record{};
    // The variable serves both calls. Without the reset, a code left by the format check could be
    // taken for a failed lookup.
    error = 0;
    cd_->GetCallInfo(error, record, ansiBytes(Edit2->text()).substr(0, kCallbookCallMax), drive);
    if (error != 0) {
        errorText_ = QStringLiteral("ErrorCode: %1 Cannot load/find information. ").arg(error);
    } else {
        successMark_ = QStringLiteral("OK");
        // The record is cut by position, so the whole buffer and its size are passed. It was
        // zero-filled above, which leaves no stray bytes where the backend writes nothing.
        const CallbookFields f = SliceCallbookRecord(record.data(), record.size());
        const std::pair<Label*, const std::string*> shown[] = {
            {Label7, &f.Label7},   {Label8, &f.Label8},   {Label10, &f.Label10}, {Label11, &f.Label11},
            {Label12, &f.Label12}, {Label13, &f.Label13}, {Label14, &f.Label14}, {Label15, &f.Label15}};
        for (auto [label, text] : shown) label->setText(ansiText(*text));
        Memo1->addLine(ansiText(f.Text));
    }
    Label1->setText(errorText_);
    Label2->setText(successMark_);
    Label3->setText(versionText_);
    Label4->setText(formatText_);
    Label5->setText(errorCodeText_);
    Label6->setText(mismatchText_);
    // A folder whose files are not indexed yet: the index is built in steps
    // and this lookup runs again when it is ready.
    if (!job_ && error != 0) {
        // Asked for only after a failed lookup and while no job is running, so a second click
        // during indexing starts no second job. A null result means there is nothing to build, and
        // the error text stands as the answer.
        job_ = cd_->IndexJob(drive);
        if (job_) {
            Label16->setText(QStringLiteral("Indexing the callbook files: 0%"));
            indexTimer_->start();
        }
    }
}

// One timer tick does one step. Step() returns true while work remains, and then only the
// percentage is updated.
void TRAC::indexStep() {
    if (!job_) return;
    if (job_->Step()) {
        Label16->setText(QStringLiteral("Indexing the callbook files: %1%").arg(job_->Percent()));
        return;
    }
    indexTimer_->stop();
    // Moved out before the lookup is repeated: indexing() is already false by then and lookup()
    // may start another job if it must. The local pointer keeps the finished job alive for its
    // failure text.
    const std::unique_ptr<CallbookIndexJob> done = std::move(job_);
    if (!done->FailureText().empty()) {
        Label16->setText(ansiText(done->FailureText()));
        return;
    }
    Label16->setText(QString());
    // Taken out and cleared before use, so it runs once at most, and a new callback set during the
    // repeated lookup is not wiped out. The explicit null is needed because a moved-from
    // std::function has no defined content.
    const std::function<void()> after = std::move(OnLookupAgain);
    OnLookupAgain = nullptr;
    if (againWithUnits_) {
        BitBtn1Click();
    } else {
        Button1Click();
        if (after) after();
    }
}

// Leaves longitude and latitude as bare numbers and notes that a repeat after indexing must do the
// same.
void TRAC::Button1Click() {
    againWithUnits_ = false;
    lookup();
}

void TRAC::BitBtn1Click() {
    againWithUnits_ = true;
    OnLookupAgain = nullptr;  // the distance reads bare numbers only
    lookup();
    // Added after lookup() has filled the labels, so 71.5 reads "71.5 Lon.". lookup() empties both
    // labels first, so the units do not pile up on repeated clicks.
    Label14->setText(Label14->text() + QStringLiteral(" Lon."));
    Label15->setText(Label15->text() + QStringLiteral(" Lat."));
}

}  // namespace zent::log1
