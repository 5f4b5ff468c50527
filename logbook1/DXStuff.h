#pragma once
// The DX check: a window that is never shown, relaying a typed call to the
// prefix library and its entity name to the main window.
#include "Controls.h"

#include <QWidget>

namespace zent::log1 {

class TForm1;

// The entity name of a call from the prefix library (empty when no rule
// names one). The call is cut to what the library's buffer takes.
QString EntityOfCall(const QString& call);

class TDXStuff : public QWidget {
public:
    explicit TDXStuff(TForm1& form);

    Edit* Edit1;    // the call
    Edit* Edit2;    // the entity name
    Button* Button1;

    void Button1Click();
    void Edit2Change();

private:
    TForm1& form_;
};

}  // namespace zent::log1
