#pragma once
// The link monitor of an outside logging program: while switched on, once a
// second it asks the program serving "Hamscope" (topic "LogData") for its 23
// contact items and shows each with its prefix. It only reads: nothing goes
// to the radio or to that program. Everything is asynchronous, so a slow or
// absent server never holds up the station.
#include "Controls.h"
#include "Timer.h"

#include <QStringList>
#include <QWidget>

#include <array>

class QFrame;

namespace zent {
class LinkClient;
}

namespace radiotools {

struct MonitorItem {
    const char* item;
    const char* prefix;
};
extern const std::array<MonitorItem, 23> kMonitorItems;

// An item's value as the label shows it: one line, control characters
// dropped, at most kMaxShown characters.
QString MonitorText(const QString& value);
constexpr int kMaxShown = 200;

class TDDEform : public QWidget {
public:
    explicit TDDEform(QWidget* parent = nullptr);
    ~TDDEform() override;

    static constexpr int kTickMs = 1000;

    QFrame* Panel1;
    std::array<zent::Label*, 23> ItemLabels;
    zent::Label* Label24;        // "DISABLED" / "ENABLED"
    zent::RadioGroup* RadioGroup1; // "Servers"
    zent::Button* Button5;       // "Hamscope"
    zent::Timer* Timer1;

    void Button5Click();
    void RadioGroup1Click();
    void Timer1Timer();

    zent::LinkClient& client() { return *client_; }

private:
    void onData(const QString& topic, const QString& item, const QString& value);
    void onError();
    void showItem(int index, const QString& value);

    struct Request {
        QString item;
        quint64 round;
    };
    zent::LinkClient* client_;
    QList<Request> pending_;  // requested, not yet answered, in order
    quint64 round_ = 0;
};

} // namespace radiotools
