#pragma once
// The callbook window: looks the typed call up in the callbook folder and
// shows the station's record by field position. A folder whose files are
// not indexed yet is indexed here in steps, with the progress shown, and
// the lookup that asked for it runs again when the index is ready.
#include "CallbookCd.h"
#include "Controls.h"

#include <QTimer>
#include <QWidget>

#include <functional>

#include <memory>

namespace zent::log1 {

class TForm1;

class TRAC : public QWidget {
public:
    // `folder`: what the folder box starts with. No backend: the licence
    // files (LicenceCallbook).
    TRAC(TForm1& form, std::unique_ptr<CallbookCd> cd, const QString& folder = QString(), QWidget* parent = nullptr);
    ~TRAC() override;

    Edit* Edit2;          // call
    ComboBox* ComboBox1;  // the folder that holds the callbook files
    Button *BitBtn1, *Button1;
    Label *Label7, *Label8, *Label10, *Label11, *Label12, *Label13, *Label14, *Label15;
    Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    Label* Label16;       // the indexing of the folder: progress, or why it failed
    Memo* Memo1;          // every raw record text

    void Button1Click();  // lookup, bare longitude and latitude
    void BitBtn1Click();  // lookup with " Lon." and " Lat."
    void FormCreate();
    // True while the folder is being indexed.
    bool indexing() const { return job_ != nullptr; }
    // Runs once after a lookup that had to wait for the index has run again
    // (the main window's distance follows its lookup); the window's own
    // button, whose numbers carry units, drops it.
    std::function<void()> OnLookupAgain;

private:
    void lookup();
    void indexStep();
    TForm1& form_;
    std::unique_ptr<CallbookCd> cd_;
    std::unique_ptr<CallbookIndexJob> job_;
    QTimer* indexTimer_;
    bool againWithUnits_ = false;  // the lookup to run again was the window's own button
    QString errorText_, successMark_, versionText_, formatText_, errorCodeText_, mismatchText_;
};

}  // namespace zent::log1
