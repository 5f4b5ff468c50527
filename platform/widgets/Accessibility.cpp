#include "Accessibility.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace zent {
namespace {

// The name this file gave a control last; a name that differs from it was set
// by the window and is left alone.
constexpr const char* kDerivedName = "zentDerivedName";
// The hidden label this file binds to a combo box that has none (see labelCombo).
constexpr const char* kComboLabel = "zentComboLabel";

bool hasLetter(const QString& s) {
    for (QChar c : s)
        if (c.isLetter()) return true;
    return false;
}

QString hintOf(const QWidget* w) { return w->toolTip().simplified(); }

// The title of the group box or tab page `w` sits in, nearest first.
QString containerTitle(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (auto* g = qobject_cast<const QGroupBox*>(p); g && !g->title().isEmpty()) return withoutAccelerator(g->title());
        const QWidget* stack = p->parentWidget();
        if (stack && qobject_cast<const QStackedWidget*>(stack))
            if (auto* tabs = qobject_cast<const QTabWidget*>(stack->parentWidget())) {
                const int i = tabs->indexOf(const_cast<QWidget*>(p));
                if (i >= 0 && !tabs->tabText(i).isEmpty()) return withoutAccelerator(tabs->tabText(i));
            }
    }
    return {};
}

// Labels of the window by the control they are bound to.
QHash<const QWidget*, QString> buddyTexts(const QWidget* window) {
    QHash<const QWidget*, QString> out;
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() && hasLetter(l->text()) && l->objectName() != QLatin1String(kComboLabel))
            out.insert(l->buddy(), withoutAccelerator(l->text()));
    return out;
}

// Finds the layout (nested anywhere in `layout`) holding `w`, and its index there.
QLayout* layoutHolding(QLayout* layout, const QWidget* w, int* index) {
    if (!layout) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w) {
            *index = i;
            return layout;
        }
        if (QLayout* inner = layoutHolding(item->layout(), w, index)) return inner;
    }
    return nullptr;
}

QString labelText(QLayoutItem* item) {
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    if (!label || label->isHidden() || (label->buddy() != nullptr) || !hasLetter(label->text())) return {};
    return withoutAccelerator(label->text());
}

// The label a sighted operator reads as the field's name: the one left of it
// in its row, else the one above it (a grid of labels over fields), else the
// one just before it in its box.
QString labelBeside(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    int index = -1;
    QLayout* layout = parent ? layoutHolding(parent->layout(), w, &index) : nullptr;
    if (!layout) return {};
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row, col, rows, cols;
        grid->getItemPosition(index, &row, &col, &rows, &cols);
        if (col > 0)
            if (QString t = labelText(grid->itemAtPosition(row, col - 1)); !t.isEmpty()) return t;
        if (row > 0) return labelText(grid->itemAtPosition(row - 1, col));
        return {};
    }
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        QWidget* label = form->labelForField(const_cast<QWidget*>(w));
        auto* l = qobject_cast<QLabel*>(label);
        return l && hasLetter(l->text()) ? withoutAccelerator(l->text()) : QString();
    }
    return index > 0 ? labelText(layout->itemAt(index - 1)) : QString();
}

QString derive(const QWidget* w, const QString& buddy) {
    if (auto* bar = qobject_cast<const QTabBar*>(w)) {
        // The pages' own names are read with each tab; the bar is the list of them.
        const QWidget* tabs = bar->parentWidget();
        if (tabs && !tabs->accessibleName().isEmpty()) return tabs->accessibleName();
        return tabs && !hintOf(tabs).isEmpty() ? hintOf(tabs) : QStringLiteral("Pages");
    }
    const QString caption = withoutAccelerator(captionOf(w));
    if (hasLetter(caption)) return caption;
    QString around = buddy;
    if (around.isEmpty()) around = hintOf(w);
    if (around.isEmpty()) around = labelBeside(w);
    if (around.isEmpty()) around = containerTitle(w);
    // The last resort: a lone field of a small window is what the window is.
    if (around.isEmpty()) around = withoutAccelerator(w->window()->windowTitle());
    if (caption.isEmpty()) return around;
    return around.isEmpty() ? caption : around + QLatin1Char(' ') + caption;
}

// A button or check box whose caption names it: Qt's own name is that
// caption and follows every change of it.
bool captionNamesIt(const QWidget* w, const QString& name) {
    auto* b = qobject_cast<const QAbstractButton*>(w);
    return b && name == withoutAccelerator(b->text());
}

// Inner widgets of a control (a spin box's line edit); a tab widget's bar is
// what takes the focus for it, so the bar is the control.
// On Linux a combo box's accessible name is its current value; a screen
// reader names it by the labels bound to it (and its group box, which may hold
// several). A combo box without a label of its own gets a hidden one with the
// derived name.
bool hasBoundLabel(const QComboBox* combo) {
    const QWidget* parent = combo->parentWidget();
    if (!parent) return false;
    for (QObject* o : parent->children())
        if (auto* l = qobject_cast<QLabel*>(o); l && l->buddy() == combo && l->objectName() != QLatin1String(kComboLabel))
            return true;
    return false;
}

void labelCombo(QComboBox* combo, const QString& name) {
    QWidget* parent = combo->parentWidget();
    if (!parent) return;
    QLabel* label = nullptr;
    for (QObject* o : parent->children())
        if (auto* l = qobject_cast<QLabel*>(o); l && l->buddy() == combo && l->objectName() == QLatin1String(kComboLabel))
            label = l;
    if (name.isEmpty() || hasBoundLabel(combo)) {
        delete label;
        return;
    }
    if (!label) {
        label = new QLabel(parent);
        label->setObjectName(QLatin1String(kComboLabel));
        label->hide();
        label->setBuddy(combo);
    }
    label->setText(name);
}

bool isPart(const QWidget* w) {
    if (qobject_cast<const QTabBar*>(w)) return false;
    if (w->objectName().startsWith(QLatin1String("qt_"))) return true;
    const QWidget* p = w->parentWidget();
    return p && (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p));
}

// A control handing its focus on to another control (a tab widget to its bar).
bool handsFocusOn(const QWidget* w) { return w->focusProxy() && !isPart(w->focusProxy()); }

bool reachable(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
        if (p->isWindow()) return false; // a window of its own
        // A page of a stack (a tab not shown now) is reached by turning to it.
        if (p->isHidden() && !qobject_cast<const QStackedWidget*>(p->parentWidget())) return false;
    }
    return true;
}

QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

QString escapedAmpersands(const QString& plain) {
    QString s = plain;
    return s.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// `text` with its accelerator on a letter not in `taken` (which then holds
// it): the first free letter of a word, else any free letter or digit, else
// none at all.
QString withFreeAccelerator(const QString& text, QSet<QChar>& taken) {
    const QString plain = withoutAccelerator(text);
    for (int pass = 0; pass < 2; ++pass)
        for (qsizetype i = 0; i < plain.size(); ++i) {
            const QChar c = plain[i];
            const bool wordStart = i == 0 || !plain[i - 1].isLetterOrNumber();
            if (!c.isLetterOrNumber() || taken.contains(c.toLower()) || (pass == 0 && !wordStart)) continue;
            taken.insert(c.toLower());
            return escapedAmpersands(plain.left(i)) + QLatin1Char('&') + escapedAmpersands(plain.mid(i));
        }
    return escapedAmpersands(plain);
}

// Gives each of `actions` an accelerator unique among them and not in
// `taken`; a unique one it has is kept.
void assignAccelerators(const QList<QAction*>& actions, QSet<QChar> taken) {
    QList<QAction*> pending;
    for (QAction* a : actions) {
        if (a->isSeparator() || a->text().isEmpty()) continue;
        const QChar m = mnemonicOf(a->text());
        if (!m.isNull() && !taken.contains(m)) taken.insert(m);
        else pending << a;
    }
    for (QAction* a : pending) {
        const QString text = withFreeAccelerator(a->text(), taken);
        if (text != a->text()) a->setText(text);
    }
}

QKeySequence altPlus(QChar letter) { return QKeySequence(QStringLiteral("Alt+") + letter.toUpper()); }

// Alt+letters claimed by the window's actions and shortcuts.
QSet<QChar> altLettersOfKeys(QWidget* window) {
    QSet<QChar> out;
    auto addKey = [&out](const QKeySequence& k) {
        if (k.count() != 1) return;
        const QKeyCombination c = k[0];
        if (c.keyboardModifiers() == Qt::AltModifier && c.key() >= Qt::Key_A && c.key() <= Qt::Key_Z)
            out.insert(QChar(char16_t(u'a' + (c.key() - Qt::Key_A))));
    };
    for (QAction* a : window->findChildren<QAction*>())
        for (const QKeySequence& k : a->shortcuts()) addKey(k);
    for (QShortcut* s : window->findChildren<QShortcut*>())
        for (const QKeySequence& k : s->keys()) addKey(k);
    return out;
}

// ... and by the captions of its buttons and labels; menu titles keep off them all.
QSet<QChar> altLettersOutsideTheMenuBar(QWidget* window) {
    QSet<QChar> out = altLettersOfKeys(window);
    for (QWidget* w : reachableControls(window))
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            if (const QChar m = mnemonicOf(b->text()); !m.isNull()) out.insert(m);
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() && reachable(l, window))
            if (const QChar m = mnemonicOf(l->text()); !m.isNull()) out.insert(m);
    return out;
}

QMenuBar* menuBarOf(QWidget* window) {
    if (auto* main = qobject_cast<QMainWindow*>(window)) return main->menuWidget() ? main->findChild<QMenuBar*>() : nullptr;
    return window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
}

bool isControl(const QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) && !isPart(w) && !handsFocusOn(w); }

// Children of `parent` in reading order: rows top to bottom (a child whose
// top lies in the upper half of the row's first child joins that row), each
// row left to right (one column of it top to bottom), the later child (drawn on
// top) first where two share a place.
QList<QWidget*> inReadingOrder(QWidget* parent) {
    QList<QWidget*> kids;
    for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) kids << w;
    QHash<QWidget*, int> drawn;
    for (int i = 0; i < kids.size(); ++i) drawn.insert(kids[i], i);
    std::stable_sort(kids.begin(), kids.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    QList<QWidget*> out;
    for (int i = 0; i < kids.size();) {
        const int limit = kids[i]->y() + std::max(1, kids[i]->height() / 2);
        int j = i + 1;
        while (j < kids.size() && kids[j]->y() < limit) ++j;
        QList<QWidget*> row = kids.mid(i, j - i);
        std::stable_sort(row.begin(), row.end(), [&drawn](QWidget* a, QWidget* b) {
            if (a->x() != b->x()) return a->x() < b->x();
            // A column beside a tall neighbour joins its row: read it top down.
            if (a->y() != b->y()) return a->y() < b->y();
            return drawn.value(a) > drawn.value(b);
        });
        out << row;
        i = j;
    }
    return out;
}

void collectInReadingOrder(QWidget* parent, QList<QWidget*>& out) {
    for (QWidget* w : inReadingOrder(parent)) {
        // A control's children are its own parts; a tab widget (which hands
        // its focus on to its bar) is a container.
        if (isControl(w)) out << w;
        else collectInReadingOrder(w, out);
    }
}

// Buttons the operator can press with Alt+letter now, in reading order.
QList<QAbstractButton*> buttonsWithAccelerators(QWidget* window) {
    QList<QWidget*> order;
    collectInReadingOrder(window, order);
    QList<QAbstractButton*> out;
    for (QWidget* w : order)
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isVisibleTo(window) && !mnemonicOf(b->text()).isNull())
            out << b;
    return out;
}

// A button whose Alt letter an action, a shortcut, a menu title or a button
// before it already claims moves to a free letter of its caption: Qt runs
// neither of two keys that share a letter.
void resolveButtonAccelerators(QWidget* window) {
    QSet<QChar> taken = altLettersOfKeys(window);
    if (QMenuBar* bar = menuBarOf(window))
        for (QAction* a : bar->actions())
            if (const QChar m = mnemonicOf(a->text()); !m.isNull() && a->isVisible()) taken.insert(m);
    for (QAbstractButton* b : buttonsWithAccelerators(window)) {
        const QChar m = mnemonicOf(b->text());
        if (!taken.contains(m)) taken.insert(m);
        else b->setText(withFreeAccelerator(b->text(), taken));
    }
}

// A page of a tab or stack widget.
bool isStackPage(const QWidget* w) { return !w->isWindow() && qobject_cast<const QStackedWidget*>(w->parentWidget()); }

class AccessibilityWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Show && e->type() != QEvent::FocusIn) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || busy_) return false;
        busy_ = true;
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            if (e->type() == QEvent::Show) giveMenuAccelerators(menu);
        } else if (e->type() == QEvent::Show && isStackPage(w) && w->window()->isVisible()) {
            // A page not shown before has had no layout: when the window was
            // ordered its controls all sat in one corner. Now they have
            // their places.
            orderTabsByReading(w->window());
        } else if (e->type() == QEvent::FocusIn || w->isWindow()) {
            QWidget* window = w->window();
            nameWindowControls(window);
            if (e->type() == QEvent::Show) {
                giveMenuAccelerators(window);
                orderTabsByReading(window);
                const Qt::WindowType type = window->windowType();
                if (w == window && window->screen() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool))
                    keepOnScreen(window, window->screen()->availableGeometry());
            }
            resolveButtonAccelerators(window);
        }
        busy_ = false;
        return false;
    }

private:
    bool busy_ = false;
};

} // namespace

QString withoutAccelerator(const QString& caption) {
    QString s = caption;
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return s.simplified();
}

QString captionOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return {};
}

QLabel* labelFor(const QString& caption, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    if (hasLetter(caption)) label->setBuddy(field);
    return label;
}

QString derivedAccessibleName(const QWidget* w) {
    const QHash<const QWidget*, QString> buddies = buddyTexts(w->window());
    return derive(w, buddies.value(w));
}

QList<QWidget*> reachableControls(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && !isPart(w) && !handsFocusOn(w) && reachable(w, window)) out << w;
    return out;
}

void nameWindowControls(QWidget* window) {
    // Hidden controls too: one shown later (the speech controls) is named at once.
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && !isPart(w) && !handsFocusOn(w) && w->window() == window) controls << w;
    const QHash<const QWidget*, QString> buddies = buddyTexts(window);
    struct Entry {
        QWidget* w;
        QString name;
        bool own; // set by the window: kept
    };
    std::vector<Entry> entries;
    QHash<QString, int> uses;
    for (QWidget* w : controls) {
        const QString current = w->accessibleName();
        const bool own = !current.isEmpty() && current != w->property(kDerivedName).toString();
        Entry e{w, own ? current : derive(w, buddies.value(w)), own};
        ++uses[e.name.toLower()];
        entries.push_back(e);
    }
    // Shared names are told apart by the hint, else the group; what is still
    // shared then is numbered in the order the controls were made.
    QHash<QString, int> stillShared;
    for (Entry& e : entries) {
        if (e.own || uses.value(e.name.toLower()) < 2) continue;
        for (const QString& apart : {hintOf(e.w), containerTitle(e.w)})
            if (!apart.isEmpty() && !e.name.contains(apart, Qt::CaseInsensitive)) {
                e.name = e.name.isEmpty() ? apart : e.name + QStringLiteral(", ") + apart;
                break;
            }
        ++stillShared[e.name.toLower()];
    }
    QHash<QString, int> numbered;
    for (Entry& e : entries) {
        if (e.own) {
            // A name the window gave a combo box reaches a screen reader only through a bound label.
            if (auto* combo = qobject_cast<QComboBox*>(e.w)) labelCombo(combo, e.name);
            continue;
        }
        const int shared = stillShared.value(e.name.toLower());
        if (shared > 1 && !e.name.isEmpty())
            e.name += QStringLiteral(", %1 of %2").arg(++numbered[e.name.toLower()]).arg(shared);
        const QString& name = e.name;
        const QString wanted = captionNamesIt(e.w, name) ? QString() : name;
        if (e.w->accessibleName() != wanted) e.w->setAccessibleName(wanted);
        e.w->setProperty(kDerivedName, wanted);
        if (auto* combo = qobject_cast<QComboBox*>(e.w)) labelCombo(combo, wanted);
    }
}

void giveMenuAccelerators(QMenu* menu) {
    assignAccelerators(menu->actions(), {});
    for (QAction* a : menu->actions())
        if (a->menu()) giveMenuAccelerators(a->menu());
}

void giveMenuAccelerators(QWidget* window) {
    QMenuBar* bar = menuBarOf(window);
    if (!bar) return;
    assignAccelerators(bar->actions(), altLettersOutsideTheMenuBar(window));
    for (QAction* a : bar->actions())
        if (a->menu()) giveMenuAccelerators(a->menu());
}

void orderTabsByReading(QWidget* window) {
    QList<QWidget*> order;
    collectInReadingOrder(window, order);
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

void keepOnScreen(QWidget* window, const QRect& available) {
    if (!window || !available.isValid()) return;
    // The frame (title bar, borders) needs room too, once the system has one.
    const QSize frame = window->frameGeometry().size() - window->size();
    const QSize room = available.size() - frame;
    const QSize min = window->minimumSize();
    const QSize fit(std::max(std::min(window->width(), room.width()), min.width()),
                    std::max(std::min(window->height(), room.height()), min.height()));
    if (fit != window->size()) window->resize(fit);
    // Only a window given a place of its own can have been put off the screen.
    if (!window->testAttribute(Qt::WA_Moved)) return;
    const QRect g = window->frameGeometry();
    const int x = std::clamp(g.x(), available.left(), std::max(available.left(), available.right() - g.width() + 1));
    const int y = std::clamp(g.y(), available.top(), std::max(available.top(), available.bottom() - g.height() + 1));
    if (x != g.x() || y != g.y()) window->move(window->pos() + QPoint(x - g.x(), y - g.y()));
}

void watchAccessibility() {
    static QPointer<AccessibilityWatcher> watcher;
    if (watcher || !qApp) return;
    watcher = new AccessibilityWatcher(qApp);
    qApp->installEventFilter(watcher);
}

bool looksLikeObjectName(const QString& name) {
    static const QRegularExpression designName(QStringLiteral("^[a-z]{0,3}[A-Z][a-z]+([A-Z][a-z]*)*_?[0-9]+$"));
    return designName.match(name).hasMatch();
}

QStringList shortcutClashes(QWidget* window) {
    QMap<QString, QStringList> owners;
    auto add = [&owners](const QKeySequence& k, const QString& who) {
        if (!k.isEmpty()) owners[k.toString(QKeySequence::PortableText)] << who;
    };
    QSet<QAction*> menuTitles;
    if (QMenuBar* bar = menuBarOf(window))
        for (QAction* a : bar->actions()) {
            menuTitles.insert(a);
            if (const QChar m = mnemonicOf(a->text()); !m.isNull() && a->isVisible())
                add(altPlus(m), QStringLiteral("menu ") + withoutAccelerator(a->text()));
        }
    for (QAction* a : window->findChildren<QAction*>())
        if (!menuTitles.contains(a))
            for (const QKeySequence& k : a->shortcuts()) add(k, withoutAccelerator(a->text()));
    for (QShortcut* s : window->findChildren<QShortcut*>())
        for (const QKeySequence& k : s->keys()) add(k, QStringLiteral("shortcut ") + s->objectName());
    for (QAbstractButton* b : buttonsWithAccelerators(window))
        add(altPlus(mnemonicOf(b->text())), withoutAccelerator(b->text()));
    QStringList out;
    for (auto it = owners.begin(); it != owners.end(); ++it)
        if (it.value().size() > 1) out << it.key() + QStringLiteral(" is claimed by ") + it.value().join(QStringLiteral(", "));
    return out;
}

QStringList accessibilityProblems(QWidget* window, QSize screen) {
    QStringList out;
    const QString where = window->objectName() + QStringLiteral(": ");
    const QSize min = window->minimumSize().expandedTo(window->minimumSizeHint());
    if (min.width() > screen.width() || min.height() > screen.height())
        out << where + QStringLiteral("needs at least %1x%2, more than a %3x%4 screen")
                           .arg(min.width()).arg(min.height()).arg(screen.width()).arg(screen.height());
    struct Named {
        QWidget* w;
        QString name, description;
    };
    QMap<QString, QList<Named>> byName;
    for (QWidget* w : reachableControls(window)) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        if (!iface) continue;
        QString name = iface->text(QAccessible::Name).simplified();
        // A combo box is read with the label bound to it.
        if (qobject_cast<QComboBox*>(w))
            for (const auto& [label, relation] : iface->relations(QAccessible::Label))
                if (label) {
                    name = label->text(QAccessible::Name).simplified();
                    break;
                }
        const QString what = QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
        if (name.isEmpty()) {
            out << where + what + QStringLiteral(" has no accessible name");
            continue;
        }
        if (looksLikeObjectName(name) || name == w->objectName())
            out << where + what + QStringLiteral(" is named like an object: \"%1\"").arg(name);
        auto* combo = qobject_cast<QComboBox*>(w);
        if (combo && !combo->currentText().isEmpty() && name == combo->currentText())
            out << where + what + QStringLiteral(" is named by its value \"%1\"").arg(name);
        // A tab bar reads as its current page, told apart by its role.
        if (!qobject_cast<QTabBar*>(w))
            byName[name.toLower()] << Named{w, name, iface->text(QAccessible::Description).simplified()};
    }
    for (const QList<Named>& same : byName)
        for (int i = 0; i < same.size(); ++i)
            for (int j = i + 1; j < same.size(); ++j)
                if (same[i].description == same[j].description)
                    out << where + QStringLiteral("%1 and %2 are both named \"%3\" with nothing to tell them apart")
                                       .arg(same[i].w->objectName(), same[j].w->objectName(), same[i].name);
    for (const QString& clash : shortcutClashes(window)) out << where + clash;
    return out;
}

} // namespace zent
