#pragma once
// The ZENT2 bench as the radio tool windows' tests use it: the program's
// windows created for one radio type, a fresh transcript, pause list and
// message-box record at each start(), and time passing in steps so that the
// radio answers and the windows' waits run.
#include "Bench.h"

namespace radio::test {

struct ToolBench {
    explicit ToolBench(int radioType = 0, Link link = Link::Radio)
        : bench(radioType == 4 ? zent::sim::Model::TS480 : zent::sim::Model::TS2000, link) {
        bench.setRadioType(radioType);
        bench.create();
        start();
    }
    void start() {
        bench.settle();
        bench.mark();
        bench.radio.clearLog();
        bench.clock.clearPauses();
        bench.dialogs.clear();
    }
    void wait(int ms) {
        for (int t = 0; t < ms; t += 50) bench.settle(50);
    }
    Windows& windows() { return *bench.windows; }
    Bench bench;
};

} // namespace radio::test
