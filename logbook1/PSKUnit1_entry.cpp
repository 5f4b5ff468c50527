// Contact entry on the LOG page: the radio program's frequency and mode,
// the call with its filter, duplicate banner, DX check and prefix, Log It
// by button and hot key, and Clear; "Power" and "Log SSB as PSK" on the Set
// page.
#include "PSKUnit1.h"

#include "CTConvert.h"
#include "ContactLog.h"
#include "DXStuff.h"
#include "EntityPrefixes.h"
#include "RACForm.h"
#include "SystemHotKey.h"

#include "RadioItems.h"
#include "RadioLink.h"

#include "Dialogs.h"
#include "LinkClient.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace zent::log1 {

using namespace zent::log2;

inline constexpr const char* kHotKeyRefused = "Unable to assign Alt-RETURN as hotkey.";

void TForm1::bindEntry() {
    auto* logPage = static_cast<QVBoxLayout*>(TabSheet1->layout());
    auto* box = new QWidget(TabSheet1);
    box->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    auto edit = [box](const char* name, const char* hint) {
        auto* e = new Edit(QString::fromLatin1(name), box);
        if (hint) e->setToolTip(QString::fromLatin1(hint));
        upperCase(e);
        return e;
    };
    auto label = [box, grid](const char* name, const char* caption, Edit* buddy, int row, int col) {
        auto* l = new Label(QString::fromLatin1(name), QString::fromLatin1(caption), box);
        l->setBuddy(buddy);
        grid->addWidget(l, row, col);
        grid->addWidget(buddy, row, col + 1);
        buddy->setAccessibleName(QString::fromLatin1(caption));
    };
    LogEdit3 = edit("LogEdit3", "Station worked");
    QFont big = LogEdit3->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    LogEdit3->setFont(big);
    LogEdit3->setMaxLength(15);
    Edit3 = edit("Edit3", "Operator's name");
    LogEdit8 = edit("LogEdit8", "DXCC entity");
    LogEdit9 = edit("LogEdit9", "City");
    LogEdit6 = edit("LogEdit6", "State");
    Edit4 = edit("Edit4", "Remarks");
    LogEdit4 = edit("LogEdit4", "Report sent");
    LogEdit5 = edit("LogEdit5", "Report received");
    logedit10 = edit("logedit10", "Maidenhead grid square");
    LogEdit4->setText(QStringLiteral("599"));
    LogEdit5->setText(QStringLiteral("599"));
    label("Label20", "Station", LogEdit3, 0, 0);
    label("Label21", "Name", Edit3, 0, 2);
    label("Label22", "QTH", LogEdit8, 0, 4);
    label("Label23", "City", LogEdit9, 1, 0);
    label("Label24", "State", LogEdit6, 1, 2);
    label("Label25", "Rmrks", Edit4, 1, 4);
    label("Label26", "Sent", LogEdit4, 2, 0);
    label("Label27", "Rcvd", LogEdit5, 2, 2);
    label("Label28", "Grid", logedit10, 2, 4);

    // What the radio program says, and what Log It takes from it.
    LogEdit7 = new Edit(QStringLiteral("LogEdit7"), box);
    LogEdit7->setText(QStringLiteral("10"));
    LogEdit7->setReadOnly(true);
    LogEdit7->setAccessibleName(QStringLiteral("Band"));
    Label4 = new Label(QStringLiteral("Label4"), box);
    Label4->setAccessibleName(QStringLiteral("Frequency"));
    Label5 = new Label(QStringLiteral("Label5"), box);
    Label5->setAccessibleName(QStringLiteral("Mode"));
    for (Label* l : {Label4, Label5}) l->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    auto* radio = new QHBoxLayout;
    radio->addWidget(new Label(QStringLiteral("Label29"), QStringLiteral("Freq"), box));
    radio->addWidget(Label4);
    radio->addWidget(new Label(QStringLiteral("Label30"), QStringLiteral("Mode"), box));
    radio->addWidget(Label5);
    auto* bandLabel = new Label(QStringLiteral("Label31"), QStringLiteral("Band"), box);
    bandLabel->setBuddy(LogEdit7);
    radio->addWidget(bandLabel);
    radio->addWidget(LogEdit7);
    RadioStateLabel = new Label(QStringLiteral("RadioStateLabel"), QString::fromLatin1(kNoRadio), box);
    RadioStateLabel->setAccessibleName(QStringLiteral("Radio"));
    radio->addWidget(RadioStateLabel);
    showRadioLinked(false);
    StaticText1 = new Label(QStringLiteral("StaticText1"), QStringLiteral(" Duplicate Contact "), box);
    StaticText1->setStyleSheet(QStringLiteral("QLabel { color: white; background: red; font-weight: bold; }"));
    StaticText1->setAccessibleName(QStringLiteral("Duplicate Contact"));
    StaticText1->hide();
    radio->addWidget(StaticText1);
    radio->addStretch();
    grid->addLayout(radio, 3, 0, 1, 6);

    CheckBox10 = new CheckBox(QStringLiteral("CheckBox10"), QStringLiteral("Exact?"), box);
    CheckBox10->setToolTip(QStringLiteral("Exact or partial callsign match?"));
    CheckBox10->setChecked(true);
    BitBtn2 = new Button(QStringLiteral("BitBtn2"), QStringLiteral("&Log It"), box);
    BitBtn2->setToolTip(QStringLiteral("Alt + L"));
    BitBtn3 = new Button(QStringLiteral("BitBtn3"), QStringLiteral("&Clear"), box);
    BitBtn3->setToolTip(QStringLiteral("Alt + C"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(CheckBox10);
    buttons->addStretch();
    grid->addLayout(buttons, 4, 0, 1, 6);

    // Hidden carriers of the radio's texts and of the country look-up.
    Edit6 = new Edit(QStringLiteral("Edit6"), box);
    Edit7 = new Edit(QStringLiteral("Edit7"), box);
    Edit8 = new Edit(QStringLiteral("Edit8"), box);
    Edit10 = new Edit(QStringLiteral("Edit10"), box);
    Edit11 = new Edit(QStringLiteral("Edit11"), box);
    const std::pair<Edit*, const char*> hidden[] = {{Edit6, "Frequency text"}, {Edit7, "Mode text"},
                                                    {Edit8, "Entity of the call"}, {Edit10, "CQ zone"},
                                                    {Edit11, "ITU zone"}};
    for (auto [e, name] : hidden) {
        e->setAccessibleName(QString::fromLatin1(name));
        e->setFocusPolicy(Qt::NoFocus);
        e->hide();
    }
    logPage->insertWidget(1, box);

    // Reading order: the call first; the reports, which keep their value
    // from contact to contact, after the buttons.
    QWidget* order[] = {LogEdit3, Edit3, LogEdit8, LogEdit9, LogEdit6, Edit4, logedit10, BitBtn2, BitBtn3, CheckBox10,
                        LogEdit4, LogEdit5, LogEdit7};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    LogEdit3->OnChange = [this] { LogEdit3Change(); };
    Edit6->OnChange = [this] { Edit6Change(); };
    Edit7->OnChange = [this] { Edit7Change(); };
    Edit8->OnChange = [this] { Edit8Change(); };
    BitBtn2->OnClick = [this] { BitBtn2Click(); };
    BitBtn3->OnClick = [this] { BitBtn3Click(); };
    BitBtn6->OnClick = [this] { BitBtn6Click(); };

    // ---- Set page: power and mode logging
    auto* setPage = static_cast<QHBoxLayout*>(TabSheet3->layout());
    auto* logging = new QGroupBox(QStringLiteral("Logging"), TabSheet3);
    logging->setObjectName(QStringLiteral("GroupBox3"));
    auto* form = new QFormLayout(logging);
    Edit18 = new Edit(QStringLiteral("Edit18"), logging);
    Edit18->setText(QStringLiteral("100"));
    Edit18->setToolTip(QStringLiteral("Power"));
    form->addRow(QStringLiteral("Power"), Edit18);
    CheckBox7 = new CheckBox(QStringLiteral("CheckBox7"), QStringLiteral("Log SSB as PSK"), logging);
    CheckBox7->setToolTip(QStringLiteral("Log contacts as PSK when radio is in USB mode"));
    CheckBox8 = new CheckBox(QStringLiteral("CheckBox8"), QStringLiteral("Log all contacts as"), logging);
    CheckBox8->setEnabled(false);
    form->addRow(CheckBox7);
    form->addRow(CheckBox8);
    setPage->insertWidget(setPage->count() - 1, logging);
}

void TForm1::registerHotKey() {
    // The application's own shortcut always works while the logbook has the
    // keyboard; the grab for the whole display is what lets the operator
    // log from another program's window.
    hotKeyShortcut_ = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Return), this);
    hotKeyShortcut_->setObjectName(QStringLiteral("HotKey1"));
    hotKeyShortcut_->setContext(Qt::ApplicationShortcut);
    connect(hotKeyShortcut_, &QShortcut::activated, this, [this] { WMHotKey(1); });
    auto* keypad = new QShortcut(QKeySequence(QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_Enter)), this);
    keypad->setContext(Qt::ApplicationShortcut);
    connect(keypad, &QShortcut::activated, this, [this] { WMHotKey(1); });
    auto onKey = [this] { WMHotKey(1); };
    systemHotKey_ = svc_.grabSystemHotKey ? svc_.grabSystemHotKey(onKey) : SystemHotKey::grabAltReturn(this, onKey);
    // Said once the window is up, so the box never stands in the way of a
    // close request.
    if (!systemHotKey_)
        QTimer::singleShot(0, this, [this] { information(QString::fromLatin1(kHotKeyRefused)); });
}

// ---------------------------------------------------------------- radio link

void TForm1::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shown_) FormShow();
}

void TForm1::FormShow() {
    if (shown_) return;
    shown_ = true;
    // A client of the radio program's items: it tries again while the
    // program is not running and never starts it.
    link_ = followRadioItems(svc_.radioService, this, [this](const QString& v) { DdeClientItem1Change(v); },
                             [this](const QString& v) { DdeClientItem2Change(v); },
                             [this](bool connected) { radioLinkChanged(connected); });
    registerHotKey();
    LogEdit3->setFocus(Qt::OtherFocusReason);
}

void TForm1::showRadioLinked(bool linked) {
    // The band comes from the radio while one is linked, and the box then
    // looks as read-only as it is; without a radio the operator types it.
    LogEdit7->setReadOnly(linked);
    QPalette pal = LogEdit7->palette();
    pal.setBrush(QPalette::Base, linked ? palette().brush(QPalette::Window) : palette().brush(QPalette::Base));
    LogEdit7->setPalette(pal);
    LogEdit7->setToolTip(linked ? QStringLiteral("Band from the radio")
                                : QStringLiteral("Band in metres, typed while no radio is linked"));
    RadioStateLabel->setVisible(!linked);
}

void TForm1::radioLinkChanged(bool connected) {
    if (connected) return; // the values come with the first items
    // Nothing the gone program said may be logged with the next contact.
    for (Edit* e : {Edit6, Edit7}) e->setTextQuietly(QString());
    Label4->setCaption(QString());
    Label5->setCaption(QString());
    showRadioLinked(false);
}

void TForm1::DdeClientItem1Change(const QString& text) {
    // A frequency that is not a number changes nothing.
    const auto f = parseFrequencyItem(text);
    if (!f) return;
    showRadioLinked(true);
    // Shown and logged as the display gives it, without padding.
    Edit6->setText(f->display);
}

void TForm1::Edit6Change() {
    const QString t = Edit6->text();
    if (t.isEmpty()) return;
    if (const auto band = bandOfFrequency(t)) LogEdit7->setText(*band);
    Label4->setCaption(t);
}

void TForm1::DdeClientItem2Change(const QString& text) {
    Edit7->setText(text);
    Label5->setCaption(parseModeItem(text).mode);
}

void TForm1::Edit7Change() {
    const QString report = parseModeItem(Edit7->text()).report;
    LogEdit4->setText(report);
    LogEdit5->setText(report);
}

// ---------------------------------------------------------------- the call

void TForm1::LogEdit3Change() {
    // Emptying the field below runs this handler again; once is enough.
    if (inCallChange_) return;
    struct Guard {
        bool& b;
        explicit Guard(bool& x) : b(x) { b = true; }
        ~Guard() { b = false; }
    } guard(inCallChange_);
    if (!dbf1.Active() || ComboBox5->text() != QLatin1String("DATE")) {
        if (ComboBox5->text() != QLatin1String("DATE")) {
            information(QStringLiteral("Sort must be on DATE!"));
            LogEdit3->setText(QString());
            LogEdit3->setFocus();
        }
        return;
    }
    StaticText1->hide();
    const QString call = LogEdit3->text().trimmed();
    const std::string k = ansiBytes(call);
    guarded([&] {
        FilterToCall(logTable, k, CheckBox10->checked());
        if (const auto band = WholeNumber(ansiBytes(LogEdit7->text())))
            if (IsDuplicate(dbf1, k, *band)) StaticText1->show();
    });
    if (CheckBox2->checked() && windows.DXStuff) {
        windows.DXStuff->Edit1->setText(LogEdit3->text());
        // Two calls of one entity leave the name unchanged, but their zones
        // and bearing may differ (call areas): look the call up every time.
        Edit8Change();
    }
    Button11Click();
}

void TForm1::entityFound(const QString& name) {
    // Where the prefix library names no entity, the country file may.
    QString entity = name;
    if (entity.isEmpty() && windows.CTConvert) entity = windows.CTConvert->entityNameOfCall(LogEdit3->text());
    StatusBar1->setPanelText(3, entity);
    Edit8->setText(entity);
    LogEdit8->setText(entity);
}

void TForm1::Edit8Change() {
    if (Edit8->text().isEmpty() || !windows.CTConvert) {
        // No entity: nothing of an earlier call may stay for this one.
        Edit10->setText(QString());
        Edit11->setText(QString());
        StatusBar1->setPanelText(4, LogEdit3->text().trimmed().isEmpty() ? QString() : QString::fromLatin1(kNoZones));
        return;
    }
    if (windows.CTConvert->Button5Click())
        StatusBar1->setPanelText(4, windows.CTConvert->Label1->text() + QStringLiteral(" at ") +
                                        windows.CTConvert->Label3->text());
    else
        StatusBar1->setPanelText(4, Edit10->text().isEmpty() ? QString::fromLatin1(kNoZones) : QString());
}

void TForm1::Button11Click() {
    PrefixLookup p = LookupEntityPrefix(ansiBytes(LogEdit8->text()));
    // A name the list does not spell like the library: the country file's
    // row found for the call has the prefix.
    if (p.Prefix.empty() && !LogEdit8->text().isEmpty() && windows.CTConvert &&
        !windows.CTConvert->matchedPrefix.isEmpty()) {
        p.Prefix = ansiBytes(windows.CTConvert->matchedPrefix);
        p.Panel = "    " + p.Prefix;
    }
    prefixValue = ansiText(p.Prefix);
    StatusBar1->setPanelText(5, ansiText(p.Panel));
}

// ---------------------------------------------------------------- Log It and Clear

void TForm1::BitBtn2Click() { logIt(); }

void TForm1::WMHotKey(int id) {
    if (id == 1) logIt();
}

bool TForm1::logIt() {
    ComboBox5->setText(QStringLiteral("DATE"));
    ComboBox8->setText(QStringLiteral("NONE"));
    StaticText1->hide();
    const QDateTime utc = utcMoment(svc_.localNow(), utcOffsetHours_);
    ContactEntry e;
    e.Call = ansiBytes(LogEdit3->text().trimmed().toUpper());
    e.Band = ansiBytes(LogEdit7->text());
    e.Sent = ansiBytes(LogEdit4->text());
    e.Rcvd = ansiBytes(LogEdit5->text());
    e.State = ansiBytes(LogEdit6->text());
    e.City = ansiBytes(LogEdit9->text());
    e.Qth = ansiBytes(LogEdit8->text());
    e.Name = ansiBytes(Edit3->text());
    e.Remark = ansiBytes(Edit4->text());
    e.Grid = ansiBytes(logedit10->text());
    e.Mode = LoggedMode(ansiBytes(Label5->text()), CheckBox7->checked());
    e.Freq = ansiBytes(Label4->text());
    e.Prefix = ansiBytes(prefixValue);
    e.CqZone = ansiBytes(Edit10->text());
    e.ItuZone = ansiBytes(Edit11->text());
    e.Operator = settings_.OwnCallsign;
    e.Power = ansiBytes(Edit18->text());
    const dbf::TDateValue date{utc.date().year(), utc.date().month(), utc.date().day()};
    LogItOutcome out;
    guarded([&] { out = LogContact(logTable, e, date, ansiBytes(utc.toString(QStringLiteral("hh:mm")))); });
    if (!out.Logged) {
        // Nothing was logged: the fields stay for another try.
        if (!out.Refusal.empty()) information(ansiText(out.Refusal));
        LogEdit3->setFocus();
        return false;
    }
    for (Edit* f : {Edit3, LogEdit8, LogEdit9, logedit10, LogEdit6, Edit4, Edit10, Edit11}) f->setText(QString());
    LogEdit3->setText(QString());
    LogEdit3->setFocus();
    return true;
}

void TForm1::BitBtn3Click() {
    for (Edit* f : {LogEdit6, LogEdit8, logedit10, LogEdit9, LogEdit3, Edit3, Edit4, Edit10, Edit11})
        f->setText(QString());
}

// ---------------------------------------------------------------- callbook

void TForm1::BitBtn6Click() {
    if (!windows.RAC) return;
    windows.RAC->Edit2->setText(LogEdit3->text());
    windows.RAC->show();
    windows.RAC->Button1Click();
    if (windows.CTConvert) windows.CTConvert->Button1Click();
    // Files still being indexed: the distance follows the lookup that runs
    // when the index is ready.
    if (windows.RAC->indexing())
        windows.RAC->OnLookupAgain = [this] {
            if (windows.CTConvert) windows.CTConvert->Button1Click();
        };
}

}  // namespace zent::log1
