/*
 * Sets only the object name and title; PreviewWindow does the rest.
 */
#include "PrntPrev.h"

namespace radiotools {

TPrintpreview::TPrintpreview(zent::Dialogs& dialogs, QWidget* parent)
    : PreviewWindow(QStringLiteral("Printpreview"), QStringLiteral("Mailing Label Preview"), dialogs, parent) {}

} // namespace radiotools
