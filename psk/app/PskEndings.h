#pragma once
// An ending signal (logout, shutdown, a closed terminal, Ctrl+C) closes the
// terminal as its close box does: the over is stopped, the PTT line released
// and closed, then the application ends.
#include "EndSignals.h"
#include "TP31Fm.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace zent {

inline void leaveOnEndings(TP31Fm& form, EndSignals& endings) {
    QPointer<TP31Fm> target(&form);
    auto leave = [target] {
        if (!target) return;
        target->close();
        target->ShutDown();  // also when the window was never shown
        QCoreApplication::quit();
    };
    QObject::connect(&endings, &EndSignals::received, &form, leave);
    if (endings.firstSignal() != 0) QTimer::singleShot(0, &form, leave);
}

}  // namespace zent
