#pragma once
// The .2k0 file tool: copies the radio's whole memory (banks 0-2) into a
// .2k0 text file, and writes a .2k0 file, or single lines of it, back into
// the radio. The main window's memory-answer handler hands it every answer
// while a read runs (Capture2k0Active).
#include "Controls.h"
#include "PacedRead.h"
#include "Timer.h"

#include <QWidget>

#include <memory>

class QProgressBar;

namespace zent { class Dialogs; }

namespace radiotools {

class MemoryToolsLink;

class TForm2k0 : public QWidget {
public:
    TForm2k0(MemoryToolsLink& link, zent::Dialogs& dialogs, const QString& programFolder, QWidget* parent = nullptr);
    ~TForm2k0() override;

    static constexpr int kReadIntervalMs = 150;

    zent::ListBox* ListBox1;        // hidden: the radio's menu answers
    zent::ListBox* ListBox2;        // the lines of the file being built or imported
    bool Capture2k0Active = false;  // true while a read runs

    zent::RadioGroup* RadioGroup1;  // "Select an Operation: "
    zent::Button* Button2;          // "Save Radio Memory"
    zent::Button* Button7;          // "Import 2k0"
    zent::Button* Button8;          // "Write to Radio"
    zent::Button* Button1;          // "Quit"
    zent::Label* Label1;            // status of reads and single writes
    zent::Label* Label6;            // channel and bank of the chosen line
    QProgressBar* ProgressBar1;
    zent::Timer* Timer2;

    // One memory answer ("MR..." without ";") from the main window while
    // Capture2k0Active: a channel that holds a frequency becomes its line,
    // in channel order, replacing an earlier line of the same channel.
    void CaptureAnswer(const QString& memoryAnswer);

    void RadioGroup1Click();
    void Button2Click();   // start reading banks 0-2
    void Timer2Timer();
    void Button7Click();   // import a file
    void Button8Click();   // write the whole list
    void ListBox2Click();
    void ListBox2DblClick();  // write one line
    bool reading() const { return read_ != nullptr; }

private:
    void finishRead();
    QString folder() const;
    bool send(const std::string& command);

    MemoryToolsLink& link_;
    zent::Dialogs& dialogs_;
    QString programFolder_;
    std::unique_ptr<PacedMemoryRead> read_;
};

} // namespace radiotools
