#pragma once
// "Address Printing": postal addresses collected from the callbook (or typed
// by the operator), printed as continuous word-wrapped text with 0.1 inch
// margins through the mailing label preview.
#include "Controls.h"

#include <QMainWindow>

namespace zent {
class Dialogs;
}

namespace radiotools {

class TPrintpreview;

class TPrtFm : public QMainWindow {
public:
    explicit TPrtFm(zent::Dialogs& dialogs, QWidget* parent = nullptr);

    // The preview the labels are laid out in (created after this window).
    void setPreview(TPrintpreview* preview) { preview_ = preview; }

    zent::Label *Label1, *Label2;
    zent::Memo* Memo1;       // the addresses
    zent::Button* Button2;   // Clear
    zent::Button *Button1, *SetupBtn, *PreviewBtn; // hidden: Quit, Printer setup, Preview pages

    // Lines from the callbook; the window is shown when it is hidden.
    void addAddress(const QStringList& lines);
    void showList();

    void PreviewBtnClick();
    void Button1Click();
    void SetupBtnClick();
    void About1Click();

private:
    zent::Dialogs& dialogs_;
    TPrintpreview* preview_ = nullptr;
};

// The label pages of `lines` laid out in `preview`'s new job at 0.1 inch
// margins, one page after another until the text is used up. False (and the
// job dropped) when a page cannot take even one line of the text.
bool layOutLabels(TPrintpreview& preview, QStringList lines, const QFont& font);

} // namespace radiotools
