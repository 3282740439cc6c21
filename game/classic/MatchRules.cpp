/*
 * Judges a shot from piece counts and flags alone and keeps no state. Judge returns at the first
 * row that fits, so the order of its tests is part of the rules. Victory expects counts from which
 * the caller has already taken the pieces the verdict sends back.
 */
#include "game/classic/MatchRules.h"

namespace classic {

const char* RuleName(Rule r) {
    switch (r) {
    case Rule::F: return "F";
    case Rule::N: return "N";
    case Rule::Q1: return "Q1";
    case Rule::Q2: return "Q2";
    case Rule::L: return "L";
    case Rule::K: return "K";
    case Rule::O: return "O";
    }
    return "?";
}

Verdict Judge(const Shot& s) {
    const int own = s.blackShot ? s.now.black : s.now.white;
    const int ownBefore = s.blackShot ? s.before.black : s.before.white;
    const int opp = s.blackShot ? s.now.white : s.now.black;
    const int oppBefore = s.blackShot ? s.before.white : s.before.black;
    const bool ownChanged = own != ownBefore;
    const bool oppChanged = opp != oppBefore;
    const bool redChanged = s.now.red != s.before.red;
    // The queen came off in an earlier shot and still has to be covered by this one.
    const bool pending = s.before.red == 1 && !s.queenCovered;
    // An uncovered queen off the board goes back whenever a foul passes the turn.
    const bool queenOff = s.now.red == 1 && !s.queenCovered;

    Verdict v;
    if (s.foul) {
        v.rule = Rule::F;
        v.queenBack = queenOff;
        v.ownBack = s.coinsToPay;
        v.opponentBack = opp == 9 && !s.queenCovered ? 1 : 0;
        return v;
    }
    if (!ownChanged && !oppChanged && !redChanged) {
        v.rule = Rule::N;
        // The cover was missed, so the queen goes back and the turn passes.
        v.queenBack = pending && s.now.red == 1;
        return v;
    }
    // Comes before the test for a ninth coin, so a last coin that falls together with the queen is
    // no fault.
    if (ownChanged && redChanged) {
        v.rule = Rule::Q1;
        v.turnStays = true;
        v.coverQueen = !s.queenCovered && s.now.red == 1;
        return v;
    }
    // Any change of counts reaches this point, an opponent's coin alone included.
    if (pending) {
        v.rule = Rule::Q2;
        v.turnStays = true;
        v.coverQueen = s.now.red == 1;
        return v;
    }
    if (own == 9 && !s.queenCovered) {
        v.rule = Rule::L;
        v.queenBack = queenOff;
        // From 8 to 9 coins with one pocketed, coinsToPay is 2 and the side is left with 7.
        v.ownBack = s.coinsToPay;
        v.opponentBack = opp == 9 ? 1 : 0;
        v.foulSign = true;
        return v;
    }
    if (!oppChanged) {
        v.rule = Rule::K;
        v.turnStays = true;
        return v;
    }
    v.rule = Rule::O;
    v.turnStays = ownChanged || redChanged;
    // The opponent's ninth coin overrides the line above: the turn passes even if an own coin fell
    // too.
    if (opp == 9) {
        v.turnStays = false;
        v.opponentFirst = true;
        v.opponentBack = 1;
        v.ownBack = 1;
        v.queenBack = queenOff;
        v.foulSign = true;
    }
    return v;
}

Winner Victory(const Counts& now, bool blackShot) {
    // The shooter is tested first: with both sides at nine and the queen off, the shooter wins.
    // Black shooting its ninth with the queen still on falls through and loses.
    if (now.black == 9 && now.red == 1 && blackShot) return Winner::Black;
    if (now.white == 9 && now.red == 1 && !blackShot) return Winner::White;
    if (now.white == 9 || now.black == 9) return blackShot ? Winner::White : Winner::Black;
    return Winner::None;
}

} // namespace classic
