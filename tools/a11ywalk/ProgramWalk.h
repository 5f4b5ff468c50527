#pragma once
// The walk over a program's windows: every window created between the
// walk's start and windows() is shown, its menus opened, and checked the way
// a screen reader and a keyboard user meet it. Ambiguous-shortcut warnings
// Qt prints meanwhile count as faults too.
#include "Accessibility.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSet>

namespace a11ywalk {

// 1920x1080 at 150 % scaling: smaller than a 1366x768 screen.
const QSize kSmallScreen(1280, 720);

inline QStringList& warningsCaught() {
    static QStringList caught;
    return caught;
}

inline QtMessageHandler previousHandler = nullptr;

inline void catchAmbiguousShortcuts(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("Ambiguous shortcut"))) warningsCaught() << message;
    if (previousHandler) previousHandler(type, context, message);
}

inline bool isWindowOfItsOwn(const QWidget* w) {
    if (qobject_cast<const QMenu*>(w)) return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop && type != Qt::SplashScreen;
}

// Catches the warnings from construction on, and names the windows that
// appeared between construction and windows().
class ProgramWalk {
public:
    // `app` is the test program's application, made before the walk starts.
    explicit ProgramWalk(QApplication* app) {
        Q_UNUSED(app);
        for (QWidget* w : QApplication::topLevelWidgets()) before_.insert(w);
        warningsCaught().clear();
        previousHandler = qInstallMessageHandler(catchAmbiguousShortcuts);
    }
    ~ProgramWalk() { qInstallMessageHandler(previousHandler); }

    QList<QWidget*> windows() const {
        QList<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!before_.contains(w) && isWindowOfItsOwn(w)) out << w;
        return out;
    }

    // Shows each window, opens each of its menus and lists what is wrong.
    QStringList problems() const {
        QStringList out;
        for (QWidget* w : windows()) {
            w->show();
            QCoreApplication::processEvents();
            out << zent::accessibilityProblems(w, kSmallScreen);
            if (auto* main = qobject_cast<QMainWindow*>(w); main && main->menuWidget())
                for (QMenu* menu : main->menuWidget()->findChildren<QMenu*>()) {
                    menu->popup(w->geometry().topLeft());
                    QCoreApplication::processEvents();
                    menu->hide();
                }
            w->hide();
        }
        return out << warningsCaught();
    }

private:
    QSet<QWidget*> before_;
};

} // namespace a11ywalk
