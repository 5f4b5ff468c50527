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
    ListBox* FileListBox1;    // "*.dbf" files of the folder shown
    Button* DirectoryListBox1; // "Folder...": the folder the file list shows
    Label* Label2;            // that folder
    Button* Button3;          // Create New Log

    void Button3Click();
    // Asks for the folder the file list shows; new logs are still made in the log folder.
    void DirectoryListBox1Click();
    void refreshList();
    QString listFolder() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TForm1& main_;
    QString folder_; // empty: the log folder (the current folder)
};

}  // namespace zent::log1
