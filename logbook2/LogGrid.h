#pragma once
// A grid of the logbook (the log grid of the LOG page, the editing grid of
// the Edit page). Its cell editor can be posted or cancelled from the
// navigator bar; its key events reach OnKeyDown like any other control's.
#include "Controls.h"

#include <QTableView>

namespace zent::log2 {

class LogGrid : public QTableView, public CommonEvents {
    Q_OBJECT
public:
    LogGrid(const QString& name, QWidget* parent = nullptr);

    // Writes / drops what the open cell editor holds; false when none is open.
    bool post();
    bool cancel();
    // Font of 12 points when on, 8 when off.
    void magnify(bool on);
    // Editing allowed (double click, F2 or typing) or read only.
    void setEditable(bool on);

private:
    QWidget* openEditor() const;
};

} // namespace zent::log2
