/*
 * Collects addresses in one editable memo and turns them into label pages in a preview window that
 * is owned elsewhere. Menu entries click hidden buttons, whose handlers call the window's own
 * methods. setPreview has to be called first: until then previewing and printer setup do nothing.
 * PreviewBtnClick hands the memo's text to layOutLabels and shows the preview only if every line
 * found a page.
 */
#include "PrevPrint.h"

#include "PrntPrev.h"

#include "Dialogs.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

namespace radiotools {

TPrtFm::TPrtFm(zent::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), dialogs_(dialogs) {
    using zent::Button;
    using zent::Label;
    setObjectName(QStringLiteral("PrtFm"));
    setWindowTitle(QStringLiteral("Address Printing"));
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    Label1 = new Label(QStringLiteral("Label1"), QStringLiteral("Callbook Address Label Printing"), central);
    Label2 = new Label(QStringLiteral("Label2"), QStringLiteral("Edit the address info directly on the screen"), central);
    Memo1 = new zent::Memo(QStringLiteral("Memo1"), central);
    Memo1->setFont(QFont(QStringLiteral("Courier New"), 12));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette p = Memo1->palette();
    p.setColor(QPalette::Base, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    p.setColor(QPalette::Text, Qt::black);
    Memo1->setPalette(p);
    Memo1->setLines({QStringLiteral("Callbook Addresses"), QString(), QString()});
    Memo1->setAccessibleName(QStringLiteral("Addresses"));
    Label2->setBuddy(Memo1);
    Button2 = new Button(QStringLiteral("Button2"), QStringLiteral("Clear"), central);
    Button2->setToolTip(QStringLiteral("Clear the Address list"));
    Button1 = new Button(QStringLiteral("Button1"), QStringLiteral("Quit"), central);
    SetupBtn = new Button(QStringLiteral("SetupBtn"), QStringLiteral("Printer setup"), central);
    PreviewBtn = new Button(QStringLiteral("PreviewBtn"), QStringLiteral("Preview  pages"), central);
    // These three stay out of the layout as well; they serve as click targets for the menu
    // entries.
    for (Button* b : {Button1, SetupBtn, PreviewBtn}) b->hide();
    column->addWidget(Label1);
    column->addWidget(Label2);
    column->addWidget(Memo1, 1);
    column->addWidget(Button2, 0, Qt::AlignLeft);
    setCentralWidget(central);

    // The inner lambda takes `b` by value because the connection outlives this call and its
    // parameters.
    auto item = [this](const QString& menu, const QString& text, Button* b) {
        QAction* a = menuBar()->addMenu(menu)->addAction(text);
        connect(a, &QAction::triggered, this, [b] { b->click(); });
        return a;
    };
    item(QStringLiteral("Quit"), QStringLiteral("Quit"), Button1);
    item(QStringLiteral("Printer Setup"), QStringLiteral("Setup"), SetupBtn);
    item(QStringLiteral("Preview/Print"), QStringLiteral("Preview/Print"), PreviewBtn);
    QAction* about = menuBar()->addMenu(QStringLiteral("About"))->addAction(QStringLiteral("About"));
    connect(about, &QAction::triggered, this, [this] { About1Click(); });

    Button2->OnClick = [this] { Memo1->clear(); };
    Button1->OnClick = [this] { Button1Click(); };
    SetupBtn->OnClick = [this] { SetupBtnClick(); };
    PreviewBtn->OnClick = [this] { PreviewBtnClick(); };

    resize(456, 297 + menuBar()->sizeHint().height());
    // Centring comes after resize, since rect() has to hold the final size. Without a primary
    // screen the position is left alone.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Lines are appended as given, with no separator added, so a blank line between two addresses must
// come from the caller.
void TPrtFm::addAddress(const QStringList& lines) {
    for (const QString& line : lines) Memo1->addLine(line);
    showList();
}

void TPrtFm::showList() {
    if (isHidden()) show();
    // Needed for a window that is already open but covered by another.
    raise();
}

// `lines` is a copy that is used up page by page, so the caller's text stays whole and can be
// previewed again.
bool layOutLabels(TPrintpreview& preview, QStringList lines, const QFont& font) {
    preview.newJob();
    zent::PrintJob& job = preview.job();
    job.setInchMargins(0.1, 0.1, 0.1, 0.1);
    // Takes its size from the margin area, so the margins must be set before this line.
    const QRect rect(QPoint(0, 0), job.marginRect().size());
    for (;;) {
        int laidOut = 0;
        // Remembered because memoOut shortens `lines` by what it placed; a shorter list counts as
        // progress, just as a non-zero laidOut does.
        const int before = int(lines.size());
        job.memoOut(rect, lines, font, &laidOut, true);
        if (lines.isEmpty()) return true;
        // A page that takes nothing would be followed by such pages for ever.
        if (laidOut == 0 && int(lines.size()) == before) {
            job.clear();
            return false;
        }
        // Reached only while text is left, so no blank page follows the last one.
        job.newPage();
    }
}

void TPrtFm::PreviewBtnClick() {
    if (!preview_) return;
    // Stops whatever the device still has in hand before the pages are replaced.
    preview_->device().abort();
    // An empty memo splits into one empty line and not into none, so layOutLabels still gets a
    // line to place. The memo's own font is used, so changing it on screen changes the labels too.
    if (!layOutLabels(*preview_, Memo1->text().split(QLatin1Char('\n')), Memo1->font())) {
        dialogs_.error(QString(), QStringLiteral("The address text does not fit on a page with this printer and "
                                                 "font; nothing can be printed."));
        return;
    }
    preview_->showPreview();
}

// Quitting drops the print job but does not clear the memo.
void TPrtFm::Button1Click() {
    if (preview_) preview_->device().abort();
    close();
}

// Works on the preview's own printer, so the settings reach the device the labels are laid out
// for.
void TPrtFm::SetupBtnClick() {
    if (preview_) dialogs_.printerSetup(preview_->device().printer());
}

void TPrtFm::About1Click() {
    dialogs_.information(QString(),
                         QStringLiteral("Prints from the Callbook.  Add addresses from the Callbook module buttons."));
}

} // namespace radiotools
