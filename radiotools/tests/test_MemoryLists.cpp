// The paced bulk read (answers placed by their own channel, late and lost
// answers, one retry) and the lists of write lines (.2k0 files, bank writes).
#include "MemoryLists.h"
#include "PacedRead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

using namespace radiotools;

namespace {

// The parameter string of a filled channel `n` (0-299) at `hz`.
std::string params(int n, long long hz, const std::string& name = "REPEATER") {
    // The numbers are padded to fixed widths, so a field can be cut out by position. For n = 5 and
    // hz = 14000000 the text starts "0005" and goes on with "00014000000": a leading 0, three
    // channel digits, then eleven digits of Hz. With the 24 constant digits that makes the 39
    // characters.
    char buf[64];
    std::snprintf(buf, sizeof buf, "0%03d%011lld402151500002000600000000", n, hz);
    const std::string s(buf);  // 39 characters up to the name
    std::string nm = name;
    // Padding or cutting to eight keeps the record at 39 + 8 = 47 characters whatever name a test
    // passes in. Tests that need an overlong line append to the finished string instead.
    nm.resize(8, ' ');
    return s + nm;
}

std::string answer(int n, long long hz) { return "MR" + params(n, hz) + ";"; }

// A radio on a 150 ms tick whose answers arrive `lateTicks` ticks after their
// request; `lose` names channels that are never answered (`loseOnce`: only
// the first time). Returns the requests in order.
struct TickRadio {
    // Counted on top of the one tick that an answer takes at least: with 0, a request sent at tick
    // 3 is answered in time for tick 4.
    int lateTicks = 0;
    std::vector<int> lose, loseOnce;
    std::vector<std::string> requests;

    // Each turn first moves due answers into the store, then hands the store to the reader and
    // notes the request it gives back. The store isn't cleared, so the reader sees the same answer
    // again until a newer one replaces it. The limit of 2000 ticks ends the loop for a reader that
    // doesn't finish; callers that care assert finished() afterwards.
    void run(PacedMemoryRead& read) {
        std::deque<std::pair<int, std::string>> inFlight;  // due tick, answer
        std::string store;
        for (int tick = 0; tick < 2000 && !read.finished(); ++tick) {
            // Looking at the front is enough: the delay is the same for the whole run, so due
            // ticks enter the queue in rising order.
            while (!inFlight.empty() && inFlight.front().first <= tick) {
                store = inFlight.front().second;
                inFlight.pop_front();
                // A faster radio: several answers in one tick only leave the last one in the store.
            }
            const std::string req = read.tick(store);
            if (req.empty()) continue;
            requests.push_back(req);
            // Skips "MR0" and takes the three channel digits: "MR0142;" gives 142.
            const int n = std::stoi(req.substr(3, 3));
            auto once = std::find(loseOnce.begin(), loseOnce.end(), n);
            if (once != loseOnce.end()) {
                // Dropping the entry lets a second request for the same channel through, which is
                // what tells `loseOnce` from `lose`.
                loseOnce.erase(once);
                continue;
            }
            if (std::find(lose.begin(), lose.end(), n) != lose.end()) continue;
            // The frequency carries the channel number, 14000142 Hz for channel 142, so an answer
            // filed under the wrong channel shows up in the comparison.
            inFlight.emplace_back(tick + lateTicks + 1, answer(n, 14000000 + n));
        }
    }
};

// Both ends are included: range(100, 199) gives 100 channels.
std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int n = from; n <= to; ++n) v.push_back(n);
    return v;
}

} // namespace

TEST(PacedRead, PlacesEveryAnswerByItsOwnChannelWhateverItsDelay) {
    // With a delay of 2, the answer to a request from tick 0 is in the store at tick 3, when other
    // channels may have been asked already. A reader that took the store as the answer to its
    // latest request would misplace it.
    for (int late : {0, 1, 2}) {
        PacedMemoryRead read(range(100, 199));
        TickRadio radio;
        radio.lateTicks = late;
        radio.run(read);
        ASSERT_TRUE(read.finished()) << late;
        EXPECT_TRUE(read.missing().empty()) << late;
        ASSERT_EQ(read.channels().size(), 100u) << late;
        // substr(4, 11) skips the leading 0 and the three channel digits and leaves the eleven
        // digits of the frequency.
        for (const auto& [n, ch] : read.channels())
            EXPECT_EQ(ch[MemField::Frequency], params(n, 14000000 + n).substr(4, 11)) << late;
        EXPECT_EQ(radio.requests.front(), "MR0100;");
        EXPECT_EQ(radio.requests.back(), "MR0199;");
        for (const std::string& r : radio.requests) EXPECT_EQ(r.size(), 7u) << "never MR01100;";
    }
}

TEST(PacedRead, AsksUnansweredChannelsOnceMoreAndReportsWhatStaysMissing) {
    PacedMemoryRead read(range(0, 99));
    TickRadio radio;
    radio.lose = {17};
    radio.loseOnce = {42, 63};
    radio.run(read);
    ASSERT_TRUE(read.finished());
    // The braces matter: they make a list holding the one channel 17, where parentheses would make
    // seventeen zeros.
    EXPECT_EQ(read.missing(), std::vector<int>{17});
    EXPECT_EQ(read.channels().size(), 99u);
    // 100 requests, then the three missing ones once more; 17 is not asked a third time.
    ASSERT_EQ(radio.requests.size(), 103u);
    // The second round runs in channel order too and mixes both kinds of loss: 42 and 63 are
    // answered this time, 17 again is not.
    EXPECT_EQ(std::vector<std::string>(radio.requests.end() - 3, radio.requests.end()),
              (std::vector<std::string>{"MR0017;", "MR0042;", "MR0063;"}));
}

TEST(PacedRead, TooLateAnswersAndStrangersAreReportedNotMisplaced) {
    PacedMemoryRead read(range(0, 9), 1);
    TickRadio radio;
    // A request from tick 0 would be due at tick 41.
    radio.lateTicks = 40;  // nothing arrives within the read
    radio.run(read);
    EXPECT_EQ(read.missing().size(), 10u);
    EXPECT_TRUE(read.channels().empty());

    // take() is called here with no tick before it. Whether a channel was asked for is thus
    // decided by the list given to the constructor, not by the requests sent so far.
    PacedMemoryRead other(range(0, 9));
    EXPECT_FALSE(other.take(answer(150, 14000000))) << "a channel not asked for";
    EXPECT_FALSE(other.take("MR0005"));
    EXPECT_FALSE(other.take("garbage;"));
    // The full answer is "MR", 47 characters and ";", 50 in all, so cutting at 49 removes just the
    // semicolon.
    EXPECT_TRUE(other.take(answer(5, 7050000).substr(0, 49))) << "with or without its ;";
    EXPECT_EQ(other.channels().count(5), 1u);
}

// ---- .2k0 files ---------------------------------------------------------------------

TEST(File2k0, HoldsTheFilledChannelsInChannelOrderAfterTheHeader) {
    std::map<int, TMemoryChannel> got;
    // The channels go in out of order, and channel 7 gets a frequency of 0, which makes it an
    // empty one that must not appear in the file.
    for (int n : {210, 0, 5, 7}) got[n] = ChannelFromParams(params(n, n == 7 ? 0 : 14000000 + n));
    // Channel 9 at 1 Hz is missing from the expected lines as well: a frequency above zero is not
    // enough to count as filled.
    got[9] = ChannelFromParams(params(9, 1));
    const auto lines = Build2k0Lines(got);
    EXPECT_EQ(lines, (std::vector<std::string>{"COMMENT", "", "MEMORY DATA", params(0, 14000000), params(5, 14000005),
                                               params(210, 14000210)}));
}

TEST(File2k0, AWholeFileIsCheckedBeforeAnythingIsSent) {
    // The blanks around channel 22 and the empty line between records are tolerated: neither is
    // reported, and the commands come out trimmed.
    std::vector<std::string> file = {"COMMENT", "", "MEMORY DATA", params(0, 14000000), "  " + params(22, 7050000) + "  ",
                                     "", params(105, 146940000)};
    CheckedWrite w = Check2k0Write(file);
    ASSERT_TRUE(w.ok()) << DescribeBadLines(w.bad);
    EXPECT_EQ(w.commands, (std::vector<std::string>{"MW" + params(0, 14000000) + ";", "MW" + params(22, 7050000) + ";",
                                                    "MW" + params(105, 146940000) + ";"}));

    struct Case {
        std::string line;
        std::string reason;
    };
    // One case for each way a line goes wrong: a semicolon, which would end the command early and
    // let the rest pass as another one, a line cut short, a value out of range (2000 MHz), a
    // letter in a numeric field, and surplus text.
    const Case bad[] = {
        {params(5, 14000000, "AB;SR2;"), "line 5: Name: contains \";\""},
        {params(5, 14000000).substr(0, 30), "line 5: Offset: must have 9 digits"},
        {params(5, 2000000000), "line 5: Frequency: outside 0.03-1300 MHz"},
        {"X" + params(5, 14000000).substr(1), "line 5: Side: not a number"},
        {params(5, 14000000) + "EXTRA", "line 5: Name: longer than 8 characters"},
    };
    for (const Case& c : bad) {
        std::vector<std::string> f = file;
        f[4] = c.line;
        w = Check2k0Write(f);
        EXPECT_TRUE(w.commands.empty()) << c.line;
        EXPECT_EQ(DescribeBadLines(w.bad), c.reason) << c.line;
    }
    w = Check2k0Write({params(0, 14000000)});
    EXPECT_FALSE(w.ok()) << "no header: not a .2k0 file";
}

TEST(File2k0, ShapeCheckTurnsAwayFilesOfAnotherKind) {
    EXPECT_EQ(Check2k0Shape({"COMMENT", "", "MEMORY DATA", params(0, 14000000)}), "");
    EXPECT_EQ(Check2k0Shape({"COMMENT", "", "MEMORY DATA"}), "") << "an empty radio";
    EXPECT_EQ(Check2k0Shape({"Call,Freq", "W1AW,14.2"}), "it has no \"MEMORY DATA\" line");
    // The literal is split because E is a hex digit: written in one piece, the escape would
    // swallow it.
    EXPECT_EQ(Check2k0Shape({"MEMORY DATA", std::string("\x7f" "ELF\x01\x02", 6)}),
              "line 2 holds control characters (not a text file)");
    EXPECT_EQ(Check2k0Shape({"MEMORY DATA", std::string(1 << 20, 'A')}),
              "line 2 is 1048576 characters long, longer than any memory line");
}

TEST(File2k0, LineInfoAndSingleLines) {
    // The first of the three channel digits is the bank and the other two the channel within it:
    // 022 is channel 22 of bank 0, 210 is channel 10 of bank 2.
    EXPECT_EQ(MemoryLineInfo(params(22, 7050000)), "Channel: 22   Bank No. 0");
    EXPECT_EQ(MemoryLineInfo(params(210, 7050000)), "Channel: 10   Bank No. 2");
    EXPECT_EQ(MemoryLineInfo("MEMORY DATA"), "");
    EXPECT_EQ(MemoryLineCommand(params(22, 7050000)).command, "MW" + params(22, 7050000) + ";");
    EXPECT_FALSE(MemoryLineCommand("COMMENT").ok());

    // A line with blanks around it, as editors leave them, is written alone
    // exactly as the whole-file write sends it.
    const std::string padded = "  " + params(22, 7050000, "RPT") + "  ";
    // RPT is filled up to eight characters, so with the two outer blanks seven blanks follow it.
    // Both ways of writing have to treat that tail alike.
    const CheckedWrite whole = Check2k0Write({"MEMORY DATA", padded});
    ASSERT_EQ(whole.commands.size(), 1u) << DescribeBadLines(whole.bad);
    const MwCommand alone = MemoryLineCommand(padded);
    EXPECT_TRUE(alone.ok()) << (alone.refusal ? alone.refusal->text() : "");
    EXPECT_EQ(alone.command, whole.commands[0]);
    EXPECT_EQ(MemoryLineInfo(padded), "Channel: 22   Bank No. 0");
}

// ---- the bank write -----------------------------------------------------------------

TEST(BankWrite, SendsFromTheTopChannelDownWithTheChosenBank) {
    std::vector<TMemoryChannel> rows(100);
    // The rows are built as bank 0; the bank passed to BankWrite must replace that digit, so row
    // 99 goes out as 199. The 97 rows left unfilled are skipped, not reported as bad.
    for (int c : {0, 5, 99}) rows[size_t(c)] = ChannelFromParams(params(c, 14000000 + c));
    const CheckedWrite w = BankWrite(rows, 1, true);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.commands, (std::vector<std::string>{"MW" + params(199, 14000099) + ";", "MW" + params(105, 14000005) + ";",
                                                    "MW" + params(100, 14000000) + ";"}));
}

TEST(BankWrite, Bank2ProtectionSkipsChannels90To99WhereverTheyStand) {
    // A sheet filled only in part (as after a repeater export): the protected
    // channels are found by their channel field, not by where they sort.
    std::vector<TMemoryChannel> rows(100);
    // Channel 89 is the last one below the protected block and must still be sent. Of the six
    // rows, 90, 95 and 99 drop out.
    for (int c : {3, 50, 89, 90, 95, 99}) rows[size_t(c)] = ChannelFromParams(params(c, 146000000 + c * 1000));
    CheckedWrite w = BankWrite(rows, 2, true);
    ASSERT_TRUE(w.ok());
    std::vector<std::string> channels;
    // In "MW0289..." the three digits after "MW0" are bank and channel.
    for (const std::string& c : w.commands) channels.push_back(c.substr(3, 3));
    EXPECT_EQ(channels, (std::vector<std::string>{"289", "250", "203"}));
    EXPECT_EQ(BankWrite(rows, 2, false).commands.size(), 6u);
    EXPECT_EQ(BankWrite(rows, 1, true).commands.size(), 6u) << "only bank 2 is protected";
}

TEST(BankWrite, OneBadRowStopsTheWholeBankAndIsNamed) {
    std::vector<TMemoryChannel> rows(100);
    rows[0] = ChannelFromParams(params(0, 14000000));
    rows[7] = ChannelFromParams(params(7, 14000000, "X;TX1;"));
    rows[8] = ChannelFromParams(params(8, 14000000));
    rows[8][MemField::Channel] = "8";  // one digit
    const CheckedWrite w = BankWrite(rows, 0, true);
    EXPECT_TRUE(w.commands.empty());
    EXPECT_EQ(DescribeBadLines(w.bad), "line 8: Name: contains \";\"; line 9: Channel: must have 2 digits");
}

// ---- outside data never reaches the radio unchecked ----------------------------------

TEST(MemoryFuzz, RandomLinesAndAnswersGiveOnlyWellFormedCommands) {
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 rng(20261217);
    const std::string alphabet = "0123456789;MRW \t\r\x01\x7f\xff-+.,ABCxyz";
    auto randomText = [&](size_t maxLen) {
        std::string s(rng() % (maxLen + 1), ' ');
        for (char& c : s) c = rng() % 4 ? alphabet[rng() % alphabet.size()] : char(rng() % 256);
        return s;
    };
    // Mutations of a good line find the checks' edges more often than noise.
    const std::string good = params(105, 146940000);
    auto mutated = [&] {
        std::string s = good;
        // k starts between 0 and 3 and the loop includes 0, so a line gets one to four edits. An
        // edit that lands just past the end changes nothing unless it is an insertion.
        for (int k = int(rng() % 4); k >= 0; --k) {
            const size_t at = rng() % (s.size() + 1);
            switch (rng() % 3) {
            case 0: if (at < s.size()) s[at] = alphabet[rng() % alphabet.size()]; break;
            case 1: s.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
            default: if (at < s.size()) s.erase(at, 1); break;
            }
        }
        return s;
    };
    auto wellFormed = [](const std::string& cmd) {
        // The longest command is "MW", 39 characters, a name of eight and ";", which makes 50.
        if (cmd.size() < 41 || cmd.size() > 50 || cmd.rfind("MW", 0) != 0 || cmd.back() != ';') return false;
        // Together with the check that the last character is a semicolon, a count of one rules out
        // another inside the command.
        if (std::count(cmd.begin(), cmd.end(), ';') != 1) return false;
        return std::all_of(cmd.begin(), cmd.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
    };
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::string line = i % 2 ? mutated() : randomText(80);
        const MwCommand mw = MemoryLineCommand(line);
        if (mw.ok()) {
            ++accepted;
            EXPECT_TRUE(wellFormed(mw.command)) << mw.command;
            // The line as it stands between its surrounding blanks, nothing added or lost.
            const size_t b = line.find_first_not_of(" \t\r\n");
            const size_t e = line.find_last_not_of(" \t\r\n");
            // Cutting off "MW" and the closing semicolon leaves the parameters. Parsing and
            // rebuilding them must give back the trimmed input, so no field may be altered on the
            // way.
            EXPECT_EQ(ChannelFromParams(mw.command.substr(2, mw.command.size() - 3)).params(),
                      line.substr(b, e - b + 1));
        }
        (void)MemoryLineInfo(line);
        // The range includes 105, the channel of the good line, so mutated answers can get past
        // the channel check. The results are ignored: these calls just have to survive the input.
        PacedMemoryRead read(range(100, 109));
        read.take("MR" + line);
        read.take(line);
        const std::vector<std::string> file = {"MEMORY DATA", line, randomText(60)};
        const CheckedWrite w = Check2k0Write(file);
        for (const std::string& c : w.commands) EXPECT_TRUE(wellFormed(c)) << c;
        (void)Check2k0Shape(file);
    }
    EXPECT_GT(accepted, 100) << "the mutations reach the accepting side too";
}
