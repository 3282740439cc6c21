// The rules of a classic match as a pure function of a shot's outcome, so the board, a headless
// simulation and a computer opponent all judge shots the same way.
#pragma once

namespace classic {

/// Pieces of each kind off the board (pocketed and not put back).
struct Counts {
    int white = 0;
    int black = 0;
    int red = 0;
    bool operator==(const Counts&) const = default;
};

/// The rows of the rule table, in the order they are tried.
enum class Rule { F, N, Q1, Q2, L, K, O };
const char* RuleName(Rule r);

struct Shot {
    Counts now;       // after the shot
    Counts before;    // after the previous evaluation
    bool blackShot = false;
    bool foul = false; // the striker fell in
    bool queenCovered = false;
    /// 1 + own-colour coins pocketed in the shot.
    int coinsToPay = 1;
};

/// What the board does after a shot. Pieces go back in this order: the queen, then the colour
/// named first, then the other.
struct Verdict {
    Rule rule = Rule::N;
    bool turnStays = false;
    bool queenBack = false;
    int ownBack = 0;
    int opponentBack = 0;
    /// Opponent coins go back before own ones (rule O) rather than after (F, L).
    bool opponentFirst = false;
    /// The shooter covers the queen (its marker shows).
    bool coverQueen = false;
    /// The foul sign plays (L and O with the opponent's ninth coin); the striker's own fall
    /// shows it already.
    bool foulSign = false;
};

Verdict Judge(const Shot& shot);

enum class Winner { None, White, Black };
/// After the returns: a side with its nine coins off and the queen off wins when it shot; nine
/// coins of either side off otherwise gives the match to the side that did not shoot.
Winner Victory(const Counts& now, bool blackShot);

} // namespace classic
