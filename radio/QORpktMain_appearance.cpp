// How the main window looks and is reached: the five styles, scaling, full
// screen, the tray's show/hide, the tab-stop toggles, the diagnostics tab and
// the snow over the start picture in its season.
#include "QORpktMain.h"

#include "IniFile.h"
#include "QORpktMainUiHelpers.h"
#include "Station.h"
#include "Windows.h"
#include "ZentConfig.h"
#include "shells/Shells.h"

#include <algorithm>

#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QSystemTrayIcon>

#include <cmath>
#include <utility>

namespace radio {

namespace {

// A style: the name ZENT.cfg keeps, the Qt style and the colours behind it.
struct Look {
    const char* name;
    const char* qtStyle;
    // Colours are 0xRRGGBB with no alpha byte; QColor's QRgb constructor ignores alpha, so they
    // still come out opaque. A `window` of 0 is a marker rather than black: paletteOf() then takes
    // the Qt style's own palette and ignores the other four. A look with a truly black window
    // therefore can't be written as 0.
    QRgb window, text, base, button, highlight;
};

// The names are keys: bindAppearance() stores the same strings in the menu actions and lookOf()
// compares them exactly, so a renamed row has to be renamed there too.
constexpr Look kLooks[] = {
    {"Golden Graphite", "Fusion", 0x3a3a3c, 0xf0e6c8, 0x2b2b2d, 0x4a4a4c, 0xc9a227},
    {"Windows", "Windows", 0, 0, 0, 0, 0},   // the platform's own colours
    {"Slate Classico", "Fusion", 0x5a6672, 0xf2f4f6, 0x46505a, 0x66737f, 0x8fb3d9},
    {"Carbon", "Fusion", 0x202124, 0xe8eaed, 0x17181a, 0x303134, 0x5b9bd5},
    {"Auric", "Fusion", 0xf3e7c0, 0x2a2110, 0xfffaea, 0xe8d49a, 0xb8860b},
};

// Linear search with an exact, case-sensitive match. The result points into the static table, so
// it stays valid and must not be freed; null means there is no such style.
const Look* lookOf(const QString& name) {
    for (const Look& l : kLooks)
        if (name == QLatin1String(l.name)) return &l;
    return nullptr;
}

// The colours of a look under `style`, the Qt style it is about to get.
QPalette paletteOf(const Look& l, const QStyle* style) {
    // `style` is null when the factory doesn't know the style name; the application's current
    // style then supplies the palette.
    if (!l.window) return (style ? style : QApplication::style())->standardPalette();
    QPalette p;
    p.setColor(QPalette::Window, QColor(l.window));
    p.setColor(QPalette::WindowText, QColor(l.text));
    p.setColor(QPalette::Base, QColor(l.base));
    p.setColor(QPalette::AlternateBase, QColor(l.button));
    p.setColor(QPalette::Text, QColor(l.text));
    p.setColor(QPalette::Button, QColor(l.button));
    p.setColor(QPalette::ButtonText, QColor(l.text));
    p.setColor(QPalette::ToolTipBase, QColor(l.base));
    p.setColor(QPalette::ToolTipText, QColor(l.text));
    p.setColor(QPalette::Highlight, QColor(l.highlight));
    p.setColor(QPalette::HighlightedText, QColor(l.base));
    // setColor() without a group writes the active, inactive and disabled groups alike, so these
    // three must come after the general colours or they would be overwritten. darker(160) divides
    // the brightness by 1.6: Carbon's text, with a brightness of 237, drops to about 148.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(l.text).darker(160));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(l.text).darker(160));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(l.text).darker(160));
    return p;
}

// Runs `shown` once, when the watched window is first shown.
class FirstShow : public QObject {
public:
    FirstShow(std::function<void()> shown, QObject* parent) : QObject(parent), shown_(std::move(shown)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // The callback is swapped out for an empty one before it runs, so a Show event arriving
        // during the call, or at any later time, finds nothing to run.
        if (e->type() == QEvent::Show && shown_) std::exchange(shown_, {})();
        // False lets the event carry on to the window; this filter only watches.
        return false;
    }

private:
    // Empty once it has run, which is how eventFilter() knows that the first show is past.
    std::function<void()> shown_;
};

// The flake picture: a soft white dot.
QImage flakeImage() {
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the dot is painted over it.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(8, 8, 8);
    // White at the centre fades to the same white with zero alpha at radius 8, so the edge blends
    // into whatever picture lies behind it.
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(0, 0, 16, 16);
    return img;
}

} // namespace

// Completes the menus, tray and tab sheets that already exist and ties each control to its
// handler. The actions, sheets and timers it refers to must have been created before the call, and
// a second call would add the items again.
void TPktForm1::bindAppearance() {
    auto item = [this](QMenu* menu, const char* name, const char* caption, std::function<void()> handler) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, this, [h = std::move(handler)] { h(); });
        return a;
    };
    // The styles: one exclusive group keyed by the style name.
    QMenu* style = nullptr;
    // The style menu is recognised by its containing Fancy1, not by its title. Fancy1 must already
    // sit in one of the menu bar's menus, because `style` is used below without a test for null.
    for (QMenu* m : menuBar()->findChildren<QMenu*>())
        if (m->actions().contains(Fancy1)) style = m;
    ICOM1 = new QAction(QStringLiteral("ICOM"), style);
    ICOM1->setObjectName(QStringLiteral("ICOM1"));
    style->insertAction(est1, ICOM1);
    StyleItems = new QActionGroup(this);
    // Exclusive, so ticking one style clears the tick on the one before; ApplyStyle() relies on
    // this and only ever ticks.
    StyleItems->setExclusive(true);
    const std::pair<QAction*, const char*> styles[] = {{Fancy1, "Golden Graphite"},
                                                       {oggleWin7AeroGlass1, "Windows"},
                                                       {oggleWin7AeroFrame1, "Slate Classico"},
                                                       {ICOM1, "Carbon"},
                                                       {Yaesu1, "Auric"}};
    for (const auto& [a, name] : styles) {
        a->setCheckable(true);
        a->setEnabled(true);
        // The name is kept with the action so that ApplyStyle() can find which one to tick when
        // given just a name.
        a->setData(QString::fromLatin1(name));
        StyleItems->addAction(a);
        QObject::connect(a, &QAction::triggered, this, [this, n = QString::fromLatin1(name)] { SelectStyle(n); });
    }
    // Not a style: it stays out of the group, so choosing it leaves the tick on the current style.
    est1->setCheckable(false);
    est1->setEnabled(true);
    QObject::connect(est1, &QAction::triggered, this, [this] { est1Click(); });

    style->addSeparator();
    // The two ratios are reciprocals, so one step up undoes one step down apart from rounding:
    // 1000 becomes 900 at 90/100, and 900 at 100/90 is 1000 again.
    ScaleDown1 = item(style, "ScaleDown1", "Scale Down", [this] { ScaleBy(90, 100); });
    ScaleUp1 = item(style, "ScaleUp1", "Scale Up", [this] { ScaleBy(100, 90); });
    NetbookScaler1 = item(style, "NetbookScaler1", "Netbook Scaler", [this] { NetbookScaler1Click(); });
    FullScreen1 = item(style, "FullScreen1", "Full Screen", [this] { FullScreen1Click(); });
    FullScreen1->setCheckable(true);
    FullForm1 = item(style, "FullForm1", "Full Form", [this] { FullForm1Click(); });
    style->addSeparator();
    absToggle1 = item(style, "absToggle1", "Tabs Toggle", [this] { absToggle1Click(); });
    absToggleTwo1 = item(style, "absToggleTwo1", "Tabs Toggle Two", [this] { absToggleTwo1Click(); });
    for (QAction* a : {absToggle1, absToggleTwo1}) {
        a->setCheckable(true);
        a->setChecked(true); // the tab stops are on at start
    }

    // The tray: show or hide the main window.
    HideZENTWindow1 = new QAction(QStringLiteral("Toggle Show/Hide ZENT Window"), ZENTpu);
    HideZENTWindow1->setObjectName(QStringLiteral("HideZENTWindow1"));
    // value(0) is the first tray entry, or null for an empty menu, in which case insertAction()
    // appends instead.
    ZENTpu->insertAction(ZENTpu->actions().value(0), HideZENTWindow1);
    QObject::connect(HideZENTWindow1, &QAction::triggered, this, [this] { HideZENTWindow1Click(); });
    // The icon is set before show(), since a tray icon without a picture has nothing to display.
    TrayIcon1->setIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
    if (QSystemTrayIcon::isSystemTrayAvailable()) TrayIcon1->show();

    // "Misc.": double buffering and the box that reveals the diagnostics tab.
    auto* misc = new QGroupBox(QStringLiteral("Window"), tabSheet(8));
    misc->setObjectName(QStringLiteral("WindowGroup"));
    auto* miscRow = new QHBoxLayout(misc);
    CheckBox22 = new zent::CheckBox(QStringLiteral("CheckBox22"), QStringLiteral("Double buffering On"), misc);
    CheckBox22->OnClick = [this] { CheckBox22Click(); };
    CheckBox26 = new zent::CheckBox(QStringLiteral("CheckBox26"), misc);
    CheckBox26->setAccessibleName(QStringLiteral("Diagnostics"));
    CheckBox26->OnClick = [this] { CheckBox26Click(); };
    miscRow->addWidget(CheckBox22);
    miscRow->addWidget(CheckBox26);
    miscRow->addStretch();
    tabSheet(8)->layout()->addWidget(misc);

    // "Playground": the development switches, hidden until the code is given.
    zent::TabSheet* play = tabSheet(7);
    auto* dev = new QGroupBox(QStringLiteral("switches for development use"), play);
    dev->setObjectName(QStringLiteral("GroupBox16"));
    auto* devCol = new QVBoxLayout(dev);
    CheckBox18 = new zent::CheckBox(QStringLiteral("CheckBox18"), QStringLiteral("S meter monitor off"), dev);
    // This box already exists and is only moved here. Qt hides a widget when its parent changes,
    // hence the show() below.
    CheckBox19->setParent(dev);
    CheckBox19->setText(QStringLiteral("ExtensionPacket Off"));
    CheckBox19->show();
    CheckBox20 = new zent::CheckBox(QStringLiteral("CheckBox20"), QStringLiteral("Log data stream On"), dev);
    CheckBox21 = new zent::CheckBox(QStringLiteral("CheckBox21"), QStringLiteral("Trace data stream On"), dev);
    RadioGroup13 = new zent::RadioGroup(QStringLiteral("RadioGroup13"), dev);
    RadioGroup13->setCaption(QStringLiteral("RS232 Buffer"));
    RadioGroup13->setItems({QStringLiteral("1024"), QStringLiteral("2048"), QStringLiteral("4096")});
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox18, CheckBox19, CheckBox20, CheckBox21, RadioGroup13})
        devCol->addWidget(w);
    Button126 = new zent::Button(QStringLiteral("Button126"), QStringLiteral("Hide Tab"), play);
    Button126->OnClick = [this] { Button126Click(); };
    play->layout()->addWidget(dev);
    play->layout()->addWidget(Button126);
    // The tab is both hidden and disabled. CheckBox26Click() undoes the two together and
    // Button126Click() puts them back, so keep the three places in step.
    PageControl1->setTabVisible(play, false);
    play->setEnabled(false);

    ListBox8 = new zent::ListBox(QStringLiteral("ListBox8"), tabSheet(8));
    ListBox8->setAccessibleName(QStringLiteral("Screen modes"));
    // Hidden except while NetbookScaler1Click() has its messages up.
    ListBox8->hide();
    tabSheet(8)->layout()->addWidget(ListBox8);

    // The snow.
    SnowI->setFixedSize(kSnowWidth, kSnowHeight);
    SnowI->setScaledContents(true);
    SnowTimer->setInterval(10);
    SnowTimer->OnTimer = [this] { SnowTimerTimer(); };
    Button250->OnClick = [this] { Button250Click(); };
    SnowEventT = new zent::Timer(QStringLiteral("SnowEventT"), this);
    SnowEventT->setInterval(1000);
    SnowEventT->OnTimer = [this] { SnowEventTTimer(); };
    // The second counts from the moment the window is first on screen.
    installEventFilter(new FirstShow([this] { SnowEventT->setEnabled(true); }, this));
    // The range is half open: `low` can come up, `high` can't. An empty or reversed range gives
    // `low` instead of reaching bounded(), which needs low < high. newFlake() and moveFlake()
    // count on this.
    SnowRandom = [](int low, int high) { return high > low ? QRandomGenerator::global()->bounded(low, high) : low; };
}

// ---- styles -------------------------------------------------------------------------------

void TPktForm1::ApplyStyle(const QString& name) {
    const Look* look = lookOf(name);
    if (!look) {
        station_.dialogs.error({}, QStringLiteral("Style '%1' not found.").arg(name));
        return;
    }
    state.StyleName = name;
    for (QAction* a : StyleItems->actions())
        if (a->data().toString() == name) a->setChecked(true);
    // The colours first, then the style: changing the style repolishes every
    // control with the colours then in force, and a control with a style
    // sheet of its own (the frequency readout) keeps those, so the other
    // order left it in the colours of the style before.
    QStyle* s = QStyleFactory::create(QString::fromLatin1(look->qtStyle));
    // The palette is worked out from `s` while this function still owns it; setStyle() then hands
    // it to the application. If the factory returned null, the colours change but the current
    // style stays.
    QApplication::setPalette(paletteOf(*look, s));
    if (s) QApplication::setStyle(s);
}

// The path for a choice made in the menu. It empties ListBox1 when "Windows" is picked, which a
// direct call to ApplyStyle() does not do.
void TPktForm1::SelectStyle(const QString& name) {
    if (name == QLatin1String("Windows")) ListBox1->clear();
    ApplyStyle(name);
}

void TPktForm1::est1Click() {
    station_.dialogs.information(QStringLiteral("About Custom Style"), QStringLiteral("Feature not yet implimented. "));
}

// ---- size -----------------------------------------------------------------------------------

void TPktForm1::ScaleBy(int num, int den) {
    for (QWidget* w : std::initializer_list<QWidget*>{this, windows_.DXNMainForm, windows_.GridForm1})
        ScaleFormBy(w, num, den);
}

void TPktForm1::NetbookScaler1Click() {
    // Every screen the system reports, one line each (the list grows at each use).
    for (const QScreen* s : QGuiApplication::screens()) {
        // Qt reports sizes in logical pixels; times the ratio they become device pixels. A screen
        // of 1280x720 at ratio 1.5 is listed as 1920x1080.
        const QSize px = s->size() * s->devicePixelRatio();
        // The colour count is 2 to the power of the depth, printed without decimals or exponent: a
        // depth of 24 gives 16777216.
        ListBox8->addItem(QStringLiteral("%1x%2 %3 Colors").arg(px.width()).arg(px.height()).arg(std::pow(2.0, s->depth()), 0, 'f', 0));
    }
    ListBox8->show();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // The logical size, without the device pixel ratio: window geometry is measured in the same
    // units. On a scaled screen it is therefore smaller than the figure in the list.
    const QSize size = screen ? screen->size() : QSize();
    station_.dialogs.information({}, QStringLiteral("screen width = %1, screen height = %2").arg(size.width()).arg(size.height()));
    station_.dialogs.information({}, QStringLiteral("This only works correctly in Classic Windows Style. It scales the "
                                                    "main form and the Spotweave screens only."));
    ListBox8->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{this, windows_.DXNMainForm, windows_.GridForm1})
        ScaleFormToScreen(w, size.width(), size.height(), size);
    station_.clock.processMessages();
}

// A toggle driven by state.FullScreenOn, not by the tick on the action. The first press saves
// geometry and font, then enlarges; the second restores both.
void TPktForm1::FullScreen1Click() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int h = screen ? screen->size().height() : 0;
    if (!state.FullScreenOn) {
        // The geometry before, so that the second press brings it back whole.
        fullScreenFrom_ = geometry();
        // Saved before ScaleFormBy() runs, because the second press sets the font back as well as
        // the geometry.
        fullScreenFont_ = font();
        // The ratio is the screen's height over 685, so a height of 768 enlarges by about 1.12.
        // With no screen the height is 0 and scaling is skipped.
        if (h > 0) ScaleFormBy(this, h, 685);
        // Scaled by the screen's height, the window can come out wider than
        // the screen (a 1366x768 laptop): it is kept within the screen's
        // available area, as every other window is.
        if (screen) {
            const QRect area = screen->availableGeometry();
            resize(std::min(width(), area.width()), std::min(height(), area.height()));
            // right() is left + width - 1, hence the + 1. If a minimum size keeps the window
            // larger than the area, the upper limit would fall below the lower one, which
            // std::clamp doesn't allow: a 1400 wide window in an area of 1366 from 0 gives -34.
            // std::max raises that to 0, and the window lines up with the left edge.
            move(std::clamp(x(), area.left(), std::max(area.left(), area.right() + 1 - width())),
                 std::clamp(y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
        }
        state.FullScreenOn = true;
    } else {
        if (fullScreenFrom_.isValid()) {
            // The font goes back first, so that the saved geometry has the last word on the size.
            setFont(fullScreenFont_);
            setGeometry(fullScreenFrom_);
        }
        state.FullScreenOn = false;
    }
    // Clicking a checkable action flips its tick by itself; this sets the tick from the state,
    // which also covers calls that don't come from the menu.
    FullScreen1->setChecked(state.FullScreenOn);
    // Scaling is blocked in full screen because the second press restores the saved size: a step
    // made in between would be lost on this window but kept on the other two that ScaleBy()
    // changes.
    ScaleDown1->setEnabled(!state.FullScreenOn);
    ScaleUp1->setEnabled(!state.FullScreenOn);
}

void TPktForm1::FullForm1Click() {
    station_.dialogs.information({}, QStringLiteral("Only works with Classic Windows Style.  "));
    // Triggering the action runs the same path as a menu choice, including the clearing of
    // ListBox1 in SelectStyle().
    oggleWin7AeroGlass1->trigger();
    setWindowFlag(Qt::FramelessWindowHint, true);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) setGeometry(screen->availableGeometry());
    // Changing a window flag hides a window that is on screen, so it has to be shown again.
    show();
}

void TPktForm1::HideZENTWindow1Click() {
    // While the start panel is up, the tray entry does nothing.
    if (startPanelShowing()) return;
    // Qt counts a minimised window as visible, so from the minimised state this hides the window
    // and the next use brings it back.
    if (isVisible()) {
        showMinimized();
        hide();
    } else {
        // The window was minimised before it was hidden, so a plain show() would leave it
        // minimised; showNormal() clears that state.
        showNormal();
        activateWindow();
    }
}

// ---- keyboard -------------------------------------------------------------------------------

bool TPktForm1::tabStop(QWidget* w) const {
    if (auto* g = dynamic_cast<zent::RadioGroup*>(w)) {
        const auto buttons = g->findChildren<QRadioButton*>();
        return !buttons.isEmpty() && (buttons.first()->focusPolicy() & Qt::TabFocus);
    }
    return w->focusPolicy() & Qt::TabFocus;
}

void TPktForm1::setTabStop(QWidget* w, bool on) {
    // StrongFocus takes focus by Tab and by click, ClickFocus by click only, so a control taken
    // out of the tab order still works with the mouse.
    const Qt::FocusPolicy policy = on ? Qt::StrongFocus : Qt::ClickFocus;
    if (auto* g = dynamic_cast<zent::RadioGroup*>(w)) {
        for (QRadioButton* b : g->findChildren<QRadioButton*>()) b->setFocusPolicy(policy);
        return;
    }
    w->setFocusPolicy(policy);
}

void TPktForm1::absToggle1Click() {
    // The current state is read from a control, not from the menu tick, because
    // absToggleTwo1Click() changes these same six controls.
    const bool on = !tabStop(SCheckbox1);
    for (QWidget* w : std::initializer_list<QWidget*>{SCheckbox1, SCheckbox8, BitBtn3, BitBtn4, BitBtn1, BitBtn2})
        setTabStop(w, on);
    absToggle1->setChecked(on);
}

void TPktForm1::absToggleTwo1Click() {
    // BitBtn6 is in this list but not in that of absToggle1Click(), so the first toggle can't
    // upset the state read here.
    const bool on = !tabStop(BitBtn6);
    for (QWidget* w : std::initializer_list<QWidget*>{SCheckbox1, SCheckbox8, BitBtn3, BitBtn4, BitBtn1, BitBtn2, BitBtn6,
                                                      TrackBar4, RadioGroup9, RadioGroup8, RadioGroup10, RadioGroup2})
        setTabStop(w, on);
    for (QWidget* g : std::initializer_list<QWidget*>{RadioGroup9, RadioGroup8, RadioGroup10, RadioGroup2}) {
        if (on) {
            // take() removes the entry as it restores the hint. Without a saved entry the tool tip
            // is left alone rather than replaced by an empty one.
            if (savedHints_.contains(g)) g->setToolTip(savedHints_.take(g));
        } else if (!savedHints_.contains(g)) {
            // Saved only if there is no entry yet; otherwise a second switch-off would overwrite
            // the real hint with the blank one set on the next line.
            savedHints_.insert(g, g->toolTip());
            g->setToolTip(QString());
        }
    }
    absToggleTwo1->setChecked(on);
}

// ---- Misc. and Playground ------------------------------------------------------------------

void TPktForm1::CheckBox22Click() {
    // Qt paints every window through its own back buffer; the box keeps the
    // choice for anything that asks.
    DoubleBuffered = CheckBox22->checked();
}

// Reads the file afresh on each call. Blanks around the value are dropped, and a missing or blank
// entry falls back to the built-in code. The cut to six characters matches the six that
// CheckBox26Click() takes from the caption; a longer code could never compare equal.
QString TPktForm1::DiagnosticsCode() const {
    const zent::IniFile ini(station_.file(QStringLiteral("zentapp.ini")));
    const QString code = ini.readString(QStringLiteral("Diagnostics"), QStringLiteral("AccessCode")).trimmed();
    return code.isEmpty() ? QStringLiteral("27.390") : code.left(6);
}

void TPktForm1::CheckBox26Click() {
    // Not a lock: the tab holds switches that change nothing in the link.
    const auto* vfoA = findChild<zent::Label*>(QStringLiteral("Label1"));
    // A missing label or a caption that doesn't match ends the click silently. The box's own tick
    // is not consulted; Button126Click() is what hides the tab again.
    if (!vfoA || vfoA->caption().left(6) != DiagnosticsCode()) return;
    zent::TabSheet* play = tabSheet(7);
    play->setEnabled(true);
    PageControl1->setTabVisible(play, true);
    PageControl1->update();
}

void TPktForm1::Button126Click() {
    zent::TabSheet* play = tabSheet(7);
    PageControl1->setTabVisible(play, false);
    play->setEnabled(false);
    PageControl1->update();
}

// ---- snow -----------------------------------------------------------------------------------

void TPktForm1::SnowEventTTimer() {
    Button250->click();
    // The timer would otherwise repeat every second; switching it off here makes it a single
    // event.
    SnowEventT->setEnabled(false);
}

// Restyles the label and hides the button on any date; only the greeting and the snow depend on
// the season.
void TPktForm1::Button250Click() {
    QFont f = Label102->font();
    f.setPointSize(20);
    Label102->setFont(f);
    Label102->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    Button250->hide();
    const QDate today = station_.now().date();
    // The test for a running timer matters too: a second start would grab a picture with flakes
    // already on it, and those would stay in the background for good.
    if (!IsSnowSeason(today.month(), today.day()) || SnowTimer->enabled()) return;
    f.setFamily(QFontDatabase::hasFamily(QStringLiteral("Segoe Script")) ? QStringLiteral("Segoe Script")
                                                                         : QStringLiteral("Tahoma"));
    Label102->setFont(f);
    Label102->setCaption(QStringLiteral("Season's Greetings"));
    Label102->show();
    station_.clock.processMessages();
    SnowFlakes.clear();
    for (int i = 0; i < 100; ++i) SnowFlakes.push_back(newFlake());
    station_.clock.processMessages();
    // Grabbed before the timer starts, so no flake is in it yet, and brought to the size in which
    // flake positions are reckoned.
    SnowBackground = SnowI->grab().toImage().scaled(kSnowWidth, kSnowHeight);
    SnowTimer->setEnabled(true);
}

TPktForm1::TFloc TPktForm1::newFlake() {
    // The table sets the odds: of ten equally likely entries four give size 1, four size 2 and two
    // size 3.
    static const int kZooms[10] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3};
    static const QImage kFlake = flakeImage();
    TFloc f;
    f.Zoom = kZooms[SnowRandom(0, 10)];
    // The zoom is a percentage of the picture's sides. If kSnowWidth were 400, the widths would be
    // 4, 8 and 12. The std::max below keeps a tiny result at one pixel, as scaling to 0 would give
    // a null image.
    const int w = int(std::lround(kSnowWidth * f.Zoom / 100.0)), h = int(std::lround(kSnowHeight * f.Zoom / 100.0));
    f.FIma = kFlake.scaled(std::max(1, w), std::max(1, h));
    f.PosY = float(SnowRandom(0, kSnowHeight));
    f.PosX = float(SnowRandom(0, kSnowWidth));
    f.RIma = QRect(QPoint(int(std::lround(f.PosX)), int(std::lround(f.PosY))), f.FIma.size());
    return f;
}

void TPktForm1::moveFlake(TFloc& f) {
    // Larger flakes move faster; they fall and drift to the left.
    const int r1 = SnowRandom(3, f.Zoom * 5), r2 = SnowRandom(3, f.Zoom * 5);
    f.PosX += float(r1 * -4) / 30.0f;
    f.PosY += float(r2 * 20) / 30.0f;
    // A flake past the bottom comes back at a random column, its full height above the top edge,
    // so it slides into view instead of popping up.
    if (f.PosY > kSnowHeight) {
        f.PosX = float(SnowRandom(0, kSnowWidth));
        f.PosY = -float(f.FIma.height());
    }
    // Once within its own width of the left edge, a flake jumps to just outside the right one.
    // This also catches a column drawn too far left by the lines above.
    if (f.PosX < f.FIma.width()) f.PosX = float(kSnowWidth);
    // Only the drawing rectangle is rounded. The position stays a float, so drifts of less than
    // half a pixel per tick add up instead of vanishing.
    f.RIma = QRect(QPoint(int(std::lround(f.PosX)), int(std::lround(f.PosY))), f.FIma.size());
}

void TPktForm1::drawSnow() {
    // The copy shares its pixels with SnowBackground until the painter opens on it, then gets its
    // own. The background thus stays free of flakes, and each frame starts from it with no trails.
    QImage canvas = SnowBackground.isNull() ? QImage(kSnowWidth, kSnowHeight, QImage::Format_RGB32) : SnowBackground;
    if (SnowBackground.isNull()) canvas.fill(Qt::black);
    QPainter p(&canvas);
    for (const TFloc& f : SnowFlakes) p.drawImage(f.RIma, f.FIma);
    // Painting has to be finished before the image is turned into a pixmap.
    p.end();
    SnowI->setPixmap(QPixmap::fromImage(canvas));
}

void TPktForm1::SnowTimerTimer() {
    // The flakes keep moving even while the picture is hidden, so the snow is further on when it
    // shows again.
    for (TFloc& f : SnowFlakes) moveFlake(f);
    if (SnowI->isVisible()) drawSnow(); // nobody sees it once the start panel is gone
}

} // namespace radio
