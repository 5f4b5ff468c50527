#pragma once
// The ADIF window of zentLog2 (unit QOR_ADIF): "ZENT to ADIF" writes a chosen
// logbook as an ADIF file; "ADIF to ZENT" reads ADIF files into the staging
// grid, where the operator checks them, and builds a new logbook from it.
#include "AdifStaging.h"
#include "LogbookStore.h"
#include "StagingModel.h"

#include "Controls.h"
#include "Dialogs.h"

#include <QAbstractTableModel>
#include <QMainWindow>

#include <functional>
#include <vector>

class QAction;
class QProgressBar;
class QTableView;
class QTimer;

namespace zent::log2 {

// A logbook's 27 fields in file order, for display only.
class LogbookFieldsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LogbookFieldsModel(const LogbookStore& store, QObject* parent = nullptr)
        : QAbstractTableModel(parent), store_(store) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    void reload() { beginResetModel(); endResetModel(); }

private:
    const LogbookStore& store_;
};

class TADIFform : public QMainWindow {
    Q_OBJECT
public:
    // `programDir` ends with a separator; its "logbooks" folder is where files are chosen and built.
    TADIFform(QString programDir, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TADIFform() override;

    // The logbook window, shown again when this one is left, and the path of
    // the logbook it has open (never replaced by a build).
    void setMainWindow(QWidget* main, std::function<QString()> openLogbookPath);
    // The country look-up that fills what an imported contact lacks (QTH,
    // prefix, zones); unset: nothing is filled.
    void setEntityOfCall(EntityOfCall entityOf) { entityOf_ = std::move(entityOf); }
    // The two ways the logbook window opens this one.
    void openForExport();
    void openForImport();

    // ---- components (names of the window's design) ----
    Button *BitBtn1, *BitBtn3, *Button1; // "ZENT to ADIF", "ADIF to ZENT" (twice)
    Button *Button3, *Button14;          // "Build the ZENT Logbook", "Review New ZENT Logbook"
    CheckBox *CheckBox1, *CheckBox2;     // save as txt; "Is this DigiPan?"
    Label *Label1, *Label3, *Label6;     // "or txt (checked).", the note on logbooks in use, record counter
    Label* StaticText1;                  // one-line progress text
    QTableView* StringGrid1;             // staging grid
    Memo *Memo3, *Memo1;                 // raw ADIF, help
    QTableView *DBGrid1, *DBGrid2;       // the new logbook, the exported logbook
    QProgressBar* ProgressBar1;
    StatusBar* StatusBar1;
    QAction *Exit1, *Help2;

    // ---- handlers ----
    void BitBtn1Click();  // ZENT to ADIF
    bool Button10Click(); // choose the logbook to export; false when cancelled or unreadable
    void Button15Click(); // both directions usable again
    void BitBtn3Click();  // ADIF to ZENT
    void Button3Click();  // Build the ZENT Logbook
    bool Button9Click();  // builds and saves; false when nothing was written
    void Button14Click(); // Review New ZENT Logbook
    void Help2Click();
    void Exit1Click();
    DialogButton CenteredMessageDlg(const QString& text, DialogKind kind,
                                    const std::vector<DialogButton>& buttons = {DialogButton::Ok});

    StagingModel& staging() { return *staging_; }
    const LogbookStore& reviewLogbook() const { return reviewDb_; }
    QString newLogbookName() const { return newLogbook_; }
    // The raw text of an import is still being put into Memo3.
    bool rawTextLoading() const { return !rawPending_.isEmpty(); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildWidgets();
    void setStatusFile(const QString& text);
    void showMain();
    void startRawText(QString text);
    void fillRawText();

    QString programDir_;
    Dialogs& dialogs_;
    QWidget* main_ = nullptr;
    std::function<QString()> openLogbookPath_;
    EntityOfCall entityOf_;
    LogbookStore adifDb_;   // the logbook being exported (read only)
    LogbookStore reviewDb_; // the logbook just built (read only)
    StagingModel* staging_;
    LogbookFieldsModel *exportModel_, *reviewModel_;
    QString exportPath_;  // the chosen logbook
    QString newLogbook_;  // name of the logbook to build, without ".cds"
    QTimer* rawFill_;
    QString rawPending_;  // raw text still to show
    qsizetype rawDone_ = 0;
};

} // namespace zent::log2
