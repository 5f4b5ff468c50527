/*
 * Feeds byte streams to a PacketDispatcher and checks which DataPacket handlers receive which
 * payloads, and in what order. Rig binds a set of splitters to one dispatcher and logs each
 * delivery as "name:payload"; a table of streams runs through it, cut into chunks as separate
 * reads would be. Further tests cover switched-off splitters, overlong input, handlers that
 * dispatch again, and splitters or dispatchers destroyed early. The last group turns on coalescing
 * for IF, where a newer waiting answer replaces an older one. feed() takes bytes in and delivers
 * at once, while append() with dispatch(n) separates the two steps.
 */
#include "DataPacket.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using zent::DataPacket;
using zent::PacketDispatcher;

namespace {

// A dispatcher with a few splitters that log "name:payload" in delivery order.
struct Rig {
    // Declared before `packets`, so the splitters are destroyed while their dispatcher still
    // exists.
    PacketDispatcher d;
    std::vector<std::unique_ptr<DataPacket>> packets;
    std::vector<std::string> got;

    DataPacket& add(const char* name, const char* start, bool whole, int maxBuf = 0) {
        auto p = std::make_unique<DataPacket>(QString::fromLatin1(name));
        p->setStartString(start);
        p->setIncludeStrings(whole);
        // A `maxBuf` of 0 leaves the splitter's own default limit in place.
        if (maxBuf) p->setMaxBufferSize(maxBuf);
        // The handler outlives this call, so it captures a copy of the name and not the caller's
        // pointer.
        const std::string n = name;
        p->setOnPacket([this, n](const QByteArray& b) { got.push_back(n + ":" + b.toStdString()); });
        p->setDispatcher(&d);
        packets.push_back(std::move(p));
        return *packets.back();
    }
    // The main window's kinds that matter here.
    Rig() {
        // The order matters twice: tests pick splitters by index (0 is IF, 1 is FA, 7 is SM0), and
        // splitters sharing a start string are expected to deliver in this order, ISa before ISb.
        add("IF", "IF", true, 2048);
        add("FA", "FA", true);
        add("MD", "MD", false);
        add("ISa", "IS", true);
        add("ISb", "IS", true);
        add("MRw", "MR", true);
        add("MRp", "MR", false, 3024);
        add("SM0", "SM0", false);
        add("EX", "EX", false);
    }
    void feedChunks(const std::vector<std::string>& chunks) {
        for (const auto& c : chunks) d.feed(c.data(), qsizetype(c.size()));
    }
};

// The eleven digits from index 2 are the part ifAt() replaces.
const std::string kIf = "IF00014195000     +00150100002010000080;";

struct Case {
    const char* what;
    std::vector<std::string> chunks;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// A failing case then prints its title instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class SplitterTable : public ::testing::TestWithParam<Case> {};

TEST_P(SplitterTable, DeliversEachAnswerToEveryMatchingSplitter) {
    // A fresh rig for each case, so no unfinished answer carries over into the next.
    Rig rig;
    rig.feedChunks(GetParam().chunks);
    EXPECT_EQ(rig.got, GetParam().expected) << GetParam().what;
}

// Start strings count only at the beginning of an answer: FAIRVIEW inside an MR answer wakes no FA
// splitter, and SM1 does not match SM0. Length is judged per splitter: 1103 bytes are too many for
// FA's default limit, while 1503 fit IF's 2048. An answer dropped this way does not disturb the
// one behind it, so MD4 still arrives.
INSTANTIATE_TEST_SUITE_P(
    Answers, SplitterTable,
    ::testing::Values(
        Case{"one whole answer", {"FA00014195000;"}, {"FA:FA00014195000;"}},
        Case{"parameters only", {"MD2;"}, {"MD:2"}},
        Case{"split across reads", {"FA000", "1419", "5000", ";"}, {"FA:FA00014195000;"}},
        Case{"split inside the start string", {"F", "A00007074000;M", "D3;"}, {"FA:FA00007074000;", "MD:3"}},
        Case{"several in one read", {"FA00007074000;MD3;" + kIf},
             {"FA:FA00007074000;", "MD:3", "IF:" + kIf}},
        Case{"both IS splitters", {"IS 0800;"}, {"ISa:IS 0800;", "ISb:IS 0800;"}},
        Case{"both MR splitters, whole and parameters",
             {"MR00010001420000020000000000000000000000000FAIRVIEW;"},
             {"MRw:MR00010001420000020000000000000000000000000FAIRVIEW;",
              "MRp:00010001420000020000000000000000000000000FAIRVIEW"}},
        Case{"a name containing FA reaches no FA handler",
             {"MR0001000142000002000000000000000000000000", "0FAIRVIEW;FA00014000000;"},
             {"MRw:MR00010001420000020000000000000000000000000FAIRVIEW;",
              "MRp:00010001420000020000000000000000000000000FAIRVIEW",
              "FA:FA00014000000;"}},
        Case{"start string only at the start of an answer", {"EXFA0;", "XFA00014000000;"}, {"EX:FA0"}},
        Case{"longer start string", {"SM00015;SM10003;"}, {"SM0:0015"}},
        Case{"error answer reaches no splitter", {"?;", "FA00014000000;"}, {"FA:FA00014000000;"}},
        Case{"stray bytes between answers are skipped", {"\r\n\x01\xff", "MD1;\x7f\x00", "MD2;"},
             {"MD:1", "MD:2"}},
        Case{"lone terminators are nothing", {";;;;MD5;;"}, {"MD:5"}},
        Case{"too long for the splitter's buffer", {"FA" + std::string(1100, '0') + ";MD4;"}, {"MD:4"}},
        Case{"IF takes up to its 2048", {"IF" + std::string(1500, '1') + ";"}, {"IF:IF" + std::string(1500, '1') + ";"}}));

TEST(Splitter, SwitchedOffDropsAndThenDeliversAgain) {
    Rig rig;
    DataPacket* sm0 = rig.packets[7].get();
    // Guards the index above against a changed order in Rig().
    ASSERT_EQ(sm0->startString(), "SM0");
    // Matches nothing that is fed here. The answer arriving meanwhile is consumed, not kept, so
    // SM00015 does not turn up once the old start string is back. Disabling the splitter below
    // behaves the same way.
    sm0->setStartString("xXxXxX");
    rig.d.feed(QByteArray("SM00015;"));
    EXPECT_TRUE(rig.got.empty());
    sm0->setStartString("SM0");
    rig.d.feed(QByteArray("SM00021;"));
    EXPECT_EQ(rig.got, (std::vector<std::string>{"SM0:0021"}));

    rig.got.clear();
    sm0->setEnabled(false);
    rig.d.feed(QByteArray("SM00001;"));
    sm0->setEnabled(true);
    rig.d.feed(QByteArray("SM00002;"));
    EXPECT_EQ(rig.got, (std::vector<std::string>{"SM0:0002"}));
}

TEST(Splitter, OverlongRunWithoutTerminatorIsDroppedAndStreamResyncs) {
    Rig rig;
    std::string junk(5000, 'A');
    rig.d.feed(junk.data(), qsizetype(junk.size()));
    EXPECT_LE(rig.d.pendingSize(), PacketDispatcher::kMaxAnswer);
    // The rest of the overlong run, then good answers.
    rig.d.feed(QByteArray("AAAAFA00014000000;MD1;"));
    // After the overflow the dispatcher skips up to the next terminator. FA00014000000 sits in
    // front of that ";" and so belongs to the overlong run; MD1 is the first answer after it.
    EXPECT_EQ(rig.got, (std::vector<std::string>{"MD:1"}));
    EXPECT_GE(rig.d.droppedBytes(), 5000u);

    // Endless junk never grows the buffer.
    for (int i = 0; i < 100; ++i) rig.d.feed(junk.data(), qsizetype(junk.size()));
    // By now another 500000 bytes without a terminator have gone in, and the buffer is still
    // within its limit.
    EXPECT_LE(rig.d.pendingSize(), PacketDispatcher::kMaxAnswer);
}

// Both handlers call dispatch() while the outer delivery is still on the stack. An answer left in
// the buffer while its handler runs would be handed out again by the inner call, so it has to be
// taken out first.
TEST(Splitter, HandlerThatReentersSeesEachAnswerOnce) {
    PacketDispatcher d;
    DataPacket fa, md;
    fa.setStartString("FA");
    fa.setIncludeStrings(true);
    md.setStartString("MD");
    std::vector<std::string> got;
    fa.setOnPacket([&](const QByteArray& b) {
        got.push_back(b.toStdString());
        d.dispatch();  // a handler that processes messages part-way
    });
    md.setOnPacket([&](const QByteArray& b) {
        got.push_back("MD" + b.toStdString());
        d.dispatch();
    });
    fa.setDispatcher(&d);
    md.setDispatcher(&d);
    d.feed(QByteArray("FA00000000001;MD1;FA00000000002;MD2;"));
    EXPECT_EQ(got, (std::vector<std::string>{"FA00000000001;", "MD1", "FA00000000002;", "MD2"}));
    EXPECT_EQ(d.pendingSize(), 0);
}

TEST(Splitter, HandlerMayRekeyOrDetachOtherSplitters) {
    PacketDispatcher d;
    auto a = std::make_unique<DataPacket>();
    auto b = std::make_unique<DataPacket>();
    a->setStartString("IS");
    b->setStartString("IS");
    int bCalls = 0;
    // Works only because `a` is bound first and so is served first. The dispatcher has to notice
    // that `b` has gone before it moves on to it, or it would call into a destroyed splitter.
    a->setOnPacket([&](const QByteArray&) { b.reset(); });  // the second one goes away mid-delivery
    b->setOnPacket([&](const QByteArray&) { ++bCalls; });
    a->setDispatcher(&d);
    b->setDispatcher(&d);
    d.feed(QByteArray("IS 0800;"));
    EXPECT_EQ(bCalls, 0);
    // Destroying a splitter also takes it off the dispatcher's list.
    EXPECT_EQ(d.packets().size(), 1u);
}

// The reverse order of destruction: the dispatcher goes first and has to clear the packet's
// pointer, since the packet would otherwise hold on to a dead object when it is destroyed itself.
TEST(Splitter, DestroyedDispatcherLeavesPacketsUnbound) {
    DataPacket p;
    {
        PacketDispatcher d;
        p.setDispatcher(&d);
        EXPECT_EQ(p.dispatcher(), &d);
    }
    EXPECT_EQ(p.dispatcher(), nullptr);
}

} // namespace

// ---- coalescing and batches ---------------------------------------------------

namespace {

// The main window's kinds with IF coalesced, as the program sets it.
struct CoalescingRig : Rig {
    // The base constructor has already filled `packets`, and its first entry is IF.
    CoalescingRig() { packets.front()->setCoalesced(true); }
};

// Adding 100000000000 and cutting off the leading 1 pads the number to eleven digits: 14195 gives
// 100014195000, then "00014195000". Values up to 99999999 fit; a larger one would change the
// leading digit or the length.
std::string ifAt(int khz) {
    std::string a = kIf;
    a.replace(2, 11, std::to_string(100000000000LL + khz * 1000LL).substr(1));
    return a;
}

} // namespace

TEST(Coalescing, OnlyTheNewestWaitingIfReachesItsHandlerAndEverythingElseKeepsItsOrder) {
    const std::string if1 = ifAt(14195), if2 = ifAt(14196), if3 = ifAt(14197);
    auto got = [](const std::string& a) { return "IF:" + a; };
    struct Burst { const char* what; std::vector<std::string> chunks; std::vector<std::string> expected; };
    // An IF is superseded only by a complete newer one already in the buffer. In the first burst
    // if1 and if2 give way to if3, which keeps its own place behind FA. With if2 cut after 10
    // bytes, if1 is delivered. The "IF" ending a memory name is no answer of its own, so it must
    // not be mistaken for a newer IF.
    const Burst bursts[] = {
        {"a burst in one read", {if1 + if2 + "FA00014196000;" + if3 + "MD3;"},
         {"FA:FA00014196000;", got(if3), "MD:3"}},
        {"answers one read each: nothing waits", {if1, if2}, {got(if1), got(if2)}},
        {"the newest not yet complete", {if1 + if2.substr(0, 10), if2.substr(10)}, {got(if1), got(if2)}},
        {"other kinds are never coalesced", {"FA00000000001;FA00000000002;IS+0800;IS+0900;"},
         {"FA:FA00000000001;", "FA:FA00000000002;", "ISa:IS+0800;", "ISb:IS+0800;", "ISa:IS+0900;", "ISb:IS+0900;"}},
        {"a newer IF behind junk and a memory name", {if1 + "\r\n" + "MR0000FAIRVIEWIF;" + if2},
         {"MRw:MR0000FAIRVIEWIF;", "MRp:0000FAIRVIEWIF", got(if2)}},
    };
    for (const Burst& b : bursts) {
        CoalescingRig rig;
        rig.feedChunks(b.chunks);
        EXPECT_EQ(rig.got, b.expected) << b.what;
        EXPECT_EQ(rig.d.pendingSize(), 0) << b.what;
    }
    CoalescingRig rig;
    rig.feedChunks({if1 + if2 + if3});
    // Of three waiting IFs the first two are counted as superseded and one is delivered.
    EXPECT_EQ(rig.d.supersededAnswers(), 2u);
}

// if1 is still dropped although a nested dispatch() may be the one to reach it, because if2 is
// already waiting behind the second FA.
TEST(Coalescing, AHandlerThatReentersGoesOnInArrivalOrder) {
    CoalescingRig rig;
    const std::string if1 = ifAt(7000), if2 = ifAt(7001);
    // The FA handler processes messages part-way, as many handlers do.
    rig.packets[1]->setOnPacket([&](const QByteArray& b) {
        rig.got.push_back("FA:" + b.toStdString());
        rig.d.dispatch();
    });
    rig.feedChunks({"FA00000000001;" + if1 + "FA00000000002;" + if2});
    EXPECT_EQ(rig.got, (std::vector<std::string>{"FA:FA00000000001;", "FA:FA00000000002;", "IF:" + if2}));
}

TEST(Coalescing, BatchesHandOutABoundedNumberOfAnswers) {
    CoalescingRig rig;
    const std::string burst = "MD1;MD2;MD3;MD4;MD5;";
    // append() only buffers; handing out is left to dispatch(), whose argument limits the answers
    // per call. Five answers in batches of two leave one for the third call.
    rig.d.append(burst.data(), qsizetype(burst.size()));
    rig.d.dispatch(2);
    EXPECT_EQ(rig.got, (std::vector<std::string>{"MD:1", "MD:2"}));
    EXPECT_TRUE(rig.d.hasCompleteAnswer());
    rig.d.dispatch(2);
    rig.d.dispatch(2);
    EXPECT_EQ(rig.got.size(), 5u);
    EXPECT_FALSE(rig.d.hasCompleteAnswer());
    // An IF waiting behind the batch's end still supersedes the one in it.
    const std::string two = ifAt(1) + ifAt(2);
    rig.got.clear();
    rig.d.append(two.data(), qsizetype(two.size()));
    rig.d.dispatch(1);
    // Two calls, so the result does not depend on whether the superseded IF used up the first
    // batch.
    rig.d.dispatch(1);
    EXPECT_EQ(rig.got, std::vector<std::string>{"IF:" + ifAt(2)});
}
