#pragma once
// An ending signal (logout, shutdown, a closed terminal, Ctrl+C) closes the
// terminal as its close box does: the over is stopped, the PTT line released
// and closed, then the application ends.
#include "EndSignals.h"
#include "TP31Fm.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace zent {

// A signal taken while a message box of the start is up (before the main
// loop runs) cannot quit a loop that has not started: main() asks
// endings.firstSignal() before it enters one.
inline void leaveOnEndings(TP31Fm& form, EndSignals& endings) {
    QPointer<TP31Fm> target(&form);
    auto leave = [target] {
        if (!target) return;
        // A message still waiting for the operator holds the program in a
        // loop of its own; it goes first.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->done(QDialog::Rejected);
        target->close();
        target->ShutDown();  // also when the window was never shown
        QCoreApplication::quit();
    };
    QObject::connect(&endings, &EndSignals::received, &form, leave);
    if (endings.firstSignal() != 0) QTimer::singleShot(0, &form, leave);
}

}  // namespace zent
