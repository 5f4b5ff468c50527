#pragma once
// The new-log window ("Create New LogBook "): a name, the logs already in
// the folder to pick a name from, and "Create New Log". Logs are made in
// the logbook's own folder, where the load list finds them.
#include "Controls.h"

#include <QWidget>

namespace zent::log1 {

class TForm1;

class TPrintForm : public QWidget {
public:
    explicit TPrintForm(TForm1& main, QWidget* parent = nullptr);

    Edit* Edit1;              // the new log's name
    ListBox* FileListBox1;    // "*.dbf" files of the folder
    Button* Button3;          // Create New Log

    void Button3Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TForm1& main_;
};

}  // namespace zent::log1
