#pragma once
// "Create New LogBook ": makes a new, empty logbook in the logbooks folder and
// makes it the open logbook of the logbook window.
#include "Controls.h"

#include <QWidget>

namespace zent::log2 {

class TForm1;

// The file name a typed logbook name stands for: a plain name (no folder
// separators, no "..", no wildcards, not empty), with ".cds" added when it
// does not end so. Empty, with *why set, when the name cannot be used.
QString newLogbookFileName(const QString& typed, QString* why = nullptr);

class TPrintForm : public QWidget {
    Q_OBJECT
public:
    explicit TPrintForm(TForm1& main);
    ~TPrintForm() override;

    Edit* Edit1;          // the new logbook's name
    Label* Label1;        // "Must not start with a numeral"
    ListBox* FileListBox1; // the logbooks of the folder shown
    Button* DirectoryListBox1; // "Folder...": the folder the file list shows
    Label* Label2;        // that folder
    Button* Button3;      // Create New Log

    void Button3Click();
    void refreshList();
    // Asks for the folder the file list shows (new logbooks still go to the logbooks folder).
    void DirectoryListBox1Click();
    QString listFolder() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TForm1& main_;
    QString folder_; // empty: the logbooks folder
};

} // namespace zent::log2
