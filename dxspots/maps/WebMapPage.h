// The web engine's side of the web map: the page, its guard and the one
// object the page may call.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace zent {

// The only program object the page sees ("external" on its channel): it can
// ask for a window caption, nothing else.
class MapCaptionBridge : public QObject {
    Q_OBJECT
public:
    std::function<void(const QString&)> onCaption;
    Q_INVOKABLE void setCaption(const QString& caption);
};

// The address of the page; navigation anywhere else is refused.
QString webMapPageUrl();

// True when the web engine can start in this process; otherwise why not.
bool webEngineCanRun(QString* whyNot);

}  // namespace zent
