#pragma once
// The large-print "Input Form": a big edit box that speaks what is typed and,
// on Enter, hands its text to the entry field of the logbook window that last
// had the focus.
#include "Controls.h"

#include <QWidget>

namespace zent::log2 {

class TForm1;

class TFreqForm : public QWidget {
    Q_OBJECT
public:
    // Created at start after the logbook window, which it registers with.
    explicit TFreqForm(TForm1& main);
    ~TFreqForm() override;

    Edit* Edit1;

    void showAndFocus();
    void Edit1Enter();
    void Edit1KeyDown(int& key);
    void Edit1Exit();

private:
    TForm1& main_;
};

} // namespace zent::log2
