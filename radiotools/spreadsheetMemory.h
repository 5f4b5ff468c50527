#pragma once
// The spreadsheet memory toolkit: one bank of the radio's memories as a grid
// of the raw memory fields, edited cell by cell with pickers, written back a
// row or a whole bank at a time, and saved as a list of write lines.
#include "Controls.h"
#include "MemoryChannel.h"
#include "PacedRead.h"
#include "StringGrid.h"
#include "Timer.h"

#include <QMainWindow>

#include <memory>
#include <optional>

namespace zent {
class Clock;
class Dialogs;
}

namespace radiotools {

class MemoryToolsLink;

class TSHMemory : public QMainWindow {
public:
    TSHMemory(MemoryToolsLink& link, zent::Dialogs& dialogs, zent::Clock& clock, const QString& programFolder,
              QWidget* parent = nullptr);
    ~TSHMemory() override;

    static constexpr int kColumns = 17;
    static constexpr int kRows = 101;
    static constexpr int kReadIntervalMs = 150;

    zent::StringGrid* StringGrid1;   // header row, rows 1-100 = channels 00-99
    zent::SpinEdit* SpinEdit1;       // "BANK"
    zent::SpinEdit* SpinEdit4;       // "CHANNEL"
    zent::Button* Button3;           // "Load All"
    zent::Label* Label11;            // " WAIT "
    zent::Label* Label8;             // instructions
    zent::Label* Label12;            // outcome of the last read or write
    zent::Edit* Edit1;               // frequency in MHz
    zent::Edit* Edit2;               // the converted 11-digit field
    zent::Label* Label6;
    zent::CheckBox* CheckBox2;       // allow double-click to write a row
    zent::CheckBox* CheckBox1;       // allow modification of channel and bank
    zent::Label* Label7;
    zent::Button* Button7;           // write the whole bank
    zent::CheckBox* CheckBox3;       // overwrite the last 10 channels (bank 2)
    zent::Button* Button4;           // save memorylistN.txt
    zent::ListBox* ListBox2;         // the posted write lines, sorted
    zent::Button* Button1;           // close
    zent::Timer* Timer1;             // paces the bank read

    void Button3Click();             // Load All: starts or stops a read
    void Timer1Timer();
    void Button7Click();             // bank write
    void Button4Click();             // memory list save
    void Button6Click();             // Enter in Edit1: convert
    void StringGrid1DblClick();      // single-row write
    void SpinEdit1Change();
    void Help1Click();

    // The row as a channel record (cells 1-16) and back.
    TMemoryChannel rowChannel(int row) const;
    void setRowChannel(int row, const TMemoryChannel& ch);
    // Puts the converted frequency into the frequency cell of `row`.
    void dropFrequency(int row);
    // The repeater export fills rows and then shows the sheet ready to edit.
    void showForEditing();
    bool reading() const { return read_ != nullptr; }

protected:
    // Edit2 drags its text; the sheet takes drops from edit boxes only.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSheet(QWidget* parent);
    void finishRead();
    void placeAnswers();
    bool send(const std::string& command);
    QString writeCaption() const;

    MemoryToolsLink& link_;
    zent::Dialogs& dialogs_;
    zent::Clock& clock_;
    QString folder_;
    std::unique_ptr<PacedMemoryRead> read_;
    size_t placed_ = 0;
};

} // namespace radiotools
