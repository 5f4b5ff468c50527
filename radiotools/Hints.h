#pragma once
// The large-print hint window: the hint of the control under the mouse in
// very large letters, for operators with low vision. The main window's hint
// handler writes each hint into Label1.
#include "Controls.h"

#include <QWidget>

namespace radio {

class THintBox : public QWidget {
public:
    explicit THintBox(QWidget* parent = nullptr);
    zent::Label* Label1;
};

} // namespace radio
