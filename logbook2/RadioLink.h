#pragma once
// The logbooks' link to the radio program: a client of its two items that
// tries again while the program is not running and never starts it.
#include "LinkClient.h"

#include <functional>
#include <memory>

namespace zent::log2 {

// Advises both items on `service` and starts the client; each item's text
// goes to its handler (on the thread of `context`, while it lives); `onLink`
// hears the link come and go.
std::unique_ptr<LinkClient> followRadioItems(const QString& service, QObject* context,
                                             std::function<void(const QString&)> onFrequency,
                                             std::function<void(const QString&)> onMode,
                                             std::function<void(bool connected)> onLink = {});

} // namespace zent::log2
