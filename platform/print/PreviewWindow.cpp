/*
 * Shows a recorded or loaded job page by page and sends it to a print device or a page file.
 * Buttons, menus and keys end in displayPage(), which sets the page number and asks the box to
 * repaint; the repaint comes back through OnPaint to paintPage(), which lets the job draw into the
 * box. A zero-interval timer lays out pending pages in slices, and the same slice routine
 * refreshes the buttons and captions. A caller starts with newJob(), draws through job(), then
 * calls preview() or showPreview(); printing and saving first finish the layout, since they go by
 * the page count.
 */
#include "PreviewWindow.h"

#include "PageStream.h"

#include "Dialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zent {

namespace {
const QString kStreamFilter = QStringLiteral("Stream (*.stm)|*.stm|All files (*.*)|*.*");
} // namespace

PageBox::PageBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PaintBox1"));
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setToolTip(QStringLiteral("Left click zooms in, right click zooms out"));
    setAccessibleName(QStringLiteral("Page"));
    setAccessibleDescription(
        QStringLiteral("Plus zooms in, minus zooms out; Page Up, Page Down, Home and End turn the pages"));
}

void PageBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (OnPaint) OnPaint(painter);
}

void PageBox::mousePressEvent(QMouseEvent* e) {
    if (!OnZoom) return;
    if (e->button() == Qt::LeftButton) OnZoom(true);
    else if (e->button() == Qt::RightButton) OnZoom(false);
}

void PageBox::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    // The = key counts as plus, which on many keyboards is its shifted character. A key that has
    // no handler set falls through to QWidget, so a parent can still use it.
    if (OnZoom && (key == Qt::Key_Plus || key == Qt::Key_Equal)) OnZoom(true);
    else if (OnZoom && key == Qt::Key_Minus) OnZoom(false);
    else if (OnPageKey && (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End))
        OnPageKey(key);
    else QWidget::keyPressEvent(e);
}

PreviewWindow::PreviewWindow(const QString& name, const QString& caption, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Tool), dialogs_(dialogs), device_(std::make_unique<PrinterDevice>()) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    FirstBtn = new Button(QStringLiteral("FirstBtn"), QStringLiteral("First"), central);
    PriorBtn = new Button(QStringLiteral("PriorBtn"), QStringLiteral("Previous"), central);
    NextBtn = new Button(QStringLiteral("NextBtn"), QStringLiteral("Next"), central);
    LastBtn = new Button(QStringLiteral("LastBtn"), QStringLiteral("Last"), central);
    for (Button* b : {FirstBtn, PriorBtn, NextBtn, LastBtn}) {
        b->setToolTip(b->caption());
        top->addWidget(b);
    }
    PrintBtn = new Button(QStringLiteral("PrintBtn"), QStringLiteral("Print"), central);
    Button6 = new Button(QStringLiteral("Button6"), QStringLiteral("Close"), central);
    SaveBtn = new Button(QStringLiteral("SaveBtn"), QStringLiteral("Save"), central);
    LoadBtn = new Button(QStringLiteral("LoadBtn"), QStringLiteral("Load"), central);
    // Hidden but still wired: the Print and Quit menu entries work by clicking PrintBtn and
    // Button6.
    for (Button* b : {PrintBtn, Button6, SaveBtn, LoadBtn}) b->hide();
    top->addStretch();
    Label1 = new Label(QStringLiteral("Label1"), QStringLiteral("Click Screen to Enlarge"), central);
    top->addWidget(Label1);
    column->addLayout(top);

    sb = new QScrollArea(central);
    sb->setObjectName(QStringLiteral("sb"));
    // The box keeps the size that zoom() and preview() give it; a resizable one would be stretched
    // to the viewport and could not be zoomed.
    sb->setWidgetResizable(false);
    sb->setAlignment(Qt::AlignCenter);
    PaintBox1 = new PageBox;
    PaintBox1->resize(365, 493);
    sb->setWidget(PaintBox1);
    column->addWidget(sb, 1);
    Panel2 = new Label(QStringLiteral("Panel2"), central);
    Panel2->setFrameShape(QFrame::Panel);
    PagesLbl = new Label(QStringLiteral("PagesLbl"), central);
    PagesLbl->setAccessibleName(QStringLiteral("Pages laid out"));
    PagesLbl->hide();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Panel2, 1);
    bottom->addWidget(PagesLbl);
    column->addLayout(bottom);
    setCentralWidget(central);

    QMenu* printMenu = menuBar()->addMenu(QStringLiteral("Print"));
    connect(printMenu->addAction(QStringLiteral("Print It")), &QAction::triggered, this, [this] { PrintBtn->click(); });
    QMenu* quitMenu = menuBar()->addMenu(QStringLiteral("Quit"));
    connect(quitMenu->addAction(QStringLiteral("Quit")), &QAction::triggered, this, [this] { Button6->click(); });

    FirstBtn->OnClick = [this] { displayPage(1); };
    PriorBtn->OnClick = [this] { displayPage(pageDisplaying_ - 1); };
    NextBtn->OnClick = [this] { displayPage(pageDisplaying_ + 1); };
    LastBtn->OnClick = [this] { displayPage(job_.pageCount()); };
    PrintBtn->OnClick = [this] { PrintBtnClick(); };
    Button6->OnClick = [this] { close(); };
    SaveBtn->OnClick = [this] { SaveBtnClick(); };
    LoadBtn->OnClick = [this] { LoadBtnClick(); };
    PaintBox1->OnPaint = [this](QPainter& p) { paintPage(p); };
    PaintBox1->OnZoom = [this](bool in) { zoom(in); };
    PaintBox1->OnPageKey = [this](int key) {
        if (key == Qt::Key_Home) displayPage(1);
        else if (key == Qt::Key_End) displayPage(job_.pageCount());
        else displayPage(pageDisplaying_ + (key == Qt::Key_PageDown ? 1 : -1));
    };
    layoutTimer_ = new QTimer(this);
    // With an interval of 0 the timer fires once the waiting events are handled, so input and
    // painting get their turn between slices.
    layoutTimer_->setInterval(0);
    connect(layoutTimer_, &QTimer::timeout, this, [this] { layoutSlice(); });
    // No page exists yet; displayPage() and showLayoutState() enable the buttons that have
    // somewhere to go.
    for (Button* b : {FirstBtn, PriorBtn, NextBtn, LastBtn}) b->setEnabled(false);
    resize(417, 557 + menuBar()->sizeHint().height());
}

PreviewWindow::~PreviewWindow() {
    layoutTimer_->stop();
    if (device_) device_->abort();
}

void PreviewWindow::setDevice(std::unique_ptr<PrintDevice> device) {
    // A document still open on the old device is dropped before that device is destroyed. The new
    // device's sheet takes effect with the next newJob() or loaded file, as the current job keeps
    // its own metrics.
    if (device_) device_->abort();
    device_ = std::move(device);
}

void PreviewWindow::newJob() { newJob(device_->metrics()); }

void PreviewWindow::newJob(const PageMetrics& metrics) {
    // The old job's timer must not outlive it, or it would go on firing for a job that has no more
    // rows to lay out.
    stopLayout();
    device_->abort();
    job_.newJob(metrics);
}

bool PreviewWindow::layingOut() const { return layoutTimer_->isActive(); }

void PreviewWindow::stopLayout() {
    layoutTimer_->stop();
    PagesLbl->hide();
}

// One timer tick: lays out some rows, then brings the window up to date. The first page to appear
// is displayed at once; later ones change just the captions and buttons, so the operator stays on
// the page being read. The signal goes out when the count changed or the layout ended, not on each
// tick.
void PreviewWindow::layoutSlice() {
    const int before = job_.pageCount();
    const bool complete = job_.layoutMore(kLayoutSliceRows);
    if (complete) layoutTimer_->stop();
    const int count = job_.pageCount();
    if (before == 0 && count > 0) displayPage(1);
    else showLayoutState();
    if (complete || count != before) emit pagesKnown(count, complete);
}

void PreviewWindow::showLayoutState() {
    const bool complete = job_.layoutComplete();
    const int count = job_.pageCount();
    if (count >= 1 && pageDisplaying_ <= count)
        Panel2->setCaption(complete ? QStringLiteral("Page %1 of %2").arg(pageDisplaying_).arg(count)
                                    : QStringLiteral("Page %1 of ...").arg(pageDisplaying_));
    // These follow the pages known so far, so Last goes to the newest page laid out, and both
    // buttons can come alive again as more arrive.
    NextBtn->setEnabled(pageDisplaying_ < count);
    LastBtn->setEnabled(pageDisplaying_ < count);
    PagesLbl->setCaption(QStringLiteral("%1 pages laid out so far").arg(count));
    PagesLbl->setVisible(!complete);
}

void PreviewWindow::finishLayout() {
    if (job_.layoutComplete()) return;
    job_.finishLayout();
    // One more slice on the finished layout does the closing work: it stops the timer, updates the
    // captions and emits pagesKnown() with complete set.
    layoutSlice();
}

void PreviewWindow::preview() {
    // Recording has to end first, because the job does not render a page until it is done.
    job_.donePrinting();
    // Page 1 now; the rest between events.
    job_.layoutUntil(1);
    if (!job_.layoutComplete()) layoutTimer_->start();
    // The page on screen has the shape of the sheet it prints on: a
    // landscape report is not squeezed into an upright box.
    const QSize sheet = job_.metrics().sheet, box = PaintBox1->size();
    // Width and height are swapped only if sheet and box differ in direction: a 365 x 493 box
    // becomes 493 x 365 for a landscape sheet. A zoomed box keeps its zoom, and a square sheet
    // counts as upright.
    if (!sheet.isEmpty() && (sheet.width() > sheet.height()) != (box.width() > box.height()))
        PaintBox1->resize(box.height(), box.width());
    displayPage(1);
}

void PreviewWindow::showPreview() {
    preview();
    // Qt takes a window into its list of modal windows when it is shown
    // modal and out of it when it is hidden modal; a modality changed while
    // the window is up is never undone, and every other window stays blocked
    // after it has gone. So the modality changes only while it is hidden.
    if (!isVisible()) setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    // The page box handles the zoom and paging keys, so it needs the focus for them to work
    // straight away.
    PaintBox1->setFocus();
}

void PreviewWindow::displayPage(int page) {
    const int count = job_.pageCount();
    // Numbers outside the known pages are ignored, which lets the callers pass current - 1,
    // current + 1 or an empty job's count without checking.
    if (page < 1 || page > count) return;
    pageDisplaying_ = page;
    FirstBtn->setEnabled(page > 1);
    PriorBtn->setEnabled(page > 1);
    showLayoutState();
    PaintBox1->update();
}

void PreviewWindow::paintPage(QPainter& painter) {
    const QRect box = PaintBox1->rect();
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so it is drawn
    // one smaller to keep its right and bottom edges inside the box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.fillRect(box.adjusted(1, 1, -1, -1), Qt::white);
    job_.renderPage(pageDisplaying_, painter, QRectF(box));
}

void PreviewWindow::zoom(bool in) {
    const QSize size = PaintBox1->size();
    // Each step changes a side by about 17.5%: 365 x 493 gives dx = 127 / 2 = 63 and dy = 172 / 2
    // = 86, so zooming in makes 428 x 579. Zooming out again takes its share of the larger size
    // and gives 354 x 478, not the starting size.
    const int dx = int(size.width() * 0.35) / 2;
    const int dy = int(size.height() * 0.35) / 2;
    PaintBox1->hide();
    if (in) {
        PaintBox1->resize(size.width() + dx, size.height() + dy);
        sb->horizontalScrollBar()->setValue(sb->horizontalScrollBar()->value() + dx / 2);
        sb->verticalScrollBar()->setValue(sb->verticalScrollBar()->value() + dy / 2);
    } else if (size.width() - dx > 0 && size.height() - dy > 0) {
        PaintBox1->resize(size.width() - dx, size.height() - dy);
    }
    PaintBox1->show();
}

// Draws the pages into a document the caller has already begun, then ends it, or aborts it at the
// first failure. The status caption is put back either way.
bool PreviewWindow::printPages(int from, int to) {
    const QString before = Panel2->caption();
    bool ok = true;
    // Each page is drawn over the whole printable area, whichever way it is printed.
    for (int p = from; p <= to && ok; ++p) {
        Panel2->setCaption(QStringLiteral("Printing page %1 of %2").arg(p).arg(job_.pageCount()));
        // begin() already provides the first sheet; a newPage() there would put out a blank one.
        if (p > from) ok = device_->newPage();
        if (ok) {
            QPainter* painter = device_->painter();
            const QPaintDevice* target = painter ? painter->device() : nullptr;
            if (!painter || !target) ok = false;
            else job_.renderPage(p, *painter, QRectF(0, 0, target->width(), target->height()));
        }
    }
    if (ok) ok = device_->end();
    else device_->abort();
    Panel2->setCaption(before);
    return ok;
}

bool PreviewWindow::printAll() {
    job_.donePrinting();
    finishLayout();
    // An empty job has nothing to print, which is not a device failure, so it counts as success.
    if (job_.pageCount() < 1) return true;
    if (!device_->begin(Title)) return false;
    return printPages(1, job_.pageCount());
}

// Prints one page as a document of its own, with its own begin() and end(). A page number outside
// the job prints nothing and still returns true.
bool PreviewWindow::printPage(int page) {
    job_.donePrinting();
    finishLayout();
    if (page < 1 || page > job_.pageCount()) return true;
    if (!device_->begin(Title)) return false;
    return printPages(page, page);
}

void PreviewWindow::PrintBtnClick() {
    job_.donePrinting();
    // The dialog offers every page.
    finishLayout();
    const int count = job_.pageCount();
    if (count < 1) return;
    // The dialog works on the device's own printer, so a document still open there is dropped
    // first.
    device_->abort();
    const std::optional<PrintChoice> choice = dialogs_.print(device_->printer(), 1, count);
    if (!choice) return;
    bool ok = true;
    if (choice->range == PrintChoice::Range::All) {
        ok = printAll();
    } else if (choice->range == PrintChoice::Range::Pages) {
        // With 5 pages, a choice of 0 to 9 becomes 1 to 5, while 7 to 9 becomes 7 to 5 and prints
        // nothing. Each page goes through printPage(), so 2 to 4 makes three documents.
        const int from = std::max(1, choice->from);
        const int to = std::min(count, choice->to);
        for (int p = from; p <= to && ok; ++p) ok = printPage(p);
        if (from <= to) displayPage(to);
    }
    if (!ok) dialogs_.error(QString(), QStringLiteral("The pages could not be printed."));
}

bool PreviewWindow::saveToFile(const QString& path) {
    if (!job_.done()) return false;
    // savePageStream() writes as many pages as are known at that moment, so the rest must be laid
    // out first.
    finishLayout();
    QString error;
    if (savePageStream(path, job_, &error)) return true;
    dialogs_.error(QString(), error);
    return false;
}

bool PreviewWindow::loadFromFile(const QString& path) {
    device_->abort();
    // A job still being recorded belongs to its caller.
    if (job_.recording()) return false;
    QString error;
    std::optional<std::vector<QPicture>> pages = loadPageStream(path, &error);
    if (!pages) {
        dialogs_.error(QString(), error);
        return false;
    }
    // Reached only with a file that was read in full, so a refused one leaves a running layout
    // undisturbed. The file holds no sheet size; the pages take the metrics of the current device.
    stopLayout();
    job_.adoptPages(device_->metrics(), std::move(*pages));
    displayPage(1);
    return true;
}

void PreviewWindow::SaveBtnClick() {
    if (auto path = dialogs_.saveFile({QStringLiteral("Save Preview images as file  "), QString(), kStreamFilter, 0,
                                       QStringLiteral("stm")}))
        saveToFile(*path);
}

void PreviewWindow::LoadBtnClick() {
    if (auto path = dialogs_.openFile({QStringLiteral("Select Preview file to load"), QString(), kStreamFilter, 0,
                                       QStringLiteral("stm")}))
        loadFromFile(*path);
}

void PreviewWindow::closeEvent(QCloseEvent* e) {
    // A job whose pages are not all laid out is of no use once its window
    // has gone; whatever feeds its rows is let go with it.
    if (!job_.layoutComplete()) job_.clear();
    stopLayout();
    device_->abort();
    QMainWindow::closeEvent(e);
    emit closed();
}

} // namespace zent
