#include "RadioLink.h"

#include "RadioItems.h"

namespace zent::log2 {

std::unique_ptr<LinkClient> followRadioItems(const QString& service, QObject* context,
                                             std::function<void(const QString&)> onFrequency,
                                             std::function<void(const QString&)> onMode,
                                             std::function<void(bool connected)> onLink) {
    auto link = std::make_unique<LinkClient>(service);
    if (onLink) QObject::connect(link.get(), &LinkClient::connectedChanged, context, std::move(onLink));
    QObject::connect(link.get(), &LinkClient::dataReceived, context,
                     [onFrequency = std::move(onFrequency), onMode = std::move(onMode)](
                         const QString& topic, const QString& item, const QString& value) {
                         if (topic != QLatin1String(kRadioTopic)) return;
                         if (item == QLatin1String(kFrequencyItem)) onFrequency(value);
                         else if (item == QLatin1String(kModeItem)) onMode(value);
                     });
    link->advise(QLatin1String(kRadioTopic), QLatin1String(kFrequencyItem));
    link->advise(QLatin1String(kRadioTopic), QLatin1String(kModeItem));
    link->start();
    return link;
}

} // namespace zent::log2
