/*
 * Checks that NextToken reads from a 1-based character position, so 9 is the w of wac.epd.
 */
#include "control/tokens.h"

#include <gtest/gtest.h>

TEST(Tokens, NextTokenCountsFromOne) {
    EXPECT_EQ(NextToken("epdtest wac.epd 5", 9), "wac.epd");
    EXPECT_EQ(NextToken("epdtest wac.epd 5", 17), "5");
    EXPECT_EQ(NextToken("epdtest wac.epd 5", 18), "");
    EXPECT_EQ(NextToken("a  b", 2), "");
    EXPECT_EQ(NextToken("abc", 0), "");
}
