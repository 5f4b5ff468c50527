#pragma once
// The print preview window: records a print job (PrintJob), shows its pages
// one at a time with zoom, prints all pages or a range through the print
// dialog, and saves and loads ".stm" page files.
//
// Showing the preview never waits: showPreview() shows the window and
// returns; closed() tells the caller when the operator is done with it.
//
// A job whose pages are still being laid out (PrintJob::adoptSource) shows
// page 1 as soon as it is known; the rest is laid out a slice at a time
// between events, and the status says "Page 1 of ..." until the count is
// known. Printing or saving lays out what is left first. Closing the window
// stops the layout and drops the unfinished job.
#include "PrintDevice.h"
#include "PrintJob.h"

#include "Controls.h"

#include <QMainWindow>

#include <memory>

class QScrollArea;
class QTimer;

namespace zent {

class Dialogs;

// The white paint box a page is drawn on. Left click (or "+") zooms in,
// right click (or "-") zooms out.
class PageBox : public QWidget {
    Q_OBJECT
public:
    explicit PageBox(QWidget* parent = nullptr);
    std::function<void(QPainter&)> OnPaint;
    std::function<void(bool in)> OnZoom;
    // Page Up, Page Down, Home, End: -1, +1, first, last.
    std::function<void(int key)> OnPageKey;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

class PreviewWindow : public QMainWindow {
    Q_OBJECT
public:
    PreviewWindow(const QString& name, const QString& caption, Dialogs& dialogs, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // ---- components (names of the window's design) ----
    Button *FirstBtn, *PriorBtn, *NextBtn, *LastBtn;
    Button *PrintBtn, *Button6, *SaveBtn, *LoadBtn; // hidden: Print, Close, Save, Load
    Label* Label1;      // "Click Screen to Enlarge"
    QScrollArea* sb;
    PageBox* PaintBox1;
    Label* Panel2;      // "Page n of m", "Printing page n of m"
    Label* PagesLbl;    // while pages are being laid out: how many are known

    // ---- the job ----
    PrintJob& job() { return job_; }
    const PrintJob& job() const { return job_; }
    PrintDevice& device() { return *device_; }
    void setDevice(std::unique_ptr<PrintDevice> device);
    // The document title given to the printer.
    QString Title;

    // A new job on the device's sheet (a document in progress is dropped).
    void newJob();
    // A new job on these metrics (tests, and callers that lay out for a fixed sheet).
    void newJob(const PageMetrics& metrics);
    // Finishes the job and shows page 1.
    void preview();
    // preview(), then the window shown above the others until it is closed.
    void showPreview();
    void displayPage(int page);
    int pageDisplaying() const { return pageDisplaying_; }
    // True while the rest of the pages is being laid out between events.
    bool layingOut() const;

    // Printing; both finish the job first. False when the device failed.
    bool printAll();
    bool printPage(int page);
    // "Print It": the print dialog, then all pages or each page of a range.
    void PrintBtnClick();
    // Files: a job not finished is not saved, nor replaced by a loaded one; a
    // refused file leaves the job as it was.
    bool saveToFile(const QString& path);
    bool loadFromFile(const QString& path);
    void SaveBtnClick();
    void LoadBtnClick();
    void zoom(bool in);

    // Rows laid out in one slice between events.
    static constexpr int kLayoutSliceRows = 2000;

signals:
    void closed();
    // More pages are known; `complete` once they all are.
    void pagesKnown(int count, bool complete);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void paintPage(QPainter& painter);
    void layoutSlice();
    void showLayoutState();
    void stopLayout();
    // Lays out what is left at once (printing and saving need every page).
    void finishLayout();
    bool printPages(int from, int to);

    Dialogs& dialogs_;
    PrintJob job_;
    std::unique_ptr<PrintDevice> device_;
    int pageDisplaying_ = 1;
    QTimer* layoutTimer_;
};

} // namespace zent
