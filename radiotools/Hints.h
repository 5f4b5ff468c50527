#pragma once
// The large-print hint window: the hint of the control under the mouse (or
// just reached by the keyboard) in very large letters, for operators with low
// vision. The main window's hint handler writes each hint into Label1.
//
// The window is on screen only while hints are on and it has a hint to show:
// an empty stay-on-top box would only cover the frequency display.
#include "Controls.h"

#include <QWidget>

namespace radio {

class THintBox : public QWidget {
public:
    explicit THintBox(QWidget* parent = nullptr);
    zent::Label* Label1;

    // The hints switch: off hides the window; on shows it once it has a hint.
    void setHintsOn(bool on);
    bool hintsOn() const { return hintsOn_; }
    // The current hint ("" when the mouse left a control or it has none).
    void setHint(const QString& text);

private:
    void follow();
    bool hintsOn_ = false;
    bool followQueued_ = false;
};

} // namespace radio
