// Halting and pausing speech, the spoken help, the readers of the contacts
// and the entry fields, and the start-up texts they use.
#include "PSKUnit1.h"

#include "LogGrid.h"
#include "LogReaders.h"
#include "LogTextFiles.h"
#include "freqinput.h"

#include "Dialogs.h"
#include "FileNames.h"
#include "SapiMarkup.h"
#include "Voice.h"

namespace zent::log2 {

namespace {
const QStringList& builtInHelp() {
    static const QStringList lines{"ZENT Log loads in the data ", "entry state.", "", "Use the Escape key to toggle ",
                                   "between ", "the data entry and logbook ", "view state.", "",
                                   "Navigate the logbook view ", "using the up, down and left , ", "right ",
                                   "arrow keys.", "", ""};
    return lines;
}
constexpr qint64 kTextFileLimit = 256 * 1024;
constexpr int kLineLimit = 1000;
} // namespace

void TForm1::bindSpeech() {
    Memo2 = new Memo(QStringLiteral("Memo2"), this);
    Memo2->setLines(builtInHelp());
    Memo2->hide();
    DBGrid1->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) { DBGrid1KeyDown(key); };
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl1->currentWidget() == TabSheet5) Button17Click();
    });
    Button33->OnClick = [this] { Button33Click(); };
    // The operator choosing a page hears which one it is (the View page speaks through Button17Click).
    PageControl1->OnChange = [this] {
        QWidget* page = PageControl1->currentWidget();
        if (page == TabSheet1) say(QStringLiteral("Log sheet active"));
        else if (page == TabSheet2) say(QStringLiteral("Edit log book sheet active"));
        else if (page == TabSheet3) say(QStringLiteral("Configure the software page active"));
    };
}

// Start: the word list, the spoken help and the announcement order. Each may
// be missing (the built-in text or the default order is used) or damaged (the
// good lines are kept and the operator is told what was left out).
void TForm1::loadSpokenTexts() {
    QStringList problems;
    const TextFileLines words =
        readTextFileLines(resolveFileName(svc_.programDir + QStringLiteral("wordlist.txt")), kTextFileLimit, kLineLimit);
    wordList_ = words.lines;
    for (QString& w : wordList_) w.replace(QLatin1Char(','), QLatin1Char('\t'));
    problems << words.problems(QStringLiteral("wordlist.txt"));

    const TextFileLines help =
        readTextFileLines(resolveFileName(svc_.programDir + QStringLiteral("RuzOzIzive.txt")), kTextFileLimit, kLineLimit);
    if (help.found && !help.lines.isEmpty()) Memo2->setLines(help.lines);
    problems << help.problems(QStringLiteral("RuzOzIzive.txt"));

    const TextFileLines announce =
        readTextFileLines(resolveFileName(svc_.programDir + QStringLiteral("LogAnnounce.txt")), kTextFileLimit, kLineLimit);
    const AnnounceOrder order = announceOrderFrom(announce);
    setAnnounceList(order.lines);
    problems << announce.problems(QStringLiteral("LogAnnounce.txt"));
    if (!order.unknown.isEmpty())
        problems << QStringLiteral("LogAnnounce.txt: %1 line(s) naming no field were left out.").arg(order.unknown.size());

    problems.removeAll(QString());
    if (!problems.isEmpty()) information(problems.join(QLatin1Char('\n')));
}

void TForm1::setAnnounceList(const QStringList& lines) {
    announceList_ = lines;
    ListBox9->setItems(lines);
}

// ---- halting and pausing

void TForm1::haltSpeech() {
    if (svc_.voice) svc_.voice->cancelAll();
}

void TForm1::HaltSpeechCue1Click() {
    // A paused voice would hold back everything said after the halt.
    paused_ = false;
    if (svc_.voice) svc_.voice->resume();
    haltSpeech();
}

// Pausing holds the voice where it is (texts said meanwhile wait behind);
// the second press goes on from there.
void TForm1::PauseHelp1Click() {
    if (paused_) {
        if (svc_.voice) svc_.voice->resume();
        paused_ = false;
    } else {
        if (svc_.voice) svc_.voice->pause();
        paused_ = true;
    }
}

void TForm1::Help2Click() {
    if (speechOn())
        say(QStringLiteral(" Help is in main ZENT Help."));
    else
        information(QStringLiteral("Convert dbf logbooks to cds logs. Create an ADI file using ZENT Log, transfer the new "
                                   "adi to the QORLog2/logbooks folder. Convert the adi file with Maintenance>Create/Convert "
                                   "tool into a compatible cds logbook."));
    if (paused_) {
        // Help while paused goes on with the reading that was paused.
        if (svc_.voice) svc_.voice->resume();
        paused_ = false;
    } else {
        say(escapeOutside(Memo2->text()));
    }
}

// ---- the readers

void TForm1::ViewLog1Click() {
    say(QStringLiteral("Review the log book spreadsheet..."));
    say(QStringLiteral("Please wait while the spreadsheet resets..."));
    say(QStringLiteral("Navigate with the arrow keys..."));
    goLast();
    DBGrid1->setFocus();
    Button15Click();
}

void TForm1::EditLogbook1Click() {
    PageControl1->setActivePage(TabSheet5);
    haltSpeech();
    // These three are spoken whatever the Speak switch.
    sayAlways(QStringLiteral("This is the log navigating screen."));
    sayAlways(QStringLiteral("Control plus the letter eL finds a station..."));
    sayAlways(QStringLiteral("Control plus G for most recent contact. or Control plus H for earlier contact. or "
                             "Control plus I. later contact to surf the database."));
}

void TForm1::Button17Click() {
    say(QStringLiteral("View log sheet active"));
    ListBox9->setItems(announceList_);
}

void TForm1::Button15Click() {
    PageControl1->setTabVisible(TabSheet1, true);
    if (const auto r = currentRecord()) say(currentRowReading(*r, wordList_));
    PageControl1->setActivePage(TabSheet1);
    DBGrid1->setFocus();
}

void TForm1::Button33Click() {
    if (const auto r = currentRecord()) say(entryAnnouncement(*r, announceList_, wordList_));
}

void TForm1::DBGrid1ColEnter() {
    const QModelIndex i = DBGrid1->currentIndex();
    const auto r = currentRecord();
    if (!i.isValid() || !r) return;
    const QString column = model_->headerData(i.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    say(cellReading(column, i.data(Qt::DisplayRole).toString(), *r, wordList_));
}

void TForm1::DBGrid1KeyDown(int key) {
    if (key != Qt::Key_Up && key != Qt::Key_Down) return;
    const QModelIndex i = DBGrid1->currentIndex();
    const auto r = currentRecord();
    if (!i.isValid() || !r) return;
    say(arrowReading(i.data(Qt::DisplayRole).toString(), *r, wordList_));
}

void TForm1::Review1Click() {
    PageControl1->setActivePage(TabSheet1);
    say(reviewReading({LogEdit3->text(), Edit3->text(), LogEdit9->text(), LogEdit6->text(), Edit4->text()}));
}

void TForm1::DXCountry1Click() { say(dxCountryReading(StatusBar1->panelText(3))); }

void TForm1::CheckBox11Click() {
    if (FreqForm) FreqForm->showAndFocus();
}

} // namespace zent::log2
