#pragma once
// The callbook window: looks a U.S. call sign up at a callbook service that
// speaks lines over TCP, shows the listing and hands its values to the window
// it serves (the logbook's contact entry, or the radio program's caption).
//
// The socket lives on the GUI thread; lines are split as they arrive, bounded
// and cleaned, and go through the receive filter in arrival order. A look-up
// is read once its listing is complete, once the service has gone quiet after
// a usable listing, or given up after a time-out; a partial listing fills
// nothing.
#include "CallbookListing.h"

#include "Controls.h"
#include "Timer.h"

#include <QAbstractSocket>
#include <QElapsedTimer>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTcpSocket;
class QTimer;

namespace zent {
class Dialogs;
class LineSplitter;
}

namespace zent::callbook {

inline constexpr quint16 kDefaultPort = 5000;

// Where the service is: Callbook.ini in the station's settings folder,
// [Callbook] Host= and Port=. A missing file or key gives the defaults.
struct CallbookSettings {
    QString host = QStringLiteral("callbook.invalid");
    quint16 port = kDefaultPort;
};
CallbookSettings readCallbookSettings(const QString& folder);

// What the window needs from the program that carries it.
struct CallbookServices {
    Dialogs* dialogs = nullptr;
    CallbookSettings settings;
    QString ownCall;            // the station's call sign; empty: every line clears the filter
    bool radioProgram = false;  // the radio program's copy: its messages, summary always, nothing filled
    std::function<QString()> mode;                        // "C" summary, "CF" summary and fill
    std::function<void(const QString&)> setMainCaption;   // the served window's caption
    std::function<void(const Listing&)> fill;             // the contact entry ("CF")
    std::function<void()> restoreMainCaption;             // EXIT > Exit of the radio program's copy
    // The address-printing list; without it "Add to Printing" and Print are not offered.
    std::function<void()> showPrintList;
    std::function<void(const QStringList&)> appendPrintList;
    int connectTimeoutMs = 10000;
    int answerTimeoutMs = 10000;
};

class TCallbookForm : public QMainWindow {
public:
    explicit TCallbookForm(CallbookServices services, QWidget* parent = nullptr);
    ~TCallbookForm() override;

    // Hands over the address-printing list when the program creates it after this window.
    void setPrintList(std::function<void()> show, std::function<void(const QStringList&)> append);

    // ---- components ----
    Button *Button40, *Button42, *Button41, *Button1; // Request Callbook, Find Call, Disconnect, Add to Printing
    Edit* Edit14;
    Label* Label1;
    Label *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11, *Label12,
        *Label13, *Label14;
    Label* Label16;
    Memo *memRcvMessage, *memRcvMessage2, *Memo5;
    StatusBar* StatusBar1;
    Timer* Timer2;
    QMenu *EXIT1, *Print1, *Display1, *Help1, *About1;
    QAction *Exit2, *Hide1, *Print2, *oggleFullPartial1, *Help2, *About2;

    // ---- handlers ----
    void FormCreate();
    void Button40Click(); // connect
    void Button42Click(); // send the call sign
    void Button44Click(); // the look-up timer: read the listing when it is ready
    void Button41Click(); // disconnect
    void Button1Click();  // address to the printing list
    void Exit2Click();
    void Hide1Click();
    void Display1Click();
    void oggleFullPartial1Click();
    void Help2Click();
    void About2Click();

    bool connected() const;
    bool connecting() const;
    bool lookupPending() const { return lookupPending_; }
    const QString& host() const { return svc_.settings.host; }
    QTcpSocket* socket() const { return socket_; }

private:
    void buildWidgets();
    void buildMenus();
    void buildPrintMenu();
    void showIdle();
    void showConnected();
    void clearLabels();
    void information(const QString& text);
    // The same, shown once the running socket handler has returned.
    void informationLater(const QString& text);
    void onConnected();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);
    void onStateChanged(QAbstractSocket::SocketState state);
    void onReadyRead();
    void handleLine(const QString& line);
    void sendLine(const QString& text);
    void sendCall();
    void readListingNow();
    void endLookup();
    void connectFailed(const QString& why);
    void setStatus(const QString& text, bool green = false);

    CallbookServices svc_;
    QTcpSocket* socket_;
    QTimer* connectTimer_;
    std::unique_ptr<LineSplitter> splitter_;
    LineFilter filter_;
    bool connectedMode_ = false;   // traffic mirrored into the listing while set
    bool closingByUs_ = false;     // a disconnect we asked for (no drop message)
    bool lookupPending_ = false;
    bool listingShown_ = false;    // Memo5 keeps the listing read until the next look-up
    bool sendOnConnect_ = false;   // a look-up asked for while the connect was under way
    int linesAtLastTick_ = 0;
    QElapsedTimer lookupClock_;
    int answerLines_ = 0;          // lines since the call sign went (or the connect)
    bool batching_ = false;        // lines of one read are being handled
    bool readQueued_ = false;      // the rest of the received bytes waits for the next turn
    void mirrorTraffic();
    bool readChunk();
    void answerTooLong();
};

} // namespace zent::callbook
