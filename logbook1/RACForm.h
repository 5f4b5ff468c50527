#pragma once
// The callbook CD window: looks the typed call up on the callbook CD and
// shows the station's record by field position.
#include "CallbookCd.h"
#include "Controls.h"

#include <QWidget>

#include <memory>

namespace zent::log1 {

class TForm1;

class TRAC : public QWidget {
public:
    TRAC(TForm1& form, std::unique_ptr<CallbookCd> cd, QWidget* parent = nullptr);

    Edit* Edit2;          // call
    ComboBox* ComboBox1;  // the folder the CD is mounted on
    Button *BitBtn1, *Button1;
    Label *Label7, *Label8, *Label10, *Label11, *Label12, *Label13, *Label14, *Label15;
    Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    Label* Label16;       // says when there is no callbook CD support
    Memo* Memo1;          // every raw record text

    void Button1Click();  // lookup, bare longitude and latitude
    void BitBtn1Click();  // lookup with " Lon." and " Lat."
    void FormCreate();

private:
    void lookup();
    TForm1& form_;
    std::unique_ptr<CallbookCd> cd_;
    QString errorText_, successMark_, versionText_, formatText_, errorCodeText_, mismatchText_;
};

}  // namespace zent::log1
