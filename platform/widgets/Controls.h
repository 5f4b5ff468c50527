#pragma once
// Controls that behave like the class library the station's windows were
// designed with. Every window is built from these, so the rules live here once:
//
//  * Handlers are public std::function members named after the event:
//        Button12->OnClick = [this] { Button12Click(); };
//    An empty handler is simply not run. Handlers are assigned after
//    construction, once, by the window's constructor.
//  * Setting from code the selection of a RadioGroup, the check of a CheckBox,
//    the position of a TrackBar, the value of a SpinEdit or the text of an Edit
//    or a Memo runs OnClick/OnChange exactly as the operator's action would;
//    setting the value it already has runs nothing.
//  * ComboBox, ListBox and PageControl selections set from code run nothing;
//    the operator's choice runs OnChange/OnClick.
//  * Button::click() runs OnClick also when the button is hidden or disabled.
//  * Every control gets an object name at construction (the design's name,
//    "Button12"), so tests and screen readers find it.
//
// The setters that carry these rules (setChecked, setText, setValue ...) hide
// the Qt functions of the same name; call them on the control's own type, not
// through a QAbstractButton* or QLineEdit* pointer.
//
// Events most windows use on many controls (OnEnter, OnExit, OnDblClick,
// OnKeyPress, OnKeyDown) come from CommonEvents:
//  * OnKeyPress(QChar& key) sees each typed character; setting key to QChar()
//    swallows it, setting another character types that one instead.
//  * OnKeyDown(int& key, Qt::KeyboardModifiers) sees each key (Qt::Key_*)
//    before OnKeyPress; setting key to 0 swallows it.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>

#include <functional>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace zent {

struct CommonEvents {
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    std::function<void()> OnDblClick;
    std::function<void(QChar& key)> OnKeyPress;
    std::function<void(int& key, Qt::KeyboardModifiers mods)> OnKeyDown;
};

// Routes focus, key and double-click events of `w` (and of its viewport or
// line edit, where it has one) to `events`. Controls call it in their
// constructor; custom widgets of a window may use it too.
void installCommonEvents(QWidget* w, CommonEvents* events);

class Button : public QPushButton, public CommonEvents {
public:
    explicit Button(const QString& name, QWidget* parent = nullptr);
    Button(const QString& name, const QString& caption, QWidget* parent = nullptr);
    std::function<void()> OnClick;
    void click();
    QString caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }
};

class Label : public QLabel, public CommonEvents {
public:
    explicit Label(const QString& name, QWidget* parent = nullptr);
    Label(const QString& name, const QString& caption, QWidget* parent = nullptr);
    std::function<void()> OnClick;
    QString caption() const { return text(); }
    void setCaption(const QString& c) { setText(c); }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class CheckBox : public QCheckBox, public CommonEvents {
public:
    explicit CheckBox(const QString& name, QWidget* parent = nullptr);
    CheckBox(const QString& name, const QString& caption, QWidget* parent = nullptr);
    std::function<void()> OnClick;
    bool checked() const { return isChecked(); }
    void setChecked(bool on);
};

// A titled group of radio buttons, one per item, in `columns` columns.
// itemIndex() is -1 while nothing is selected.
class RadioGroup : public QGroupBox, public CommonEvents {
public:
    explicit RadioGroup(const QString& name, QWidget* parent = nullptr);
    std::function<void()> OnClick;

    // Item changes run nothing; an index beyond the new items moves to the
    // last item (-1 when none is left), as the original's groups did.
    void setItems(const QStringList& items);
    void addItem(const QString& item) { setItems(items_ + QStringList{item}); }
    void deleteItem(int index);
    QStringList items() const { return items_; }
    int count() const { return items_.size(); }
    int itemIndex() const { return index_; }
    void setItemIndex(int index);            // out of range means -1
    void setColumns(int columns);
    int columns() const { return columns_; }
    QRadioButton* button(int index) const;   // the item's button (to enable or hide it)
    QString caption() const { return title(); }
    void setCaption(const QString& c) { setTitle(c); }

private:
    void rebuild();
    void check(int index);
    QStringList items_;
    std::vector<QRadioButton*> buttons_;
    QButtonGroup* group_;
    QGridLayout* grid_;
    int index_ = -1;
    int columns_ = 1;
    bool inCode_ = false;
};

class TrackBar : public QSlider, public CommonEvents {
public:
    explicit TrackBar(const QString& name, QWidget* parent = nullptr);
    std::function<void()> OnChange;
    int position() const { return value(); }
    void setPosition(int p) { setValue(p); } // runs OnChange when it changes
    // A range change that moves the position runs nothing.
    void setMin(int m);
    void setMax(int m);
    void setRange(int min, int max);

private:
    bool quiet_ = false;
};

// Whole numbers. As in the original, min == max (0 and 0 at the start) means
// no limits.
class SpinEdit : public QSpinBox, public CommonEvents {
public:
    explicit SpinEdit(const QString& name, QWidget* parent = nullptr);
    std::function<void()> OnChange;
    void setValue(int v);
    void setMinValue(int m);
    void setMaxValue(int m);
    int minValue() const { return min_; }
    int maxValue() const { return max_; }

private:
    void applyRange();
    int min_ = 0, max_ = 0;
    bool quiet_ = false;
};

class Edit : public QLineEdit, public CommonEvents {
public:
    explicit Edit(const QString& name, QWidget* parent = nullptr);
    std::function<void()> OnChange;
    void setText(const QString& t); // runs OnChange when the text changes
    void setTextQuietly(const QString& t); // as code that must not look like typing: runs nothing

private:
    QString last_;
};

class ComboBox : public QComboBox, public CommonEvents {
public:
    explicit ComboBox(const QString& name, QWidget* parent = nullptr);
    std::function<void()> OnChange; // operator's choice, or typing in an editable box
    std::function<void()> OnClick;  // operator's choice
    int itemIndex() const { return currentIndex(); }
    void setItemIndex(int i);       // runs nothing; out of range means -1
    void setItems(const QStringList& items); // selection becomes -1; runs nothing
    QStringList items() const;
    QString text() const { return currentText(); }
    void setText(const QString& t); // runs nothing
    // An editable box runs OnChange for each edit the operator types, and its
    // line edit reports the CommonEvents.
    void setEditable(bool on);
};

// Appends `lines` to `box` in one insertion, first removing as many of the
// oldest lines as needed so that it keeps at most `maxCount` (of `lines`
// only the newest fit when they alone are more).
void appendLimited(QListWidget* box, const QStringList& lines, int maxCount);

class ListBox : public QListWidget, public CommonEvents {
public:
    explicit ListBox(const QString& name, QWidget* parent = nullptr);
    std::function<void()> OnClick; // operator's selection change
    void setItems(const QStringList& items); // runs nothing
    QStringList items() const;
    void addItem(const QString& text);
    // Appends `lines` in one step, dropping the oldest so that at most
    // `maxCount` stay; runs nothing.
    void appendLimited(const QStringList& lines, int maxCount);
    int itemIndex() const { return currentRow(); }
    void setItemIndex(int i); // runs nothing
    QString itemText(int i) const;

protected:
    void focusInEvent(QFocusEvent* e) override;

private:
    bool inCode_ = false;
};

// Multi-line text, read and written as lines.
class Memo : public QPlainTextEdit, public CommonEvents {
public:
    explicit Memo(const QString& name, QWidget* parent = nullptr);
    std::function<void()> OnChange; // every change, from code too
    QStringList lines() const;
    void setLines(const QStringList& lines);
    void addLine(const QString& line);
    int lineCount() const { return lines().size(); }
    QString text() const { return toPlainText(); }
    void setText(const QString& t);
    void clear();
};

// Panels of fixed width, the last stretching; or one simple text.
class StatusBar : public QStatusBar {
public:
    explicit StatusBar(const QString& name, QWidget* parent = nullptr);
    void addPanel(int width, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    int panelCount() const { return int(panels_.size()); }
    void setPanelText(int index, const QString& text); // a missing panel is ignored
    QString panelText(int index) const;
    void setSimpleText(const QString& text);

private:
    std::vector<QLabel*> panels_;
};

class TabSheet : public QWidget {
public:
    TabSheet(const QString& name, const QString& caption, QWidget* parent = nullptr);
    QString caption() const { return caption_; }

private:
    QString caption_;
};

class PageControl : public QTabWidget {
public:
    explicit PageControl(const QString& name, QWidget* parent = nullptr);
    std::function<void()> OnChange; // operator's change of page
    int addSheet(TabSheet* sheet);
    TabSheet* activePage() const;
    int activePageIndex() const { return currentIndex(); }
    void setActivePage(TabSheet* sheet); // runs nothing
    void setActivePageIndex(int i);      // runs nothing
    void setTabVisible(TabSheet* sheet, bool visible);

private:
    bool inCode_ = false;
};

} // namespace zent
