// The tab-delimited split: blanks and tabs separate cells, quotes keep them.
#include "TabDelimited.h"

#include <gtest/gtest.h>

TEST(TabDelimited, SplitRule) {
    const std::pair<const char*, QStringList> cases[] = {
        {"a\tb\tc", {"a", "b", "c"}},
        {"  a  b\t\t\tc ", {"a", "b", "c"}},
        {"VE\t\"Canada East\"\tNA", {"VE", "Canada East", "NA"}},
        {"\"say \"\"hi\"\"\"\tx", {"say \"hi\"", "x"}},
        {"\"open quote", {"open quote"}},
        {"", {}},
    };
    for (const auto& [line, want] : cases) EXPECT_EQ(want, radiotools::SplitTabDelimitedLine(QString::fromLatin1(line))) << line;
}
