/*
 * Installs an application-wide event filter that takes a key from the focused control when an
 * enabled item of the window's menu bar has it as a shortcut. The menus, submenus included, are
 * searched afresh at each shortcut check, so items added or disabled later count at once.
 */
#include "MenuKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>

namespace zent::log2 {

namespace {

bool menuHasKey(QWidget* w, const QKeySequence& key) {
    for (QAction* a : w->actions()) {
        if (a->menu() && menuHasKey(a->menu(), key)) return true;
        if (a->isEnabled() && a->shortcuts().contains(key)) return true;
    }
    return false;
}

class MenuKeysFirst : public QObject {
public:
    explicit MenuKeysFirst(QMainWindow* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride) return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != window_) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QKeySequence key(k->keyCombination());
        if (!menuHasKey(window_->menuBar(), key)) return false;
        // Not taken by the control: the shortcut map gives the key to the menu item.
        e->ignore();
        // Returning true keeps the event from the control, which could otherwise accept it and get
        // the key as ordinary typing.
        return true;
    }

private:
    QMainWindow* window_;
};

} // namespace

void giveMenuKeysPriority(QMainWindow* window) {
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(new MenuKeysFirst(window));
}

} // namespace zent::log2
