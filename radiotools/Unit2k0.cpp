/*
 * Moves memory lines between the radio, ListBox2 and .2k0 files. For a read, Button2Click creates
 * read_ and starts Timer2, whose ticks send the requests; the answers come in through
 * CaptureAnswer, and finishRead rebuilds the list and offers to save it. For a write, Button7Click
 * loads a checked file into ListBox2, and Button8Click or a double-click turns its lines into
 * commands. A read is running exactly as long as read_ is set, and everything sent to the radio
 * goes through send.
 */
#include "Unit2k0.h"

#include "CSVUnit.h"
#include "Dialogs.h"
#include "MemoryLists.h"
#include "MemoryToolsLink.h"

#include "AnsiText.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QVBoxLayout>

namespace radiotools {

namespace {

const QString kFilter = QStringLiteral("2k0 Files|*.2k0|Text files|*.txt");

// One string per line in the same order, as the checks in Button7Click and Button8Click take them.
std::vector<std::string> stdLines(const QStringList& lines) {
    std::vector<std::string> out;
    out.reserve(size_t(lines.size()));
    for (const QString& l : lines) out.push_back(l.toLatin1().toStdString());
    return out;
}

// The side digit and three-digit channel that begin a memory line, or -1.
int lineNumber(const QString& line) {
    // For a line beginning "0022" the side digit 0 is skipped and "022" gives channel 22. Short
    // lines and lines without a number there give -1, which CaptureAnswer passes over.
    if (line.size() < 26) return -1;
    bool ok = false;
    const int n = line.mid(1, 3).toInt(&ok);
    return ok ? n : -1;
}

} // namespace

TForm2k0::TForm2k0(MemoryToolsLink& link, zent::Dialogs& dialogs, const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), link_(link), dialogs_(dialogs), programFolder_(programFolder) {
    using zent::Button;
    using zent::Label;
    setObjectName(QStringLiteral("Form2k0"));
    setWindowTitle(QStringLiteral("Importing/Exporting 2k0 Files Version 0.90b"));
    auto* column = new QVBoxLayout(this);

    auto* panel = new QVBoxLayout;
    for (const char* text :
         {"This tool reads the TS-2000s memory banks and saves them to a 2k0 compatible file.  Presently MENU "
          "information is NOT saved to the file.",
          "The Kenwood MCP-2000 software can read these files.",
          "This is beta software for testing. Please report problems. Backup any existing 2k0 files before using this "
          "module as there may be some bugs.",
          "Tool will WRITE a single line or an entire 2k0 file to the radio's memory.",
          "1) Select an Operation.  2) Press Save Radio Memory button and wait..."}) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setWordWrap(true);
        panel->addWidget(l);
    }
    column->addLayout(panel);

    auto* row = new QHBoxLayout;
    RadioGroup1 = new zent::RadioGroup(QStringLiteral("RadioGroup1"), this);
    RadioGroup1->setCaption(QStringLiteral("Select an Operation: "));
    // The order counts: RadioGroup1Click takes index 0 as creating a file and anything else as
    // writing one.
    RadioGroup1->setItems({QStringLiteral("Create a new 2k0 file from the Radio Memory"),
                           QStringLiteral("Write an existing  2k0 to the Radio Memory")});
    row->addWidget(RadioGroup1);
    auto* buttons = new QVBoxLayout;
    Button2 = new Button(QStringLiteral("Button2"), QStringLiteral("Save Radio Memory"), this);
    Button2->setToolTip(QStringLiteral("Save the current memory information as a *.2k0 file"));
    Button7 = new Button(QStringLiteral("Button7"), QStringLiteral("Import 2k0"), this);
    Button7->setToolTip(QStringLiteral("Import an existing 2k0 file for writing to the radio memories."));
    Button8 = new Button(QStringLiteral("Button8"), QStringLiteral("Write to Radio"), this);
    Button8->setToolTip(QStringLiteral("Write an entire 2k0 file to the radio memories."));
    Button1 = new Button(QStringLiteral("Button1"), QStringLiteral("Quit"), this);
    Button1->setToolTip(QStringLiteral("Exit the 2k0 file tool"));
    for (Button* b : {Button2, Button7, Button8, Button1}) buttons->addWidget(b);
    // No action is offered until an operation is chosen; RadioGroup1Click then shows the button
    // that fits.
    for (Button* b : {Button2, Button7, Button8}) b->hide();
    row->addLayout(buttons);
    auto* status = new QVBoxLayout;
    Label1 = new Label(QStringLiteral("Label1"), QStringLiteral("Wait"), this);
    Label1->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold"));
    Label1->setWordWrap(true);
    Label1->hide();
    Label6 = new Label(QStringLiteral("Label6"), QString(), this);
    Label6->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // One step for each of the 300 channels that Button2Click asks for.
    ProgressBar1->setRange(0, 300);
    ProgressBar1->setValue(0);
    ProgressBar1->setAccessibleName(QStringLiteral("Read progress"));
    status->addWidget(Label1);
    status->addWidget(Label6);
    status->addWidget(ProgressBar1);
    row->addLayout(status, 1);
    column->addLayout(row);

    ListBox2 = new zent::ListBox(QStringLiteral("ListBox2"), this);
    ListBox2->setFont(QFont(QStringLiteral("Courier New"), 9));
    ListBox2->setToolTip(QStringLiteral("Double-click a line to write it the memory bank indicated (0022 goes to bank 0 "
                                        "and channel 22)."));
    ListBox2->setAccessibleName(QStringLiteral("2k0 file lines"));
    column->addWidget(ListBox2, 1);
    ListBox1 = new zent::ListBox(QStringLiteral("ListBox1"), this);
    ListBox1->hide();

    Timer2 = new zent::Timer(QStringLiteral("Timer2"), this);
    // A tick sends at most one request, for one channel, so 300 channels at 150 ms take 45 seconds
    // or more.
    Timer2->setInterval(kReadIntervalMs);
    Timer2->OnTimer = [this] { Timer2Timer(); };

    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button8->OnClick = [this] { Button8Click(); };
    Button1->OnClick = [this] { close(); };
    ListBox2->OnClick = [this] { ListBox2Click(); };
    ListBox2->OnExit = [this] { Label6->hide(); };
    // Activation rather than a plain double-click, which on Windows lets the Enter key write a
    // line too.
    connect(ListBox2, &QListWidget::itemActivated, this, [this] { ListBox2DblClick(); });

    resize(762, 392);
}

TForm2k0::~TForm2k0() = default;

// The starting folder of both file dialogs. Only finishRead creates it.
QString TForm2k0::folder() const { return QDir(programFolder_).filePath(QStringLiteral("memoryMENU")); }

// Shows the error itself, so callers need only stop at the first false. Going on would bring up
// one message box per remaining command.
bool TForm2k0::send(const std::string& command) {
    if (link_.writeStr(QString::fromLatin1(command.c_str()))) return true;
    dialogs_.error(QString(), QStringLiteral("The radio's port is not open; nothing more was sent."));
    return false;
}

void TForm2k0::RadioGroup1Click() {
    Label6->hide();
    Label1->hide();
    const bool create = RadioGroup1->itemIndex() == 0;
    Button2->setVisible(create);
    Button7->setVisible(!create);
    // Choosing to write does not show Button8 at once. It appears only after Button7Click has
    // loaded a file that passed its check.
    if (create) Button8->hide();
}

// ---- building a file ------------------------------------------------------------------

void TForm2k0::CaptureAnswer(const QString& memoryAnswer) {
    // The caller leaves the semicolon off, so it is put back for read_. This comes before the
    // tests below, so read_ also gets the answers that make no line in the list.
    if (read_) read_->take(memoryAnswer.toLatin1().toStdString() + ";");
    // Drops the two letters "MR" and keeps at most 70 characters, which is the form of a line in
    // the file.
    const QString line = memoryAnswer.mid(2, 70);
    const auto ch = ChannelFromParams(line.toLatin1().toStdString());
    const int n = ch.number();
    if (n < 0 || ch.isEmpty()) return;
    // In channel order after the header; a repeated answer replaces its line.
    int at = ListBox2->count();
    for (int i = 0; i < ListBox2->count(); ++i) {
        const int other = lineNumber(ListBox2->itemText(i));
        // Lines without a channel number, such as a header line, neither match nor mark the place
        // to insert.
        if (other < 0) continue;
        if (other == n) {
            ListBox2->item(i)->setText(line);
            return;
        }
        // The first higher channel marks the place: with 005 and 010 listed, 007 goes in before
        // 010. If none is higher, the line goes to the end.
        if (other > n) {
            at = i;
            break;
        }
    }
    ListBox2->insertItem(at, line);
}

void TForm2k0::Button2Click() {
    // A second press during a read is ignored. It would otherwise throw away the running read and
    // stack a second busy cursor.
    if (read_) return;
    std::vector<int> numbers;
    // Channels 000 to 299, a hundred to each of the banks 0 to 2.
    for (int n = 0; n < 300; ++n) numbers.push_back(n);
    QStringList header;
    for (std::string_view h : k2k0Header) header << QString::fromLatin1(h.data(), int(h.size()));
    ListBox2->setItems(header);
    // Timer2Timer offers the link's last answer to the read at each tick, so one left from before
    // must not be there at the first tick.
    link_.clearMemoryAnswer();
    read_ = std::make_unique<PacedMemoryRead>(std::move(numbers));
    Capture2k0Active = true;
    Label1->setCaption(QStringLiteral("Wait .. Reading Memory Bank 0."));
    Label1->show();
    ProgressBar1->setValue(0);
    // Override cursors stack in Qt. This one is taken off again by finishRead, which every end of
    // a read goes through.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    Timer2->setEnabled(true);
}

void TForm2k0::Timer2Timer() {
    // A tick with no read under way only stops the timer.
    if (!read_) {
        Timer2->setEnabled(false);
        return;
    }
    // Answers arrive through CaptureAnswer; the last one is offered too, in
    // case it came before the flag was up.
    const std::string request = read_->tick(link_.memoryAnswer().toStdString());
    // An empty request means there is nothing to send at this tick; the read may still be going
    // on.
    if (!request.empty()) {
        // The request must hold three digits from its fourth character on, or stoi throws. With
        // 123 there, n / 100 shows bank 1.
        const int n = std::stoi(request.substr(3, 3));
        Label1->setCaption(QStringLiteral("Wait .. Reading Memory Bank %1.").arg(n / 100));
        // The cap keeps the value within the bar's range should sent() go beyond 300.
        ProgressBar1->setValue(std::min(read_->sent(), 300));
        // A refused request ends the read early, but finishRead still lists what has arrived,
        // names the channels that lack an answer and offers to save.
        if (!send(request)) {
            finishRead();
            return;
        }
    }
    if (read_->finished()) finishRead();
}

void TForm2k0::finishRead() {
    // Stopped first, so that no tick comes in while the dialogs below are open.
    Timer2->setEnabled(false);
    Capture2k0Active = false;
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (!read_) return;
    // Taking the read out of read_ makes reading() false from here on, while the local pointer
    // keeps the channels alive for the lines and the missing list below.
    const std::unique_ptr<PacedMemoryRead> read = std::move(read_);
    ProgressBar1->setValue(300);
    QStringList lines;
    // The list is built anew from the read's channels, in place of the lines CaptureAnswer put in
    // one by one. These are the lines that get saved.
    for (const std::string& l : Build2k0Lines(read->channels())) lines << QString::fromLatin1(l.c_str());
    ListBox2->setItems(lines);

    const std::vector<int> missing = read->missing();
    if (!missing.empty()) {
        QStringList names;
        // Padded to three digits, so channel 7 is shown as 007.
        for (int n : missing) names << QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        dialogs_.warning(QString(), QStringLiteral("The read is incomplete: the radio did not answer for %1 channel(s): "
                                                   "%2. A file saved now lacks them.")
                                        .arg(missing.size())
                                        .arg(names.join(QStringLiteral(", "))));
    }
    // Creates missing parent folders too, and does no harm when the folder is already there.
    QDir().mkpath(folder());
    const auto name = dialogs_.saveFile({QStringLiteral("Save 2k0 Memory File As:"), folder(), kFilter, 0,
                                         QStringLiteral("2k0")});
    // After a cancel the lines stay in ListBox2; only the file is not written.
    if (!name) {
        dialogs_.information(QString(), QStringLiteral("Save 2k0 memory file was cancelled"));
    } else {
        QString error;
        if (zent::writeAnsiLines(*name, ListBox2->items(), &error))
            dialogs_.information(QString(), QStringLiteral("Memory was saved to: ") + *name);
        else
            dialogs_.error(QString(), QStringLiteral("The memory file could not be saved: ") + error);
    }
    Label1->hide();
}

// ---- importing and writing ------------------------------------------------------------

void TForm2k0::Button7Click() {
    Label6->hide();
    const auto name = dialogs_.openFile({QStringLiteral("Open 2k0 Memory File"), folder(), kFilter, 0,
                                         QStringLiteral("2k0")});
    if (!name) {
        dialogs_.information(QString(), QStringLiteral("Load 2k0 memory file was cancelled"));
        // Cancelling takes the write button away, although the list keeps its lines.
        Button8->hide();
        return;
    }
    const ListFile f = ReadListFile(*name, 200, 1024 * 1024);
    QString problem = f.error;
    // The shape is checked only when the file could be read. An empty shape text means no
    // complaint, so problem ends up holding the read error, the shape error or nothing.
    if (f.ok()) {
        const std::string shape = Check2k0Shape(stdLines(f.lines));
        if (!shape.empty()) problem = QStringLiteral("%1 is not a 2k0 memory file: %2.")
                                          .arg(QFileInfo(*name).fileName(), QString::fromStdString(shape));
    }
    // Returns before the list is touched, so a bad file leaves the earlier lines in place.
    if (!problem.isEmpty()) {
        dialogs_.error(QString(), problem + QStringLiteral(" Nothing was loaded."));
        return;
    }
    ListBox2->setItems(f.lines);
    Button8->show();
}

void TForm2k0::Button8Click() {
    Label6->hide();
    // Every line is checked against the connected radio's frequency range before the first command
    // goes out, so one bad line stops the whole write and the radio is not left half changed by
    // it.
    const CheckedWrite plan = Check2k0Write(stdLines(ListBox2->items()), link_.catRange());
    if (!plan.ok()) {
        dialogs_.error(QString(), QStringLiteral("Nothing was written. Lines the radio cannot take: ") +
                                      QString::fromStdString(DescribeBadLines(plan.bad)));
        return;
    }
    // Cancel is the preset button, and any answer other than Ok counts as a no.
    if (dialogs_.ask(zent::DialogKind::Confirmation, QStringLiteral("Open Error"),
                     QStringLiteral("Do you really want to overwrite the entire contents of the radio"),
                     {zent::DialogButton::Ok, zent::DialogButton::Cancel},
                     zent::DialogButton::Cancel) != zent::DialogButton::Ok) {
        Button8->setCaption(QStringLiteral("Cancelled"));
        return;
    }
    Button8->setCaption(QStringLiteral("Writing Memories"));
    // Stops at the first command the port refuses. Those sent before it are not taken back.
    for (const std::string& cmd : plan.commands)
        if (!send(cmd)) break;
    Button8->setCaption(QStringLiteral("Write to Radio"));
}

void TForm2k0::ListBox2Click() {
    const int i = ListBox2->itemIndex();
    if (i < 0) return;
    const std::string info = MemoryLineInfo(ListBox2->itemText(i).toLatin1().toStdString());
    // A line that yields no description leaves Label6 as it was.
    if (info.empty()) return;
    Label6->setCaption(QString::fromStdString(info));
    Label6->show();
}

void TForm2k0::ListBox2DblClick() {
    const int i = ListBox2->itemIndex();
    if (i < 0) return;
    // Copied before the question is asked, so the line written is the one that was chosen even if
    // the list changes meanwhile.
    const QString line = ListBox2->itemText(i);
    const std::string info = MemoryLineInfo(line.toLatin1().toStdString());
    if (!info.empty()) {
        Label1->setCaption(QString::fromStdString(info));
        Label1->show();
    }
    if (dialogs_.ask(zent::DialogKind::Confirmation, QStringLiteral("Open Error"),
                     QStringLiteral("Do you want to overwrite the contents of the radio memory "),
                     {zent::DialogButton::Ok, zent::DialogButton::Cancel},
                     zent::DialogButton::Cancel) != zent::DialogButton::Ok) {
        Label1->setCaption(QStringLiteral("Cancelled"));
        Label1->show();
        return;
    }
    // Builds the command for this line alone, so other lines that the radio would refuse do not
    // stand in its way.
    const MwCommand mw = MemoryLineCommand(line.toLatin1().toStdString(), link_.catRange());
    Label1->show();
    // A line under 26 characters is refused even if a command could be made from it. The caption
    // then carries no reason, as refusal is read only when mw is not ok.
    if (line.size() < 26 || !mw.ok()) {
        Label1->setCaption(QStringLiteral("can not write to memory") +
                           (mw.ok() ? QString() : QStringLiteral(": ") + QString::fromStdString(mw.refusal->text())));
        return;
    }
    // When sending fails, send has already shown the error, and Label1 keeps its earlier text.
    if (send(mw.command)) Label1->setCaption(QStringLiteral("wrote line to memory"));
}

} // namespace radiotools
