#pragma once
// The mailing label preview: the preview window that the address printing
// window lays its label pages out in. Both programs that print labels create
// one at start and keep it for the whole run.
#include "PreviewWindow.h"

namespace radiotools {

class TPrintpreview : public zent::PreviewWindow {
public:
    explicit TPrintpreview(zent::Dialogs& dialogs, QWidget* parent = nullptr);
};

} // namespace radiotools
