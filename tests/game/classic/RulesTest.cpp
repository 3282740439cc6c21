// The rule table and the victory rules as a pure function: every row, the order in which rows
// are tried, and the returns each one asks for.
#include <gtest/gtest.h>

#include "game/classic/MatchRules.h"

namespace {

using classic::Counts;
using classic::Rule;
using classic::Shot;

struct Case {
    const char* what;
    Shot shot;
    Rule rule;
    bool stays;
    bool queenBack;
    int ownBack;
    int opponentBack;
    bool cover;
    bool sign;
};

Shot S(Counts before, Counts now, bool blackShot, bool foul = false, bool covered = false, int pay = 1) {
    Shot s;
    s.before = before;
    s.now = now;
    s.blackShot = blackShot;
    s.foul = foul;
    s.queenCovered = covered;
    s.coinsToPay = pay;
    return s;
}

TEST(MatchRules, EveryRowInOrder) {
    const Case cases[] = {
        // F: the striker fell in; own coins pocketed in the shot go back with one more.
        {"white pockets two whites and the striker", S({0, 0, 0}, {2, 0, 0}, false, true, false, 3), Rule::F, false, false, 3, 0, false, false},
        {"striker alone, nothing off", S({0, 0, 0}, {0, 0, 0}, false, true), Rule::F, false, false, 1, 0, false, false},
        {"foul with the queen pending", S({1, 0, 1}, {1, 0, 1}, true, true), Rule::F, false, true, 1, 0, false, false},
        {"foul pocketing the queen", S({0, 0, 0}, {0, 0, 1}, false, true), Rule::F, false, true, 1, 0, false, false},
        {"foul with a covered queen keeps it off", S({3, 3, 1}, {3, 3, 1}, false, true, true), Rule::F, false, false, 1, 0, false, false},
        {"foul with the opponent on nine", S({2, 9, 0}, {2, 9, 0}, false, true), Rule::F, false, false, 1, 1, false, false},
        {"foul, opponent on nine, queen covered", S({2, 9, 1}, {2, 9, 1}, false, true, true), Rule::F, false, false, 1, 0, false, false},
        // N: nothing fell in.
        {"nothing", S({2, 2, 0}, {2, 2, 0}, false), Rule::N, false, false, 0, 0, false, false},
        {"nothing, queen pending goes back", S({2, 2, 1}, {2, 2, 1}, true), Rule::N, false, true, 0, 0, false, false},
        // Q1, Q2: covering.
        {"black coin and queen together", S({0, 0, 0}, {0, 1, 1}, true), Rule::Q1, true, false, 0, 0, true, false},
        {"any coin after a pending queen", S({0, 0, 1}, {1, 0, 1}, true), Rule::Q2, true, false, 0, 0, true, false},
        // The queen alone stays pending and keeps the turn (K).
        {"queen alone", S({0, 0, 0}, {0, 0, 1}, true), Rule::K, true, false, 0, 0, false, false},
        // L: own ninth coin before the queen is covered.
        {"ninth white, queen on the board", S({8, 3, 0}, {9, 3, 0}, false, false, false, 2), Rule::L, false, false, 2, 0, false, true},
        {"ninth white, black on nine too", S({8, 9, 0}, {9, 9, 0}, false, false, false, 2), Rule::L, false, false, 2, 1, false, true},
        // K: only own coins.
        {"own coin", S({1, 1, 0}, {3, 1, 0}, false), Rule::K, true, false, 0, 0, false, false},
        // O: opponent coins.
        {"only black coins by white", S({1, 1, 0}, {1, 3, 0}, false), Rule::O, false, false, 0, 0, false, false},
        {"own and opponent coins", S({1, 1, 0}, {2, 3, 0}, false), Rule::O, true, false, 0, 0, false, false},
        {"opponent's ninth coin", S({4, 8, 0}, {4, 9, 0}, false), Rule::O, false, false, 1, 1, false, true},
        {"opponent's ninth with the queen: queen back too", S({4, 8, 0}, {4, 9, 1}, false), Rule::O, false, true, 1, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        classic::Verdict v = classic::Judge(c.shot);
        EXPECT_EQ(classic::RuleName(v.rule), std::string(classic::RuleName(c.rule)));
        EXPECT_EQ(v.turnStays, c.stays);
        EXPECT_EQ(v.queenBack, c.queenBack);
        EXPECT_EQ(v.ownBack, c.ownBack);
        EXPECT_EQ(v.opponentBack, c.opponentBack);
        EXPECT_EQ(v.coverQueen, c.cover);
        EXPECT_EQ(v.foulSign, c.sign);
    }
    EXPECT_TRUE(classic::Judge(S({4, 8, 0}, {4, 9, 0}, false)).opponentFirst) << "rule O puts the opponent coin back first";
    EXPECT_FALSE(classic::Judge(S({2, 9, 0}, {2, 9, 0}, false, true)).opponentFirst);
}

TEST(MatchRules, Victory) {
    using classic::Winner;
    EXPECT_EQ(classic::Victory({3, 9, 1}, true), Winner::Black);
    EXPECT_EQ(classic::Victory({9, 3, 1}, false), Winner::White);
    // Nine off otherwise (the shooter fouled with the queen covered, or finished without it): the
    // side that did not shoot takes the match.
    EXPECT_EQ(classic::Victory({3, 9, 1}, false), Winner::Black);
    EXPECT_EQ(classic::Victory({9, 3, 1}, true), Winner::White);
    EXPECT_EQ(classic::Victory({9, 3, 0}, false), Winner::Black);
    EXPECT_EQ(classic::Victory({8, 8, 1}, true), Winner::None);
}

} // namespace
