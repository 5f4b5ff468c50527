// "DX Spots": a small always-on-top copy of the DX cluster window's spot list.
#pragma once

#include "Controls.h"

#include <QMainWindow>

#include <functional>

class QAction;

namespace zent {

class TDisplayWindow : public QMainWindow {
public:
    explicit TDisplayWindow(QWidget* parent = nullptr);

    ListBox* ListBox1;
    QAction* Exit1;                 // "Exit" > "Exit"
    QAction* Clear1;                // "Commands" > "Clear"
    QAction* ClearALLMainDXCluster1;

    // Set by the cluster window.
    std::function<void(const QString& line)> OnTune;   // a double-clicked line
    std::function<void()> OnClearAll;                  // empty the cluster's spot list
    std::function<void()> OnExit;                      // uncheck "Window ?"

    // Replaces the list by `items` and selects the last line.
    void copySpots(const QStringList& items);
    // The same when the list already holds the spot list's earlier lines:
    // the new ones are added (the oldest going past `maxCount`), the last
    // selected.
    void appendSpots(const QStringList& lines, int maxCount);

    void ListBox1DblClick();
    void Exit1Click();
};

}  // namespace zent
