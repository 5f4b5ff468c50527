#include "DisplayWindow1.h"

#include <QMenuBar>

namespace zent {

TDisplayWindow::TDisplayWindow(QWidget* parent) : QMainWindow(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("DisplayWindow"));
    setWindowTitle(QStringLiteral("DX Spots"));
    ListBox1 = new ListBox(QStringLiteral("ListBox1"), this);
    ListBox1->setFont(QFont(QStringLiteral("Courier New")));
    ListBox1->setToolTip(QStringLiteral("Double-click DX  to go to frequency on VFO A."));
    ListBox1->setUniformItemSizes(true);   // refilled whole with up to 5,000 lines
    setCentralWidget(ListBox1);

    QMenu* exitMenu = menuBar()->addMenu(QStringLiteral("Exit"));
    Exit1 = exitMenu->addAction(QStringLiteral("Exit"));
    QMenu* commands = menuBar()->addMenu(QStringLiteral("Commands"));
    Clear1 = commands->addAction(QStringLiteral("Clear"));
    ClearALLMainDXCluster1 = commands->addAction(QStringLiteral("Clear ALL Main DXCluster"));
    ClearALLMainDXCluster1->setToolTip(QStringLiteral("Clears all entries in the DXCluster list"));

    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
    connect(Clear1, &QAction::triggered, this, [this] { ListBox1->clear(); });
    connect(ClearALLMainDXCluster1, &QAction::triggered, this, [this] {
        if (OnClearAll) OnClearAll();
    });
    ListBox1->OnDblClick = [this] { ListBox1DblClick(); };
    resize(640, 240);
}

void TDisplayWindow::copySpots(const QStringList& items) {
    ListBox1->setItems(items);
    if (!items.isEmpty()) ListBox1->setItemIndex(int(items.size()) - 1);
}

void TDisplayWindow::appendSpots(const QStringList& lines, int maxCount) {
    ListBox1->appendLimited(lines, maxCount);
    if (ListBox1->count() > 0) ListBox1->setItemIndex(ListBox1->count() - 1);
}

void TDisplayWindow::ListBox1DblClick() {
    const int i = ListBox1->itemIndex();
    if (i < 0) return;
    if (OnTune) OnTune(ListBox1->itemText(i));
}

void TDisplayWindow::Exit1Click() {
    if (OnExit) OnExit();
    close();
}

}  // namespace zent
