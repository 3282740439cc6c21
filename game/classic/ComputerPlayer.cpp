/*
 * Chooses a shot by listing candidates, simulating them and keeping the best score, then blurring
 * the winner by the level's skill. Begin fills cands_ in order of promise and sets a fallback in
 * best_, Step works on from next_, and Finish adds the wobble and clears sim_, which ends the
 * decision. Choose runs the same three in one go. Random numbers are drawn in Finish alone, so the
 * way the steps are cut cannot change the shot.
 */
#include "game/classic/ComputerPlayer.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;

namespace {
constexpr float kPi = 3.14159265f;

Vector2 Rotate(Vector2 v, float rad) {
    const float c = std::cos(rad), s = std::sin(rad);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

/// The speed a piece needs to roll `d` on the table (drag and friction of the board, rounded up).
float RollSpeed(float d) { return std::sqrt(2 * 3.5f * std::max(d, 0.f)) + 0.2f * d + 1.f; }
} // namespace

ComputerLevel ComputerLevelFromName(std::string_view name, bool* known) {
    // Off is returned both for "off" and for an unknown name; known is what tells them apart.
    if (known) *known = true;
    if (name == "easy") return ComputerLevel::Easy;
    if (name == "medium") return ComputerLevel::Medium;
    if (name == "hard") return ComputerLevel::Hard;
    if (known) *known = name == "off";
    return ComputerLevel::Off;
}

const char* ComputerLevelName(ComputerLevel level) {
    switch (level) {
    case ComputerLevel::Easy: return "easy";
    case ComputerLevel::Medium: return "medium";
    case ComputerLevel::Hard: return "hard";
    default: return "off";
    }
}

// Off shares the row of Easy through the default, so a player built with Off can still produce a
// shot.
ComputerPlayer::Skill ComputerPlayer::SkillOf(ComputerLevel level) {
    switch (level) {
    case ComputerLevel::Hard: return {13, 240, true, 0.25f, 0.02f};
    case ComputerLevel::Medium: return {7, 60, true, 1.6f, 0.07f};
    default: return {3, 10, false, 4.5f, 0.18f};
    }
}

ComputerPlayer::ComputerPlayer(ComputerLevel level, std::uint32_t seed) : level_(level), rng_(seed) {}

// Judges the simulated counts with the match rules, takes off the pieces that go back, and weighs
// the difference. Black with 3 coins off that pockets 2 gets 20 for them and 3 for keeping the
// turn. With a foul it pays back 3, ends at 2 and gets -10 - 12 = -22. The leave is added to
// either.
float ComputerPlayer::Score(const ShotSimulator& sim, const TurnView& turn, const ShotSimulator::Outcome& o) {
    classic::Shot shot;
    shot.before = turn.before;
    shot.now = {turn.before.white + o.white, turn.before.black + o.black, turn.before.red + o.red};
    shot.blackShot = turn.blackSide;
    shot.foul = o.foul;
    shot.queenCovered = turn.queenCovered;
    shot.coinsToPay = 1 + (turn.blackSide ? o.black : o.white);
    const classic::Verdict v = classic::Judge(shot);

    const int ownBefore = turn.blackSide ? turn.before.black : turn.before.white;
    const int oppBefore = turn.blackSide ? turn.before.white : turn.before.black;
    // This can go below zero: a foul before any own coin is off gives -1, which still costs 10
    // points.
    const int ownNow = (turn.blackSide ? shot.now.black : shot.now.white) - v.ownBack;
    const int oppNow = (turn.blackSide ? shot.now.white : shot.now.black) - v.opponentBack;
    const int redNow = shot.now.red - (v.queenBack ? 1 : 0);
    float score = 10.f * static_cast<float>(ownNow - ownBefore) - 7.f * static_cast<float>(oppNow - oppBefore);
    if (v.coverQueen) score += 14;
    else if (redNow > turn.before.red) score += 5; // taken, to be covered next
    if (o.foul || v.rule == classic::Rule::F) score -= 12;
    if (v.foulSign) score -= 6;
    if (v.turnStays) score += 3;

    // Victory needs the counts after the returns; with the raw ones, a ninth coin that goes back
    // would end the match.
    classic::Counts after = shot.now;
    (turn.blackSide ? after.black : after.white) = ownNow;
    (turn.blackSide ? after.white : after.black) = oppNow;
    after.red = redNow;
    const classic::Winner w = classic::Victory(after, turn.blackSide);
    // The inner comparison is true when the winner is the shooter. 1000 outweighs the other terms,
    // so a won or lost match decides the choice.
    if (w != classic::Winner::None) score += (w == classic::Winner::Black) == turn.blackSide ? 1000.f : -1000.f;

    // The leave: coins close to a pocket are chances, for whoever shoots next.
    const ShotSimulator::Kind own = turn.blackSide ? ShotSimulator::Kind::Black : ShotSimulator::Kind::White;
    for (size_t i = 0; i < o.after.at.size(); ++i) {
        if (!o.after.on[i] || sim.kinds[i] == ShotSimulator::Kind::Red) continue;
        float best = 1e9f;
        for (Vector2 p : sim.pockets) best = std::min(best, Vector2::Distance(p, o.after.at[i]));
        // Falls in a straight line from 1 at the pocket to 0 at distance 4; a coin 1 away counts
        // 0.75.
        const float chance = std::max(0.f, 1.f - best / 4.f);
        // Own coins are worth more when the same side shoots next, and the opponent's count
        // against the shot only when the turn passes.
        if (sim.kinds[i] == own) score += (v.turnStays ? 0.8f : 0.3f) * chance;
        else if (!v.turnStays) score -= 0.6f * chance;
    }
    return score;
}

ComputerShot ComputerPlayer::Choose(const ShotSimulator& sim, const TurnView& turn) {
    Begin(sim, turn);
    while (!Step(1 << 30)) {
    }
    return Finish();
}

// Resets the list, the index and the best shot, so calling it during a search simply starts over.
// The turn is copied, while sim is kept by pointer.
void ComputerPlayer::Begin(const ShotSimulator& sim, const TurnView& turn) {
    sim_ = &sim;
    turn_ = turn;
    next_ = 0;
    Skill skill = SkillOf(level_);
    // Places grow with the root of widthScale and candidates with widthScale itself: at 0.25, Hard
    // goes from 13 and 240 to 7 and 60. The minimum of 2 keeps places - 1 from being zero below.
    const int places = std::max(2, static_cast<int>(std::lround(static_cast<float>(skill.places) * std::sqrt(widthScale))));
    const int maxCandidates = std::max(4, static_cast<int>(std::lround(static_cast<float>(skill.maxCandidates) * widthScale)));
    const bool black = turn.blackSide;
    const float lo = std::min(turn.minX, turn.maxX), hi = std::max(turn.minX, turn.maxX);

    auto free = [&](float x) { return sim.PlaceFree(turn.position, {x, turn.baseY}); };
    std::vector<float> spots;
    for (int k = 0; k < places; ++k) {
        const float x = lo + (hi - lo) * static_cast<float>(k) / static_cast<float>(places - 1);
        if (free(x)) spots.push_back(x);
    }
    // A fine sweep finds a free place when the coarse one finds none (a crowded baseline).
    for (float x = lo; spots.empty() && x <= hi + 1e-4f; x += 0.05f)
        if (free(x)) spots.push_back(x);
    if (spots.empty()) spots.push_back(0.5f * (lo + hi)); // the board clears a covered baseline first

    // The distance between the centres of striker and coin when they touch.
    const float contact = sim.strikerRadius + sim.pieceRadius;
    // The striker's centre turns back here, one radius before the bar.
    const float barLine = sim.surfaceHalf - sim.strikerRadius;
    std::vector<Candidate>& cands = cands_;
    cands.clear();
    const ShotSimulator::Kind own = black ? ShotSimulator::Kind::Black : ShotSimulator::Kind::White;
    for (size_t i = 0; i < turn.position.at.size(); ++i) {
        if (!turn.position.on[i]) continue;
        if (sim.kinds[i] != own && sim.kinds[i] != ShotSimulator::Kind::Red) continue;
        const Vector2 c = turn.position.at[i];
        for (Vector2 p : sim.pockets) {
            const Vector2 toPocket = p - c;
            const float roll = toPocket.magnitude();
            if (roll < 1e-3f) continue;
            const Vector2 d = toPocket * (1.f / roll);
            // Where the striker's centre must be at contact to send the coin along d: one contact
            // length behind it, seen from the pocket.
            const Vector2 ghost = c - d * contact;
            std::vector<float> xs = spots;
            // The place in line with coin and pocket makes a straight shot.
            if (std::abs(d.y) > 1e-3f) {
                // Follows the pocket line back from the coin to the baseline. Coin (1, 0), d (0.6,
                // 0.8) and baseY -2 give t = 2.5 and x = -0.5. A t of zero or less means the
                // baseline is not behind the coin, so no straight shot exists.
                const float t = (turn.baseY - c.y) / -d.y;
                const float x = c.x - d.x * t;
                if (t > 0 && x >= lo && x <= hi && free(x)) xs.push_back(x);
            }
            for (float x : xs) {
                const Vector2 s{x, turn.baseY};
                auto add = [&](Vector2 aimAt, float extra, float priorPenalty) {
                    Vector2 u = aimAt - s;
                    const float len = u.magnitude();
                    if (len < 1e-3f) return;
                    u = u * (1.f / len);
                    float cosCut = u.x * d.x + u.y * d.y;
                    // Drops cuts thinner than about 75 degrees, which also keeps the division by
                    // cosCut below from blowing up.
                    if (cosCut < 0.25f) return;
                    const float coinSpeed = RollSpeed(roll);
                    // A thin cut passes on less speed, so the striker must arrive faster: cosCut
                    // 0.5 needs twice the speed of a straight hit.
                    const float atImpact = coinSpeed / (1.4f * cosCut);
                    // Works back from the speed at impact to the launch speed by adding what is
                    // lost on the way.
                    const float speed = std::sqrt(atImpact * atImpact + 2 * 3.5f * (len + extra)) + 0.3f * (len + extra);
                    // A cheap guess at quality that decides what gets simulated: straight and
                    // short comes first. With cosCut 1, len 3 and roll 1 it is 2.4, and the harder
                    // twin below gets 2.0.
                    const float prior = cosCut * 3.f - (len + roll) * 0.15f - priorPenalty;
                    cands.push_back({x, u, speed, prior});
                    cands.push_back({x, u, speed * 1.5f, prior - 0.4f});
                };
                add(ghost, 0, 0);
                if (skill.rebounds) {
                    // Off a side bar: aim at the ghost's mirror image behind it.
                    for (float side : {-1.f, 1.f}) {
                        const float line = side * barLine;
                        // Mirroring unfolds the bounce into a straight line, so len already
                        // measures the whole path. A bar line at 2 and a ghost at x 0.5 give x
                        // 3.5.
                        Vector2 mirror{2 * line - ghost.x, ghost.y};
                        add(mirror, 0.f, 1.2f);
                    }
                }
            }
        }
    }
    // Safe shots: a soft push into the pack from each place, so a turn always has a shot.
    for (float x : spots) {
        const Vector2 s{x, turn.baseY};
        Vector2 u = Vector2{0, 0} - s;
        const float len = u.magnitude();
        // A place right at the centre has no direction to it, so the shot goes straight ahead,
        // which is negative y for black.
        u = len > 1e-3f ? u * (1.f / len) : Vector2{0, black ? -1.f : 1.f};
        // The prior of -10 also marks the shot as a safe one for the trimming below.
        cands.push_back({x, u, std::sqrt(2 * 3.5f * len) + 2.f, -10.f});
    }
    // A stable sort keeps equal priors in listing order, so the same position gives the same list
    // each time.
    std::stable_sort(cands.begin(), cands.end(), [](const Candidate& a, const Candidate& b) { return a.prior > b.prior; });
    if (static_cast<int>(cands.size()) > maxCandidates) {
        // Keep the most promising, and the safe ones (they are last) always.
        std::vector<Candidate> kept(cands.begin(), cands.begin() + maxCandidates);
        // Safe shots may take the list past maxCandidates by up to one per spot: at most 253 for
        // Hard at full width.
        for (const Candidate& c : cands)
            if (c.prior <= -10.f && kept.size() < static_cast<size_t>(maxCandidates) + spots.size()) kept.push_back(c);
        cands.swap(kept);
    }

    best_ = ComputerShot{};
    // Low enough that the first simulated candidate replaces it, even one that loses the match.
    best_.score = -1e9f;
    best_.place = spots.front();
    best_.pull = Vector2{0, black ? -1.f : 1.f} * sim.PullFor(8, black);
}

// Continues at next_ and returns true at once when no decision is open, so a caller's loop ends in
// either case.
bool ComputerPlayer::Step(int n) {
    if (!sim_) return true;
    const ShotSimulator& sim = *sim_;
    const bool black = turn_.blackSide;
    for (; n > 0 && next_ < cands_.size(); --n, ++next_) {
        const Candidate& c = cands_[next_];
        // The harder twin of a fast shot may be cut to the cap here.
        const float speed = std::clamp(c.speed, 3.f, sim.maxLaunchSpeed);
        const Vector2 pull = c.dir * sim.PullFor(speed, black);
        const auto o = sim.Simulate(turn_.position, {c.place, turn_.baseY}, pull, black);
        const float score = Score(sim, turn_, o);
        ++best_.tried;
        // Ties keep the earlier candidate, which has the higher prior.
        if (score > best_.score) {
            best_.score = score;
            best_.place = c.place;
            best_.pull = pull;
            // Safe describes the simulated result, so an aimed shot that pockets nothing is marked
            // too.
            best_.safe = o.white + o.black + o.red == 0;
        }
    }
    return next_ >= cands_.size();
}

ComputerShot ComputerPlayer::Finish() {
    if (!sim_) return best_;
    const ShotSimulator& sim = *sim_;
    const bool black = turn_.blackSide;
    const Skill skill = SkillOf(level_);
    ComputerShot best = best_;
    // Makes thinking() false. The local reference stays valid, since only the pointer is cleared.
    // A second Finish returns best_ without wobble.
    sim_ = nullptr;
    // The hand: aim and power wobble by the level's spread.
    std::normal_distribution<float> gauss(0.f, 1.f);
    // The level's figure is one standard deviation, so about two thirds of Easy's shots stay
    // within 4.5 degrees.
    const float turnBy = gauss(rng_) * skill.aimNoiseDeg * kPi / 180.f;
    const float power = std::clamp(1.f + gauss(rng_) * skill.powerNoise, 0.6f, 1.4f);
    best.pull = Rotate(best.pull, turnBy) * power;
    // Never below the shot threshold (a pull that short would not shoot) nor past the cap.
    const float minPull = 0.25f, maxPull = sim.PullFor(sim.maxLaunchSpeed, black);
    const float len = best.pull.magnitude();
    // A pull 0.1 long is stretched 2.5 times to 0.25; the small floor avoids dividing by zero.
    if (len < minPull) best.pull = best.pull * (minPull / std::max(len, 1e-6f));
    if (len > maxPull) best.pull = best.pull * (maxPull / len);
    // The score, safe and tried fields still describe the shot before the wobble.
    return best;
}
