#pragma once
// "Print Logbook": the open logbook as a landscape US Letter listing of the
// rows the log grid shows (its filter, its order), through our preview. The
// window itself is never shown; the File menu clicks its button. While the
// preview is open the main window is hidden and the plain style is active;
// both come back when the preview closes.
#include "Controls.h"
#include "ReportLayout.h"

#include <QWidget>

namespace zent {
class Dialogs;
class PreviewWindow;
}

namespace zent::log2 {

class LogGridModel;
class LogbookStore;
class TForm1;

// The listing's bands and columns in report units (1/96 inch) on a
// landscape US Letter sheet with 9.906 mm margins.
ReportSpec logbookListingSpec();
// The printed fields of each row the grid shows, in the grid's order.
std::vector<QStringList> logbookListingRows(const LogGridModel& model, const LogbookStore& store);

class TPrintLogbook : public QWidget {
    Q_OBJECT
public:
    TPrintLogbook(TForm1& main, Dialogs& dialogs);
    ~TPrintLogbook() override;

    Button* Button1; // Print Current Logbook
    PreviewWindow& preview() { return *preview_; }

    void Button1Click();
    // Back to the style that was active when printing started; the main window shows again.
    void restoreStyle();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    TForm1& main_;
    std::unique_ptr<PreviewWindow> preview_;
    QString remembered_;
    bool printing_ = false;
};

} // namespace zent::log2
