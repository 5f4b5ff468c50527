#pragma once
// The operating hints window: the station's Instructions.txt, read once at
// start.
#include "Controls.h"

#include <QWidget>

namespace radio {

struct Station;

class TOperatingHintBox : public QWidget {
public:
    explicit TOperatingHintBox(Station& station, QWidget* parent = nullptr);
    zent::Memo* Memo1;
};

} // namespace radio
