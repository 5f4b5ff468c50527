// Starts the program's voice as a program does and says what it got:
// "available", or "unavailable: <the message>". A voice that cannot be had
// must never end the process.
#include "Voice.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString error;
    const std::unique_ptr<zent::Voice> voice = zent::createVoice(&error);
    if (voice && voice->isAvailable())
        std::printf("available\n");
    else
        std::printf("unavailable: %s\n", qPrintable(error));
    return 0;
}
