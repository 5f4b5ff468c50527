#pragma once
// What a screen reader and a keyboard user need from every window, derived in
// one place so that each window gets it without work of its own:
//
//  * Accessible names. A focusable control is named by its visible caption,
//    else its hint (tool tip), else the title of the group or tab page it sits
//    in, else the label bound to it (QLabel::setBuddy). A caption without a
//    letter ("0", ">>") is put after the hint or group title. Where two
//    controls of one window would share a name, each is told apart by its hint
//    (else its group's title): "Up, Band Up" / "Up, Frequency Up". A name set
//    by the window itself (setAccessibleName) is left as it is.
//    Controls whose caption already names them keep Qt's own name, which
//    follows the caption as it changes ("Wait" becomes "START").
//  * Tab order. Tab follows the reading order of the window (see
//    orderTabsByReading), whatever order the controls were made in.
//  * Windows on the screen. Each window shown is kept within its screen's
//    available area (keepOnScreen).
//  * Menu accelerators. Every menu title and menu item gets an "&" letter,
//    unique in its menu bar or menu, never one that a shortcut of the window
//    already claims as Alt+letter.
//
// The controls of Controls.h switch the watcher on when the first of them is
// made (watchAccessibility), so every window built from them is covered: each
// time a window or menu is shown and each time the focus moves, its names and
// accelerators are brought up to date.
//
// accessibilityProblems() is what the walk test of all windows checks.
#include <QString>
#include <QStringList>
#include <QList>
#include <QSize>

class QLabel;
class QRect;
class QMenu;
class QWidget;

namespace zent {

// "&File" -> "File", "R&&D" -> "R&D".
QString withoutAccelerator(const QString& caption);

// The visible caption of a button, check box, group box or label (without "&").
QString captionOf(const QWidget* w);

// The name the rules above give `w` on its own (no uniqueness applied).
QString derivedAccessibleName(const QWidget* w);

// Focusable controls of `window` the operator can reach: not hidden (pages of
// a tab or stack not shown at the moment count as reachable), not parts of
// another control.
QList<QWidget*> reachableControls(QWidget* window);

// A label showing `caption` bound to `field` (its buddy), so a screen reader
// names the field by it. An empty caption binds nothing.
QLabel* labelFor(const QString& caption, QWidget* field, QWidget* parent);

// Names the controls and gives the menus their accelerators now.
void nameWindowControls(QWidget* window);
void giveMenuAccelerators(QWidget* window);
void giveMenuAccelerators(QMenu* menu);

// Sets the Tab order of the window's controls to its reading order: container
// by container, each top to bottom and left to right; of two controls in one
// place the one on top first. Hidden controls stay in the chain (Qt skips them).
void orderTabsByReading(QWidget* window);

// Brings a window within `available` (its screen's free area): a window
// larger than the area is shrunk to it (never below its minimum size), and a
// window placed past the edges is moved back in. A window the system places
// itself keeps its place. The watcher does this each time a window is shown,
// so no saved or scaled geometry leaves controls out of reach.
void keepOnScreen(QWidget* window, const QRect& available);

// Installs the application-wide watcher once (needs a QApplication).
void watchAccessibility();

// True for texts like "Button54", "SpinEdit8", "Memo10": an internal name.
bool looksLikeObjectName(const QString& name);

// Key sequences the window claims more than once (Alt+letters of menu titles
// and button captions, action and QShortcut keys), one line per clash.
QStringList shortcutClashes(QWidget* window);

// Every fault a screen-reader or keyboard user would meet in `window`: a
// reachable control without a name or named like an object, two with one name
// and no distinguishing description, a minimum size above `screen`, a
// shortcut claimed twice. Empty when the window is fine.
QStringList accessibilityProblems(QWidget* window, QSize screen = QSize(1366, 768));

} // namespace zent
