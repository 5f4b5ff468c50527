/*
 * Turns Qt widgets into controls whose events run std::function handlers that windows assign after
 * construction. Most constructors name the widget, hook it to an event filter for the shared
 * focus, key and double-click handlers, and connect the Qt signal that stands for the control's
 * own event. Qt emits these signals from within the setter that causes them, so where a change
 * from code must stay silent, a flag (inCode_ or quiet_) is raised around the Qt call and tested
 * in the connected lambda. Where a control keeps its own copy of the state, it is updated before
 * the handler runs, so a handler reads the new value.
 */
#include "Controls.h"

#include "Accessibility.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>
#include <climits>

namespace zent {
namespace {

// Event filter that hands a widget's events to the handlers in a CommonEvents. It is a child of
// the owner and dies with it; the CommonEvents is not owned and must live as long as the events
// can arrive. Handlers are looked up at each event, so they may be assigned after the filter is
// installed. Returning true keeps the event from the widget.
class EventRouter : public QObject {
public:
    EventRouter(QWidget* owner, CommonEvents* events) : QObject(owner), owner_(owner), events_(events) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (events_->OnEnter && !inside(static_cast<QFocusEvent*>(e))) events_->OnEnter();
            break;
        case QEvent::FocusOut:
            if (events_->OnExit && !inside(static_cast<QFocusEvent*>(e))) events_->OnExit();
            break;
        case QEvent::MouseButtonDblClick:
            if (events_->OnDblClick) events_->OnDblClick();
            break;
        case QEvent::KeyPress:
            // A replacement typed by key() passes through this same filter. Without the test,
            // OnKeyPress would see its own replacement and might replace it again without end.
            if (!replaying_) return key(watched, static_cast<QKeyEvent*>(e));
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Focus moving between the control and its own parts (a combo box's
    // line edit) is no enter or exit.
    bool inside(QFocusEvent*) const {
        // Qt has already moved the focus when it sends FocusOut, so focusWidget() is the new
        // holder for both kinds of event. The owner itself does not count as inside, so its own
        // FocusIn still runs OnEnter.
        QWidget* f = QApplication::focusWidget();
        return f && f != owner_ && owner_->isAncestorOf(f);
    }

    // Runs OnKeyDown, then OnKeyPress, and returns true when the widget must not see the key. A
    // key swallowed by OnKeyDown does not reach OnKeyPress.
    bool key(QObject* watched, QKeyEvent* k) {
        if (events_->OnKeyDown) {
            int code = k->key();
            events_->OnKeyDown(code, k->modifiers());
            if (code == 0) return true;
        }
        // Keys that type nothing, such as the arrows, have an empty text and skip OnKeyPress.
        if (events_->OnKeyPress && !k->text().isEmpty()) {
            QChar c = k->text().at(0);
            const QChar typed = c;
            events_->OnKeyPress(c);
            if (c.isNull()) return true;
            // If the handler turns "," into ".", a new key press with the text "." is sent to the
            // widget and the original "," is swallowed. The new event carries key code 0, so the
            // widget has to go by its text. sendEvent returns after delivery, so the event can
            // live on the stack and replaying_ covers just this one key.
            if (c != typed) {
                QKeyEvent other(QEvent::KeyPress, 0, k->modifiers(), QString(c));
                replaying_ = true;
                QCoreApplication::sendEvent(watched, &other);
                replaying_ = false;
                return true;
            }
        }
        return false;
    }

    QWidget* owner_;
    CommonEvents* events_;
    bool replaying_ = false;
};

} // namespace

// `events` must outlive `w`. Call this once per widget: a second call adds a second router, and
// each handler would then run twice.
void installCommonEvents(QWidget* w, CommonEvents* events) {
    // Every window built from these controls gets its names and accelerators.
    watchAccessibility();
    auto* router = new EventRouter(w, events);
    w->installEventFilter(router);
    // A scroll area gets its mouse events on the viewport, so without this a double click in a
    // list or memo would not reach OnDblClick.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) area->viewport()->installEventFilter(router);
}

// ---- Button ---------------------------------------------------------------

Button::Button(const QString& name, QWidget* parent) : Button(name, QString(), parent) {}

Button::Button(const QString& name, const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setObjectName(name);
    installCommonEvents(this, this);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick) OnClick();
    });
}

// Calls the handler directly because Qt's click() does nothing on a disabled button. The clicked
// signal is not emitted, so other slots connected to it do not run.
void Button::click() {
    if (OnClick) OnClick();
}

// ---- Label ----------------------------------------------------------------

Label::Label(const QString& name, QWidget* parent) : Label(name, QString(), parent) {}

Label::Label(const QString& name, const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setObjectName(name);
    installCommonEvents(this, this);
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // The label still gets the release after the mouse was dragged off it; the test lets the
    // operator cancel a click that way.
    if (OnClick && rect().contains(e->position().toPoint())) OnClick();
}

// ---- CheckBox -------------------------------------------------------------

CheckBox::CheckBox(const QString& name, QWidget* parent) : CheckBox(name, QString(), parent) {}

CheckBox::CheckBox(const QString& name, const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    setObjectName(name);
    installCommonEvents(this, this);
    // Toggled, not clicked: a screen reader's or voice control's Toggle action
    // changes the state without a click, and must run the handler as the
    // mouse and the Space key do. Every change is reported once.
    connect(this, &QCheckBox::toggled, this, [this] {
        if (OnClick) OnClick();
    });
}

// The handler runs from within this call, through the toggled connection made in the constructor.
void CheckBox::setChecked(bool on) {
    if (on == isChecked()) return;
    QCheckBox::setChecked(on);
}

// ---- RadioGroup -----------------------------------------------------------

RadioGroup::RadioGroup(const QString& name, QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this)), grid_(new QGridLayout(this)) {
    setObjectName(name);
    installCommonEvents(this, this);
    // Toggled covers the mouse, the keyboard and the accessibility actions.
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // One choice toggles two buttons: the old one off, the new one on. Counting just the "on"
        // half runs OnClick once, and inCode_ mutes the toggles made by rebuild() and check().
        if (!on || inCode_ || id == index_) return;
        index_ = id;
        if (OnClick) OnClick();
    });
}

void RadioGroup::setItems(const QStringList& items) {
    items_ = items;
    // Must come before rebuild(), which ends by checking the button at index_. With item 4
    // selected and three new items the index becomes 2; with no items it becomes -1.
    if (index_ >= items_.size()) index_ = int(items_.size()) - 1;
    rebuild();
}

void RadioGroup::deleteItem(int index) {
    if (index < 0 || index >= items_.size()) return;
    QStringList rest = items_;
    rest.removeAt(index);
    setItems(rest);
}

void RadioGroup::setColumns(int columns) {
    // rebuild() divides by columns_, so it is kept at 1 or more.
    columns_ = columns < 1 ? 1 : columns;
    rebuild();
}

QRadioButton* RadioGroup::button(int index) const {
    return index >= 0 && index < int(buttons_.size()) ? buttons_[size_t(index)] : nullptr;
}

// Makes new buttons for all items. Pointers got from button() before this are no longer valid, and
// a button disabled or hidden through them comes back enabled and visible.
void RadioGroup::rebuild() {
    inCode_ = true;
    for (QRadioButton* b : buttons_) {
        group_->removeButton(b);
        delete b;
    }
    buttons_.clear();
    const int n = items_.size();
    // Rounded up, and the columns are filled top to bottom: 7 items in 3 columns give (7 + 2) / 3
    // = 3 per column, so items 0-2, 3-5 and 6.
    const int perColumn = (n + columns_ - 1) / columns_;
    for (int i = 0; i < n; ++i) {
        auto* b = new QRadioButton(items_[i], this);
        b->setObjectName(objectName() + QStringLiteral("_%1").arg(i));
        group_->addButton(b, i);
        grid_->addWidget(b, perColumn ? i % perColumn : 0, perColumn ? i / perColumn : 0);
        buttons_.push_back(b);
    }
    inCode_ = false;
    check(index_);
}

// Shows `index` on the buttons without running OnClick. A negative index clears them; any other
// must be a valid position in buttons_.
void RadioGroup::check(int index) {
    inCode_ = true;
    if (index < 0) {
        // An exclusive group refuses to uncheck its checked button, so exclusiveness is lifted
        // while the buttons are cleared.
        group_->setExclusive(false);
        for (QRadioButton* b : buttons_) b->setChecked(false);
        group_->setExclusive(true);
    } else {
        buttons_[size_t(index)]->setChecked(true);
    }
    inCode_ = false;
}

void RadioGroup::setItemIndex(int index) {
    if (index < 0 || index >= items_.size()) index = -1;
    if (index == index_) return;
    index_ = index;
    check(index);
    // check() mutes the toggled signal, so the handler is run here, once, after index_ and the
    // buttons agree.
    if (OnClick) OnClick();
}

// ---- TrackBar -------------------------------------------------------------

TrackBar::TrackBar(const QString& name, QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setObjectName(name);
    installCommonEvents(this, this);
    QSlider::setRange(0, 10);
    setTickPosition(QSlider::TicksBelow);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!quiet_ && OnChange) OnChange();
    });
}

// Each end pushes the other along so that the range is not inverted: on 0..10, setMin(20) gives
// 20..20, and setMax(30) then gives 20..30.
void TrackBar::setMin(int m) { setRange(m, std::max(m, maximum())); }
void TrackBar::setMax(int m) { setRange(std::min(m, minimum()), m); }

void TrackBar::setRange(int min, int max) {
    // Qt moves a position outside the new range into it and emits valueChanged during the call.
    quiet_ = true;
    QSlider::setRange(min, max);
    quiet_ = false;
}

// ---- SpinEdit -------------------------------------------------------------

SpinEdit::SpinEdit(const QString& name, QWidget* parent) : QSpinBox(parent) {
    setObjectName(name);
    installCommonEvents(this, this);
    applyRange();
    connect(this, &QSpinBox::valueChanged, this, [this] {
        if (!quiet_ && OnChange) OnChange();
    });
}

// Qt first limits `v` to the range, so OnChange runs only if the limited value differs from the
// present one.
void SpinEdit::setValue(int v) { QSpinBox::setValue(v); }

void SpinEdit::setMinValue(int m) {
    min_ = m;
    applyRange();
}

void SpinEdit::setMaxValue(int m) {
    max_ = m;
    applyRange();
}

// Equal limits, also 5 and 5, lift the range altogether. The limits are set one at a time and may
// be in the wrong order for a while, so they are sorted: from 0 and 0, setMinValue(5) gives 0..5,
// and setMaxValue(10) then gives 5..10. A value moved by the new range runs nothing.
void SpinEdit::applyRange() {
    quiet_ = true;
    if (min_ == max_) QSpinBox::setRange(INT_MIN, INT_MAX);
    else QSpinBox::setRange(std::min(min_, max_), std::max(min_, max_));
    quiet_ = false;
}

// ---- Edit -----------------------------------------------------------------

Edit::Edit(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
    installCommonEvents(this, this);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t == last_) return;
        // Stored before the handler runs, so a handler that sets the text again is compared with
        // the current text.
        last_ = t;
        if (OnChange) OnChange();
    });
}

void Edit::setText(const QString& t) { QLineEdit::setText(t); }

void Edit::setTextQuietly(const QString& t) {
    // The handler is taken away instead of blocking the signal, so that last_ still follows. Were
    // last_ left at "A" after a quiet change to "B", typing "A" again would look like no change
    // and OnChange would be missed.
    auto handler = std::move(OnChange);
    OnChange = nullptr;
    QLineEdit::setText(t);
    OnChange = std::move(handler);
}

// ---- ComboBox -------------------------------------------------------------

ComboBox::ComboBox(const QString& name, QWidget* parent) : QComboBox(parent) {
    setObjectName(name);
    installCommonEvents(this, this);
    // Qt emits activated for the operator's choice, not for setCurrentIndex(), which keeps the
    // setters silent. It also comes when the current item is chosen again.
    connect(this, &QComboBox::activated, this, [this] {
        if (OnChange) OnChange();
        if (OnClick) OnClick();
    });
}

void ComboBox::setEditable(bool on) {
    // Without this return, a repeated call would hook the same line edit twice and run each
    // handler twice. Switching editing off deletes the line edit along with its router, so
    // switching it on again needs a new hook.
    if (on == isEditable()) return;
    QComboBox::setEditable(on);
    if (QLineEdit* edit = lineEdit()) {
        installCommonEvents(edit, this);
        // textEdited reports typing but not setEditText(), so setText() stays silent.
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (OnChange) OnChange();
        });
    }
}

void ComboBox::setItemIndex(int i) {
    if (i < 0 || i >= count()) i = -1;
    setCurrentIndex(i);
}

void ComboBox::setItems(const QStringList& items) {
    clear();
    addItems(items);
    // Qt selects the first item when an empty box is filled, so the selection is cleared last.
    setCurrentIndex(-1);
}

QStringList ComboBox::items() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << itemText(i);
    return out;
}

void ComboBox::setText(const QString& t) {
    if (isEditable()) {
        setEditText(t);
        return;
    }
    // Matches the whole text, ignoring case. Text that is not in the list gives -1 and clears the
    // selection.
    setCurrentIndex(findText(t, Qt::MatchFixedString));
}

// ---- ListBox --------------------------------------------------------------

ListBox::ListBox(const QString& name, QWidget* parent) : QListWidget(parent) {
    setObjectName(name);
    installCommonEvents(this, this);
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!inCode_ && OnClick) OnClick();
    });
}

// A list with no current item makes its first item current as it takes the
// focus, so the keyboard has somewhere to start. That is not the operator's
// choice: tabbing past a list must not run its handler (which may, say,
// overwrite a name just typed beside it).
void ListBox::focusInEvent(QFocusEvent* e) {
    const bool was = inCode_;
    inCode_ = true;
    QListWidget::focusInEvent(e);
    // Restored rather than cleared, so that a focus change in the middle of another silent step
    // does not end its silence.
    inCode_ = was;
}

void ListBox::setItems(const QStringList& items) {
    inCode_ = true;
    clear();
    QListWidget::addItems(items);
    setCurrentRow(-1);
    inCode_ = false;
}

QStringList ListBox::items() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << item(i)->text();
    return out;
}

void ListBox::addItem(const QString& text) {
    inCode_ = true;
    QListWidget::addItem(text);
    inCode_ = false;
}

void appendLimited(QListWidget* box, const QStringList& lines, int maxCount) {
    if (lines.isEmpty() || maxCount <= 0) return;
    const QStringList fresh = lines.size() > maxCount ? lines.mid(lines.size() - maxCount) : lines;
    // 95 rows plus 10 new lines with a limit of 100 drop the 5 oldest. They go in one removal,
    // before the insertion, so the box does not grow past the limit in between.
    const int drop = std::min(box->count(), box->count() + int(fresh.size()) - maxCount);
    if (drop > 0) box->model()->removeRows(0, drop);
    box->addItems(fresh);
}

void ListBox::appendLimited(const QStringList& lines, int maxCount) {
    // Removing the current row makes Qt choose another one, which would otherwise look like the
    // operator's choice.
    inCode_ = true;
    zent::appendLimited(this, lines, maxCount);
    inCode_ = false;
}

void ListBox::setItemIndex(int i) {
    inCode_ = true;
    setCurrentRow(i >= 0 && i < count() ? i : -1);
    inCode_ = false;
}

QString ListBox::itemText(int i) const {
    const QListWidgetItem* it = item(i);
    return it ? it->text() : QString();
}

// ---- Memo -----------------------------------------------------------------

Memo::Memo(const QString& name, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(name);
    installCommonEvents(this, this);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (OnChange) OnChange();
    });
}

QStringList Memo::lines() const {
    const QString t = toPlainText();
    // split() would turn an empty text into one empty line; this way an empty memo has a
    // lineCount() of 0.
    if (t.isEmpty()) return {};
    return t.split(QLatin1Char('\n'));
}

void Memo::setLines(const QStringList& lines) { setText(lines.join(QLatin1Char('\n'))); }

void Memo::addLine(const QString& line) { appendPlainText(line); }

void Memo::setText(const QString& t) {
    // setPlainText() emits textChanged even for the same text, and also resets the cursor and the
    // undo history.
    if (t == toPlainText()) return;
    setPlainText(t);
}

void Memo::clear() { setText(QString()); }

// ---- StatusBar ------------------------------------------------------------

StatusBar::StatusBar(const QString& name, QWidget* parent) : QStatusBar(parent) {
    setObjectName(name);
    setSizeGripEnabled(false);
}

void StatusBar::addPanel(int width, Qt::Alignment align) {
    auto* l = new QLabel(this);
    l->setAlignment(align);
    l->setObjectName(objectName() + QStringLiteral("_Panel%1").arg(panels_.size()));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    if (!panels_.empty()) {
        // Only the last panel stretches.
        QLabel* prev = panels_.back();
        // A stretch factor is fixed when a widget is added, so the former last panel is taken out
        // and added again with 0. removeWidget() hides it, hence the show().
        removeWidget(prev);
        addWidget(prev, 0);
        prev->show();
    }
    l->setMinimumWidth(width);
    addWidget(l, 1);
    panels_.push_back(l);
}

void StatusBar::setPanelText(int index, const QString& text) {
    if (index >= 0 && index < int(panels_.size())) panels_[size_t(index)]->setText(text);
}

QString StatusBar::panelText(int index) const {
    return index >= 0 && index < int(panels_.size()) ? panels_[size_t(index)]->text() : QString();
}

// Qt hides the panels while a message is shown; without a timeout it stays until it is cleared or
// replaced.
void StatusBar::setSimpleText(const QString& text) { showMessage(text); }

// ---- PageControl ----------------------------------------------------------

TabSheet::TabSheet(const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent), caption_(caption) {
    setObjectName(name);
}

PageControl::PageControl(const QString& name, QWidget* parent) : QTabWidget(parent) {
    setObjectName(name);
    // Tab reaches the page tabs through the bar alone. Qt makes the tab widget
    // a stand-in for its bar, and the stand-in stays where it was made in the
    // Tab chain (ahead of the window's other controls): Tab past the last
    // control then jumped back into the bar instead of to the first control,
    // and the keyboard never left the pages.
    setFocusProxy(nullptr);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!inCode_ && OnChange) OnChange();
    });
}

int PageControl::addSheet(TabSheet* sheet) {
    // The first page added becomes the current one, and Qt reports that as a change of page.
    inCode_ = true;
    const int i = addTab(sheet, sheet->caption());
    inCode_ = false;
    return i;
}

// TabSheet declares no Q_OBJECT, so qobject_cast cannot be used. The result is null when there is
// no page or the page is not a TabSheet.
TabSheet* PageControl::activePage() const { return dynamic_cast<TabSheet*>(currentWidget()); }

// For a sheet that is not in this control indexOf() gives -1, which Qt ignores, so the page stays.
void PageControl::setActivePage(TabSheet* sheet) { setActivePageIndex(indexOf(sheet)); }

void PageControl::setActivePageIndex(int i) {
    inCode_ = true;
    setCurrentIndex(i);
    inCode_ = false;
}

void PageControl::setTabVisible(TabSheet* sheet, bool visible) {
    const int i = indexOf(sheet);
    if (i < 0) return;
    // Hiding the current page makes Qt move to another one; that must not run OnChange.
    inCode_ = true;
    QTabWidget::setTabVisible(i, visible);
    inCode_ = false;
}

} // namespace zent
