/*
 * Drives a classic carrom board through its phases: Placing, Aiming, Moving, Judged, then Placing
 * again, or Won. Sliders move the striker along the baseline through moveSliderValue, and control
 * aims and launches it for a pointer or for the computer. Update waits until the pieces rest and
 * calls Evaluate, which carries out the verdict of classic::Judge on counters and pieces.
 * return_striker then prepares the next placement and passes the turn if needed. The shared pocket
 * instance carries the foul and turn flags between these steps and can hold the hand-over back
 * until its sign has ended.
 */
#include "game/classic/striker.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <spdlog/spdlog.h>

#include "engine/app/Config.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/PropertyReader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/SFXManager.h"
#include "game/classic/ComputerOpponent.h"
#include "game/classic/DummyStriker.h"
#include "game/classic/MatchSetup.h"
#include "game/classic/pocket.h"
#include "game/services/AdMobHandler.h"
#include "game/services/InAppReview.h"
#include "game/services/InitFlurry.h"
#include "game/trickshot/DottedLine.h"

ENGINE_REGISTER_COMPONENT(striker);

using engine::Vector2;
using engine::Vector3;

// kMinPull is a distance that includes the depth kCameraDepth, while pulls are measured in the
// plane, so the depth is taken out by Pythagoras: a length of 5 with a depth of 4 would leave 3.
// kMinPull must not be below kCameraDepth, or the root is not a number.
const float striker::kMinPlanarPull = std::sqrt(kMinPull * kMinPull - kCameraDepth * kCameraDepth);

namespace {
void Play(const std::string& name) {
    if (auto* sfx = Carrom::SFXManager::Instance()) sfx->PlaySound(name);
}

// Accepts null and acts only on a real change, so callers can pass optional objects and repeat a
// state without a second SetActive.
void Show(engine::GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}

engine::CircleCollider2D* CircleOf(engine::GameObject* g) { return g ? g->GetComponent<engine::CircleCollider2D>() : nullptr; }

void EnableCircle(engine::GameObject* g, bool on) {
    if (auto* c = CircleOf(g)) c->SetEnabled(on);
}

// A missing marker reads as 0, which lets Start set the slider limits before ValidateBoard reports
// the gap.
float X(const engine::Ref<engine::GameObject>& g) { return g ? g->transform().position().x : 0; }
float Y(const engine::Ref<engine::GameObject>& g) { return g ? g->transform().position().y : 0; }

constexpr float kPi = 3.14159265f;
} // namespace

void striker::Read(engine::PropertyReader& r) {
    r.Ref("carromBoard", carromBoard);
    r.Ref("queenPiece", queenPiece);
    r.Ref("whiteQueenPiecePocketed", whiteQueenPiecePocketed);
    r.Ref("blackQueenPiecePocketed", blackQueenPiecePocketed);
    r.RefList("boardPieces", boardPieces);
    r.RefList("checkEmptyboardPieces", checkEmptyboardPieces);
    r.RefList("bars", bars);
    r.Ref("dummyStriker", dummyStriker);
    r.Ref("circle", circle);
    r.Ref("arrow", arrow);
    r.Ref("topSlider", topSlider);
    r.Ref("bottomSlider", bottomSlider);
    r.Ref("leftSlider", leftSlider);
    r.Ref("rightSlider", rightSlider);
    r.RefList("PlayerSlider", PlayerSlider);
    r.Ref("topBottomMinXValue", topBottomMinXValue);
    r.Ref("topBottomMaxXValue", topBottomMaxXValue);
    r.Ref("leftRightMinYValue", leftRightMinYValue);
    r.Ref("leftRightMaxYValue", leftRightMaxYValue);
    r.Ref("topYValue", topYValue);
    r.Ref("rightXValue", rightXValue);
    r.Ref("noOfBlackCoinsPocketed", noOfBlackCoinsPocketed);
    r.Ref("noOfWhiteCoinsPocketed", noOfWhiteCoinsPocketed);
    r.RefList("playerNameList", playerNameList);
    r.Ref("victoryText", victoryText);
    r.Ref("game_over", game_over);
    r.Ref("victoryParticle", victoryParticle);
    r.Ref("exitPopUp", exitPopUp);
    r.Ref("NativeAd_Panel", NativeAd_Panel, true);
    r.Ref("MoreAppImage", MoreAppImage, true);
    // Each number falls back to the value its member already has.
    currPlayerCount = r.Int("playerCount", currPlayerCount);
    maxLaunchSpeed = r.Float("maxLaunchSpeed", maxLaunchSpeed);
    shotTimeCap = r.Float("shotTimeCap", shotTimeCap);
    pieceRadius = r.Float("pieceRadius", pieceRadius);
    surfaceHalf = r.Float("surfaceHalf", surfaceHalf);
}

void striker::Awake() {
    if (!instance_) instance_ = this;
}

bool striker::ValidateBoard() {
    // Counters and returns select pieces by tag; a board whose names say otherwise is a broken scene.
    int whites = 0, blacks = 0, reds = 0;
    // Failures are collected rather than ending the check at the first one, so a single run logs
    // all the problems these tests find.
    bool ok = true;
    for (auto& p : boardPieces) {
        if (!p) {
            spdlog::error("classic board: a board piece reference is missing");
            ok = false;
            continue;
        }
        const std::string& n = p->name();
        const bool w = p->CompareTag("white"), b = p->CompareTag("black"), q = p->CompareTag("red");
        whites += w;
        blacks += b;
        reds += q;
        // A name must hold "White" exactly when the tag is white, and the same goes for "Black". A
        // piece named "White_3" but tagged black fails, as does one with none of the three tags;
        // the queen's name must hold neither word.
        if ((w && n.find("White") == std::string::npos) || (b && n.find("Black") == std::string::npos) ||
            (!w && n.find("White") != std::string::npos) || (!b && n.find("Black") != std::string::npos) || (!w && !b && !q)) {
            spdlog::error("classic board: piece '{}' has tag '{}', which its name contradicts", n, p->tag());
            ok = false;
        }
        if (!p->GetComponent<engine::Rigidbody2D>() || !CircleOf(p.get())) {
            spdlog::error("classic board: piece '{}' needs a body and a circle collider", n);
            ok = false;
        }
    }
    // A board without a piece tagged red still passes when queenPiece is set; two red ones fail
    // either way.
    if (whites != 9 || blacks != 9 || reds > 1 || (reds == 0 && !queenPiece)) {
        spdlog::error("classic board: expected 9 white, 9 black and the queen, found {} white, {} black, {} red", whites,
                      blacks, reds);
        ok = false;
    }
    if (!rb || !dummyStriker || !bottomSlider || !topSlider || !topBottomMinXValue || !topBottomMaxXValue || !topYValue) {
        spdlog::error("classic board: the striker, placement striker, sliders or baseline markers are missing");
        ok = false;
    }
    if (currPlayerCount == 4 && (!leftSlider || !rightSlider || !leftRightMinYValue || !leftRightMaxYValue || !rightXValue ||
                                 PlayerSlider.size() < 4)) {
        spdlog::error("classic board: a four-player board needs the side sliders, their markers and four slider entries");
        ok = false;
    }
    // SideEntry uses entry 0 for the bottom and entry 2 for the top, while CancelAim and
    // return_striker also reach entry 1 through the index.
    if (currPlayerCount == 2 && PlayerSlider.size() < 3) {
        spdlog::error("classic board: a two-player board needs three slider entries (bottom, top, top)");
        ok = false;
    }
    return ok;
}

void striker::Start() {
    Show(exitPopUp.get(), false);
    Carrom::AdMobHandler::ShowBannerAd();
    Show(victoryParticle.get(), false);
    Show(whiteQueenPiecePocketed.get(), false);
    Show(blackQueenPiecePocketed.get(), false);
    Show(game_over.get(), false);

    // The setup record when the panel started this match; a board opened directly keeps its own
    // player count and the stored names.
    MatchSetup& setup = MatchSetup::Current();
    const int configured = currPlayerCount;
    // The scene's own count wins in the end: a setup for 4 on a board made for 2 is logged and
    // played as 2, since the sliders and markers in the scene belong to that count.
    if (setup.noOfPlayers == 2 || setup.noOfPlayers == 4) currPlayerCount = setup.noOfPlayers;
    if (currPlayerCount != configured) {
        spdlog::warn("classic board for {} players opened with a setup for {}; playing {}", configured, currPlayerCount,
                     configured);
        currPlayerCount = configured;
    }
    std::array<std::string, 6> names = setup.namesSet ? setup.names : MatchSetup::Load();
    for (size_t i = 0; i < playerNameList.size(); ++i) {
        if (!playerNameList[i]) continue;
        std::string text;
        // Two-player names sit at positions 0 and 1, four-player names at 2 to 5, so label 0 of a
        // four-player board shows name 2.
        if (currPlayerCount == 2) text = i < 2 ? names[i] : "";
        else if (i < 4) text = names[i + 2];
        playerNameList[i]->SetText(text);
    }

    // Against the computer it plays the top (black) side under its own label.
    const ComputerLevel level = ComputerLevelFromName(setup.computer);
    if (currPlayerCount == 2 && level != ComputerLevel::Off) {
        vsComputer = true;
        if (playerNameList.size() > 1 && playerNameList[1]) playerNameList[1]->SetText("Computer");
        auto* opponent = GetComponent<ComputerOpponent>();
        // A component already on the striker is used again, so there are never two opponents set
        // up here.
        if (!opponent) opponent = gameObject().AddComponent<ComputerOpponent>();
        opponent->Setup(level, setup.computerSeed ? setup.computerSeed : std::random_device{}());
    }

    cm = engine::Camera::main();
    rb = GetComponent<engine::Rigidbody2D>();
    startpos = transform().position() + camoffset;
    // The striker's own circle stays off while it is being placed; control switches it on at the
    // release.
    EnableCircle(&gameObject(), false);
    for (auto* s : {leftSlider.get(), rightSlider.get(), topSlider.get()})
        if (s) Show(&s->gameObject(), false);
    // The spots are only marks for returned pieces, so their circles must not take part in the
    // physics; FreePoint still reads their radius.
    for (auto& spot : checkEmptyboardPieces) EnableCircle(spot.get(), false);
    spotUsed_.assign(checkEmptyboardPieces.size(), false);
    Show(circle.get(), false);
    Show(arrow.get(), false);
    if (carromBoard) {
        Vector3 lp = carromBoard->transform().localPosition();
        // The x offset set in the scene is kept for the side turns, where return_striker applies
        // it; the match opens with the board centred.
        boardXPos = lp.x;
        carromBoard->transform().SetLocalPosition({0, lp.y, 0});
    }
    if (topSlider && bottomSlider) {
        for (auto* s : {topSlider.get(), bottomSlider.get()}) {
            // The limits are marker positions, so a slider's value is itself a board coordinate,
            // and SidePlace uses it without scaling.
            s->SetMinValue(X(topBottomMinXValue));
            s->SetMaxValue(X(topBottomMaxXValue));
        }
    }
    for (auto* s : {leftSlider.get(), rightSlider.get()}) {
        if (!s) continue;
        s->SetMinValue(Y(leftRightMinYValue));
        s->SetMaxValue(Y(leftRightMaxYValue));
    }
    for (auto* s : {topSlider.get(), bottomSlider.get(), leftSlider.get(), rightSlider.get()}) {
        if (!s) continue;
        // Set without notifying and before the listener is added, so moveSliderValue does not run
        // while the board is still being set up.
        s->SetValueWithoutNotify(0.5f * (s->minValue() + s->maxValue()));
        engine::Ref<striker> self(this);
        s->onValueChanged.AddListener([self](float) {
            if (self) self->moveSliderValue();
        });
    }
    UpdateColliders();

    // Comes after rb has been fetched above, because ValidateBoard counts a missing body as a
    // fault of the scene.
    broken_ = !ValidateBoard();
    if (broken_) {
        spdlog::error("classic board '{}' cannot be played", engine::SceneManager::GetActiveScene()->name());
        Show(dummyStriker.get(), false);
        return;
    }
    // The first place: the bottom side at its slider's middle.
    transform().SetPosition(SidePlace());
    if (dummyStriker) dummyStriker->transform().SetPosition({transform().position().x, transform().position().y, 0});
    // Pieces are static during placement, so nothing can shift them until control makes them
    // dynamic for the shot.
    SetPiecesBody(false);
    PlacementCheck();
    phase_ = Phase::Placing;
}

// ---------------------------------------------------------------------------------------------
// Sides

Vector3 striker::SidePlace() const {
    // The slider gives the coordinate along the baseline and a marker the one across it. `player`
    // is true for Black, and index runs bottom, right, top, left with four players, so White has
    // the even sides and Black the odd ones.
    auto value = [](const engine::Ref<engine::Slider>& s) { return s ? s->value() : 0.f; };
    if (!player) {
        if (currPlayerCount == 4 && index != 0) return {value(topSlider), Y(topYValue), 0};
        // This marker serves twice: its x is the upper limit of the slider and its y is the height
        // of the bottom baseline.
        return {value(bottomSlider), Y(topBottomMaxXValue), 0};
    }
    if (currPlayerCount == 4) {
        if (index == 1) return {X(rightXValue), value(rightSlider), 0};
        // Here too one marker does two jobs: its y is the lower slider limit and its x places the
        // left baseline.
        return {X(leftRightMinYValue), value(leftSlider), 0};
    }
    return {value(topSlider), Y(topYValue), 0};
}

engine::Slider* striker::SideSlider() const {
    // The choice has to follow the same cases as SidePlace, since ClearBaselineIfCovered combines
    // this slider's limits with that place.
    if (!player) return (currPlayerCount == 4 && index != 0 ? topSlider : bottomSlider).get();
    if (currPlayerCount == 4) return (index == 1 ? rightSlider : leftSlider).get();
    return topSlider.get();
}

engine::Slider* striker::SideEntry() const {
    // With four players the entry is the index itself. With two, index 0 gives entry 0 and index 1
    // gives entry 2.
    size_t i = currPlayerCount == 4 ? static_cast<size_t>(index) : (index == 0 ? 0u : static_cast<size_t>(index + 1));
    return i < PlayerSlider.size() ? PlayerSlider[i].get() : nullptr;
}

void striker::SetSliderShown(engine::Slider* s, bool shown, bool interactable) {
    if (!s) return;
    Show(&s->gameObject(), shown);
    s->SetInteractable(interactable);
}

// ---------------------------------------------------------------------------------------------
// Placement and shot

bool striker::PlaceFree(Vector3 place) const {
    auto* c = CircleOf(dummyStriker.get());
    // Without a placement striker or its circle there is no size to test with, so the place counts
    // as free.
    if (!c || !dummyStriker) return true;
    const Vector3 s = dummyStriker->transform().lossyScale();
    const float r = c->radius() * std::max(std::abs(s.x), std::abs(s.y));
    return PointFree({place.x, place.y}, r);
}

bool striker::PointFree(Vector2 p, float radius) const {
    // The striker and the placement striker are left out of the hits, because the tested point is
    // often the very place where they stand.
    std::vector<engine::Collider2D*> hits;
    engine::ContactFilter2D filter; // solid colliders only: pieces and bars, never pockets or spots
    engine::Physics2D::OverlapCircle(p, radius, filter, hits);
    for (auto* h : hits)
        if (&h->gameObject() != &gameObject() && &h->gameObject() != dummyStriker.get()) return false;
    return true;
}

bool striker::PlacementBlocked() const {
    if (!dummyStriker) return false;
    return !PlaceFree(dummyStriker->transform().position());
}

void striker::PlacementCheck() {
    if (!dummyStriker) return;
    auto* c = CircleOf(dummyStriker.get());
    const bool blocked = PlacementBlocked();
    // With the circle off a blocked place cannot be pressed; the red tint tells the player why. A
    // free place undoes both.
    if (c) c->SetEnabled(!blocked);
    if (auto* sr = dummyStriker->GetComponent<engine::SpriteRenderer>())
        sr->SetColor(blocked ? engine::Color{1, 0.25f, 0.2f, 1} : engine::Color::White());
}

void striker::moveSliderValue() {
    // A slider that changes during an aim or a shot must not move the striker.
    if (phase_ != Phase::Placing || broken_) return;
    if (auto* c = CircleOf(dummyStriker.get())) {
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
    transform().SetPosition(SidePlace());
    startpos = transform().position() + camoffset;
    // The blocked test looks at the new place, after the placement striker has moved there.
    if (dummyStriker) dummyStriker->transform().SetPosition({transform().position().x, transform().position().y, 0});
    PlacementCheck();
}

void striker::SetPiecesBody(bool dynamic) {
    for (auto& p : boardPieces)
        if (p)
            if (auto* body = p->GetComponent<engine::Rigidbody2D>())
                body->SetBodyType(dynamic ? engine::RigidbodyType2D::Dynamic : engine::RigidbodyType2D::Static);
}

namespace {
// The pointer that pressed the placement striker: the mouse or a finger, held until its own up.
const engine::Input::Pointer* PointerById(int id) {
    for (const auto& p : engine::Input::pointers())
        if (p.id == id) return &p;
    return nullptr;
}
} // namespace

void striker::control() {
    // One call handles one moment of an aim. While the pointer is held it redraws the circle and
    // arrow; at the release it launches, or falls back to CancelAim when the pull is too short.
    if (phase_ != Phase::Placing && phase_ != Phase::Aiming) return;
    phase_ = Phase::Aiming;
    SetPiecesBody(true);
    startpos = {transform().position().x, transform().position().y, 0};
    Show(circle.get(), true);
    if (circle) circle->transform().SetPosition({startpos.x, startpos.y, circle->transform().position().z});

    const bool byComputer = primaryPointer_ == kComputerPointer;
    const engine::Input::Pointer* p = byComputer ? nullptr : PointerById(primaryPointer_);
    // A pointer that can no longer be found counts as released, so a lost finger does not leave
    // the board stuck in Aiming; the last held endpos then decides the shot. The computer has no
    // pointer and signals its release by a flag.
    const bool released = byComputer ? computerReleased_ : !p || p->upThisFrame;
    const bool held = byComputer ? !computerReleased_ : p && p->pressed && !p->upThisFrame;
    // The pull ends where the pointer was last held (an up event may carry another place); the
    // computer's hand sets it itself.
    if (held && cm && !byComputer) endpos = cm->ScreenToWorldPoint({p->position.x, p->position.y, 0}) + camoffset;
    // Start minus end, so the striker flies opposite to the drag: from (0, -4) dragged to (0, -6)
    // the pull is (0, 2), and the shot goes up the board.
    const Vector2 pull2{startpos.x - endpos.x, startpos.y - endpos.y};
    if (held) {
        // Locked during the aim, because a moving slider would change the place the pull is
        // measured from.
        if (auto* s = SideEntry()) s->SetInteractable(false);
        float d = 0;
        if (auto* line = Carrom::DottedLine::Instance()) d = Vector2::Distance({startpos.x, startpos.y}, {line->endPos.x, line->endPos.y});
        const float k = std::min(d, kCircleCap);
        if (circle) circle->transform().SetLocalScale({k, k, 0});
        // The arrow points the way the striker will go, longer with the pull.
        const float len = pull2.magnitude();
        Show(arrow.get(), len > kMinPlanarPull);
        if (arrow && len > kMinPlanarPull) {
            arrow->transform().SetPosition({startpos.x, startpos.y, arrow->transform().position().z});
            arrow->transform().SetRotation(std::atan2(pull2.y, pull2.x) * engine::math::Rad2Deg);
            // The launch speed as a share of the cap, before any side factor and held at 1. Half
            // power draws the arrow at 0.675 by 0.8 of its full size.
            const float power = std::min(1.f, len * kForceFactor * engine::Time::fixedDeltaTime() / (rb ? rb->mass() : 1) / maxLaunchSpeed);
            arrow->transform().SetLocalScale({0.35f + 0.65f * power, 0.6f + 0.4f * power, 1});
        }
        return;
    }
    if (!released) return;

    if (circle) circle->transform().SetLocalScale({1, 1, 0});
    Show(circle.get(), false);
    Show(arrow.get(), false);
    Show(dummyStriker.get(), false);
    // The real striker takes over from the hidden placement one, so it needs its circle back
    // before it starts to move.
    EnableCircle(&gameObject(), true);
    const Vector3 pull = startpos - endpos;
    const float dist = Vector2::Distance({startpos.x, startpos.y}, {endpos.x, endpos.y});
    spdlog::debug("{} targetdir", pull.ToString());
    spdlog::debug("{} targetdir with force", (pull * (dist * 100)).ToString());
    spdlog::debug("{} targetdir with force", dist * 100);
    if (auto* d = DummyStriker::instance()) d->isMouseDown = false;

    if (pull2.magnitude() > kMinPlanarPull && rb) {
        if (!isGamePlayStarted) Carrom::InitFlurry::LogFlurry("Carrom Game Started", "Action", ModeValue());
        isGamePlayStarted = true;
        // ShotSimulator repeats this force, side factor and cap. A change here has to be made
        // there too, or simulated shots no longer match live ones.
        Vector2 force = pull2 * kForceFactor;
        if (currPlayerCount != 2 && player) force = force * kSideFactor;
        // The launch speed is capped: one step of this force gives dv = F·dt/m.
        const float dt = engine::Time::fixedDeltaTime();
        const float maxForce = maxLaunchSpeed * rb->mass() / dt;
        if (force.magnitude() > maxForce) force = force * (maxForce / force.magnitude());
        // Any leftover speed is removed, so the launch comes from this force alone.
        rb->SetVelocity({});
        rb->AddForce(force, engine::ForceMode2D::Force);
        // The mark of an earlier foul is cleared before the new shot can set it again; otherwise
        // this shot would be judged as a foul as well.
        if (pocket* pk = pocket::Instance()) pk->isFoul = false;
        isStrikerReturn = false;
        // Starts false so that return_striker can tell a striker that never moved from one that
        // made a shot.
        strikerMoved_ = false;
        shotTime_ = 0;
        shotFrames_ = 0;
        phase_ = Phase::Moving;
        return;
    }
    // A pull at or below the minimum is no shot: the turn stays and the side places again.
    CancelAim();
}

bool striker::ComputerTurn() const { return vsComputer && player && currPlayerCount == 2; }

bool striker::ComputerPress() {
    // First of the computer's three calls: press, then one or more holds, then release. The later
    // two do nothing unless this one has claimed the pointer, and a false result means nothing was
    // changed.
    if (phase_ != Phase::Placing || broken_ || !dummyStriker || !dummyStriker->activeSelf()) return false;
    // A blocked place cannot be pressed, for the computer as for a person.
    if (PlacementBlocked()) return false;
    primaryPointer_ = kComputerPointer;
    computerReleased_ = false;
    const Vector3 at = transform().position();
    // Begins at the striker itself, a pull of zero; ComputerHold then replaces x and y and keeps
    // this z.
    endpos = {at.x, at.y, cm ? cm->transform().position().z : kCameraDepth};
    if (auto* d = DummyStriker::instance()) d->startPos = dummyStriker->transform().position();
    return true;
}

void striker::ComputerHold(Vector3 end) {
    if (primaryPointer_ != kComputerPointer || (phase_ != Phase::Placing && phase_ != Phase::Aiming)) return;
    endpos = {end.x, end.y, endpos.z};
    // Runs before the guide is drawn, because it refreshes startpos, which the lines below start
    // from.
    control();
    // The dotted guide, as the placement striker draws it for a pointer.
    if (auto* line = Carrom::DottedLine::Instance()) {
        const Vector2 s{startpos.x, startpos.y};
        const Vector2 e{end.x, end.y};
        // The aim line is the drag mirrored through the striker: with a start of (0, -4) and an
        // end of (0, -6) it ends at (0, -2). The fainter call gets the drag itself.
        line->DrawDottedLine(s, s - (e - s));
        line->DrawDottedAlphaLine(s, e);
    }
}

void striker::ComputerRelease() {
    if (primaryPointer_ != kComputerPointer || phase_ != Phase::Aiming) return;
    // The flag has to be up while control runs, as that is how it sees the release. Afterwards the
    // pointer is given back, so another hold or release has no effect until the next press.
    computerReleased_ = true;
    control();
    primaryPointer_ = -1;
    computerReleased_ = false;
}

void striker::CancelAim() {
    // Also accepted while Placing, where it simply restores the placement state; a shot that is
    // rolling or judged cannot be cancelled.
    if (phase_ != Phase::Aiming && phase_ != Phase::Placing) return;
    if (auto* d = DummyStriker::instance()) d->isMouseDown = false;
    if (circle) circle->transform().SetLocalScale({1, 1, 0});
    Show(circle.get(), false);
    Show(arrow.get(), false);
    // Back to placing.
    SetPiecesBody(false);
    Show(dummyStriker.get(), true);
    if (auto* s = SideEntry()) s->SetInteractable(!ComputerTurn());
    // In a two-player match at index 1 this is entry 1, while SideEntry above is entry 2; setting
    // both keeps either from staying locked.
    if (static_cast<size_t>(index) < PlayerSlider.size() && PlayerSlider[index]) PlayerSlider[index]->SetInteractable(!ComputerTurn());
    if (dummyStriker) {
        Vector3 d = dummyStriker->transform().position();
        // The placement striker did not move during the aim, so its place is the one to return to.
        transform().SetPosition({d.x, d.y, 0});
    }
    EnableCircle(&gameObject(), false);
    phase_ = Phase::Placing;
    PlacementCheck();
}

std::string striker::ModeValue() const { return "Carrom" + std::to_string(currPlayerCount) + "Player Mode"; }

// ---------------------------------------------------------------------------------------------
// Every frame: back key, counters, rest and judging

void striker::Update() {
    if (engine::Input::backKeyDown()) {
        const bool exitShown = exitPopUp && exitPopUp->activeSelf();
        const bool overShown = game_over && game_over->activeSelf();
        // The popup goes first: with both open, the back key closes it and a second press leaves
        // the finished match. With neither open the key acts like the back button.
        if (exitShown || overShown) {
            if (exitShown) Show(exitPopUp.get(), false);
            else OnYesClick();
        } else {
            OnBack();
        }
    }
    if (noOfBlackCoinsPocketed) noOfBlackCoinsPocketed->SetText(std::to_string(black));
    if (noOfWhiteCoinsPocketed) noOfWhiteCoinsPocketed->SetText(std::to_string(white));
    if (broken_ || phase_ != Phase::Moving) return;

    shotTime_ += engine::Time::deltaTime();
    ++shotFrames_;
    // One moving frame is enough to mark the shot as made, even if the striker is at rest again
    // when the shot is judged.
    if (rb && !rb->IsAtRest()) {
        isStrikerReturn = false;
        strikerMoved_ = true;
    }
    // The force acts in the step after the release; judge once everything has stopped.
    const bool capped = shotTime_ > shotTimeCap;
    // The time cap replaces the test for rest but not the minimum of two frames, so a shot is not
    // judged before its force has acted.
    if (shotFrames_ < 2 || (!AllAtRest() && !capped)) return;
    if (capped) {
        spdlog::warn("shot still moving after {} s; stopped and judged", shotTimeCap);
        StopAll();
    }
    Evaluate();
    // Evaluate hides and marks the spots it fills through FreePoint, so they are released only
    // after it has run.
    for (auto& spot : checkEmptyboardPieces) Show(spot.get(), true);
    std::fill(spotUsed_.begin(), spotUsed_.end(), false);
    if (phase_ == Phase::Won) return;
    // Must be set before return_striker is called, which refuses in the phases before judging.
    phase_ = Phase::Judged;
    pocket* pk = pocket::Instance();
    // While a foul sign plays, the hand-over is left to ReScaleGo at the sign's end.
    if (!pk || !pk->isUpdateStrikerPos) return_striker();
}

void striker::LateUpdate() {
    // The name of the side on turn is lit.
    for (size_t i = 0; i < playerNameList.size(); ++i)
        if (playerNameList[i])
            playerNameList[i]->SetColor(static_cast<int>(i) == index && phase_ != Phase::Won ? engine::Color::FromBytes(255, 194, 61)
                                                                                              : engine::Color::FromBytes(255, 244, 222));
}

bool striker::AllAtRest() const {
    if (rb && !rb->IsAtRest()) return false;
    for (auto& p : boardPieces)
        if (p && p->activeInHierarchy())
            if (auto* body = p->GetComponent<engine::Rigidbody2D>(); body && !body->IsAtRest()) return false;
    return true;
}

void striker::StopAll() {
    if (rb) rb->SetVelocity({});
    for (auto& p : boardPieces)
        if (p)
            if (auto* body = p->GetComponent<engine::Rigidbody2D>()) {
                body->SetVelocity({});
                body->SetAngularVelocity(0);
            }
}

void striker::Evaluate() {
    // Compares the counters with those kept from the last judging, lets classic::Judge decide, and
    // then acts in a fixed order: pieces return, the queen is covered, the turn flags are set, the
    // counters are kept, and victory is tested on the result.
    pocket* pk = pocket::Instance();
    spdlog::debug("{} : Black : {} : White : {} : red", currBlackCount, currWhiteCount, currRedCount);
    spdlog::debug("{} : Black : {} : White : {} : red : {}", black, white, red, pk && pk->isFoul ? "True" : "False");

    classic::Shot shot;
    shot.now = {white, black, red};
    shot.before = {currWhiteCount, currBlackCount, currRedCount};
    shot.blackShot = player;
    shot.foul = pk && pk->isFoul;
    shot.queenCovered = isKingCovered;
    // Read before the member is reused below. It starts at 1 and grows by one for an own coin
    // pocketed, so a shot with two of them passes 3.
    shot.coinsToPay = static_cast<int>(coinsToPay);
    const classic::Verdict v = classic::Judge(shot);
    spdlog::info("shot judged: rule {}, turn {}", classic::RuleName(v.rule), v.turnStays ? "stays" : "passes");

    const std::string own = player ? "Black" : "White";
    const std::string opp = player ? "White" : "Black";
    // FreePoint gives out spots in order, so whoever is placed first gets the earlier ones: the
    // queen, then the colour the verdict names first.
    if (v.queenBack) QueenPlacing();
    if (v.opponentFirst) {
        // From here the member serves as the amount for CoinsPlacing, which reads it instead of
        // taking a parameter.
        coinsToPay = static_cast<float>(v.opponentBack);
        CoinsPlacing(opp);
        coinsToPay = static_cast<float>(v.ownBack);
        CoinsPlacing(own);
    } else {
        coinsToPay = static_cast<float>(v.ownBack);
        CoinsPlacing(own);
        coinsToPay = static_cast<float>(v.opponentBack);
        CoinsPlacing(opp);
    }
    if (v.coverQueen) {
        isKingCovered = true;
        Show((player ? blackQueenPiecePocketed : whiteQueenPiecePocketed).get(), true);
    }
    if (pk) {
        if (v.rule == classic::Rule::F) pk->isFoul = false;
        // return_striker reads this flag to decide whether the turn passes.
        pk->striker_stat = v.turnStays;
        if (v.foulSign) {
            Play("Foul");
            // The phase is still Moving here. If the sign ends at once, return_striker refuses and
            // the flag is down again, so Update makes the hand-over.
            pk->isUpdateStrikerPos = true;
            pk->StartFoulSign();
        }
    }
    // Kept after the returns, so the next shot is compared with what is really off the board: two
    // coins pocketed and one put back count as one.
    currWhiteCount = white;
    currBlackCount = black;
    currRedCount = red;
    lastVerdict_ = v;
    ++shotsJudged_;
    // An open game-over panel means the victory has been announced, so it is not shown again.
    if (!(game_over && game_over->activeSelf())) {
        classic::Winner w = classic::Victory({white, black, red}, player);
        if (w != classic::Winner::None) ShowVictory(w);
    }
    // Back to the base value, since CoinsPlacing has used the member as a plain amount.
    coinsToPay = 1;
    // Called last, so the listener finds the counters, the pieces and any victory already settled.
    if (onJudged) onJudged(shot, v);
}

void striker::ShowVictory(classic::Winner w) {
    auto label = [this](size_t i) -> std::string {
        return i < playerNameList.size() && playerNameList[i] ? playerNameList[i]->text() : std::string();
    };
    const bool blackWins = w == classic::Winner::Black;
    // With four players a side is a pair sitting opposite each other: labels 1 and 3 for Black, 0
    // and 2 for White, joined by a space.
    std::string text = currPlayerCount == 2 ? label(blackWins ? 1 : 0)
                                            : label(blackWins ? 1 : 0) + " " + label(blackWins ? 3 : 2);
    Play("Victory");
    Carrom::InitFlurry::LogFlurry("Carrom Game Completed", "Action", ModeValue());
    StartRoutine(Carrom::InAppReview::RequestInAppReview());
    Show(game_over.get(), true);
    Show(victoryParticle.get(), true);
    if (victoryText) victoryText->SetText(text);
    // The board is frozen until Replay or Home.
    phase_ = Phase::Won;
    Show(dummyStriker.get(), false);
    for (auto* s : {topSlider.get(), bottomSlider.get(), leftSlider.get(), rightSlider.get()}) SetSliderShown(s, false, false);
    StopAll();
    SetPiecesBody(false);
}

// ---------------------------------------------------------------------------------------------
// Putting pieces back

Vector2 striker::FreePoint(const std::function<bool(Vector2)>& avoid) {
    // The marked spots are tried first, in list order. A used one stays taken until Update clears
    // the marks after a judging, so two pieces returned together do not share it.
    for (size_t i = 0; i < checkEmptyboardPieces.size(); ++i) {
        engine::GameObject* spot = checkEmptyboardPieces[i].get();
        if (!spot || spotUsed_[i]) continue;
        Vector3 at = spot->transform().position();
        float r = pieceRadius;
        // The larger of the two radii, so a spot drawn bigger than a piece asks for that much
        // room.
        if (auto* c = CircleOf(spot)) r = std::max(r, c->radius());
        if (PointFree({at.x, at.y}, r) && !(avoid && avoid({at.x, at.y}))) {
            spotUsed_[i] = true;
            Show(spot, false);
            return {at.x, at.y};
        }
    }
    // No spot free: the nearest free point around the centre, clear of the pockets.
    std::vector<Vector2> pockets;
    for (auto* g : engine::GameObject::FindGameObjectsWithTag("pocket")) pockets.push_back({g->transform().position().x, g->transform().position().y});
    // Keeps the whole piece on the surface: a half width of 6.5 and a radius of 0.295 allow
    // centres up to 6.205. The rings go out to 1.5 times this, enough to reach the corners at
    // about 1.41 times; points beyond the sides are skipped.
    const float limit = surfaceHalf - pieceRadius;
    const float step = pieceRadius * 0.5f;
    for (float ring = 0; ring <= limit * 1.5f; ring += step) {
        // Enough points that neighbours on a ring are at most one step apart. The first ring after
        // the centre has a radius of one step and gets 7 points, 6.28 rounded up.
        const int n = ring == 0 ? 1 : static_cast<int>(std::ceil(2 * kPi * ring / step));
        for (int k = 0; k < n; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(n);
            Vector2 p{ring * std::cos(a), ring * std::sin(a)};
            if (std::abs(p.x) > limit || std::abs(p.y) > limit) continue;
            bool nearPocket = false;
            for (Vector2 q : pockets) nearPocket |= Vector2::Distance(p, q) < 0.42f + pieceRadius;
            if (nearPocket || (avoid && avoid(p))) continue;
            // Two percent more than the radius, so the returned piece does not lie right against
            // another.
            if (PointFree(p, pieceRadius * 1.02f)) return p;
        }
    }
    spdlog::error("no free point on the board for a returned piece; it goes to the centre");
    return {0, 0};
}

void striker::QueenPlacing() {
    // The counter goes down even when there is no queen object to put back, and it does not fall
    // below zero.
    red = std::max(0, red - 1);
    if (!queenPiece) return;
    // Searched before the queen is shown again, so that she does not block a place herself.
    const Vector2 p = FreePoint();
    queenPiece->transform().SetPosition({p.x, p.y, queenPiece->transform().position().z});
    Show(queenPiece.get(), true);
    EnableCircle(queenPiece.get(), true);
    if (auto* body = queenPiece->GetComponent<engine::Rigidbody2D>()) body->SetVelocity({});
}

void striker::CoinsPlacing(const std::string& colorStr) {
    spdlog::debug("{} : pocket.Instance.coinsToPay : {}", coinsToPay, colorStr);
    // The amount comes from the member, which the caller has to set for this colour first; zero or
    // less returns nothing.
    if (!(coinsToPay > 0)) return;
    const std::string tag = colorStr == "White" ? "white" : "black";
    int placed = 0;
    while (static_cast<float>(placed) < coinsToPay) {
        engine::GameObject* coin = nullptr;
        // Pocketed coins are the inactive ones, so the first inactive coin of the colour is taken.
        for (auto& p : boardPieces)
            if (p && !p->activeSelf() && p->CompareTag(tag)) {
                coin = p.get();
                break;
            }
        // Fewer coins may be off the board than are owed: a debt of 3 with one coin pocketed
        // returns that one and stops.
        if (!coin) break;
        const Vector2 at = FreePoint();
        coin->transform().SetPosition({at.x, at.y, coin->transform().position().z});
        Show(coin, true);
        EnableCircle(coin, true);
        int& count = tag == "white" ? white : black;
        // Lowered with each coin, which keeps the counter in step with the coins off the board.
        count = std::max(0, count - 1);
        ++placed;
    }
}

void striker::UpdateColliders() {
    for (auto& b : bars)
        if (b)
            if (auto* box = b->GetComponent<engine::BoxCollider2D>()) {
                box->SetEnabled(false);
                box->SetEnabled(true);
            }
}

// ---------------------------------------------------------------------------------------------
// Hand-over

void striker::ClearBaselineIfCovered() {
    engine::Slider* s = SideSlider();
    if (!s || !dummyStriker) return;
    const float lo = s->minValue(), hi = s->maxValue();
    const bool horizontal = s == bottomSlider.get() || s == topSlider.get();
    const Vector3 base = SidePlace();
    // Tests a place every 0.1 along the baseline and stops at the first that fits, so usually no
    // piece is touched. The small tolerance keeps rounding in the repeated additions from dropping
    // the place at the far end.
    for (float t = lo; t <= hi + 1e-4f; t += 0.1f) {
        Vector3 at = horizontal ? Vector3{t, base.y, 0} : Vector3{base.x, t, 0};
        if (PlaceFree(at)) return;
    }
    // Every place of the baseline is covered: the covering pieces move to the nearest free points
    // off the baseline's strip.
    auto* c = CircleOf(dummyStriker.get());
    const float strikerR = c ? c->radius() * std::abs(dummyStriker->transform().lossyScale().x) : 0.39f;
    // Centre distance at which the striker touches a piece: radii of 0.39 and 0.295 give 0.685.
    // The strip below adds 0.02 across the baseline and reaches this far past both of its ends.
    const float reach = strikerR + pieceRadius;
    auto onStrip = [&](Vector2 p) {
        const float across = horizontal ? std::abs(p.y - base.y) : std::abs(p.x - base.x);
        const float along = horizontal ? p.x : p.y;
        return across < reach + 0.02f && along > lo - reach && along < hi + reach;
    };
    spdlog::info("the baseline is covered; moving the pieces on it aside");
    for (auto& p : boardPieces) {
        if (!p || !p->activeInHierarchy()) continue;
        Vector3 at = p->transform().position();
        if (!onStrip({at.x, at.y})) continue;
        // Switched off so the piece does not block its own new place, and on again after the move
        // so that the next piece keeps clear of it.
        EnableCircle(p.get(), false);
        const Vector2 to = FreePoint(onStrip);
        p->transform().SetPosition({to.x, to.y, at.z});
        EnableCircle(p.get(), true);
    }
}

void striker::return_striker() {
    // Both Update and the end of a foul sign can ask for the hand-over; isStrikerReturn lets it
    // happen once per shot, until the next launch clears it.
    if (isStrikerReturn || broken_ || phase_ == Phase::Won) return;
    // Before the shot has been judged the hand-over waits for the judging (a foul sign can end
    // while coins still roll).
    if (phase_ != Phase::Judged) return;
    isStrikerReturn = true;
    pocket* pk = pocket::Instance();
    // Without a shared pocket there is no verdict to read, so the turn stays.
    const bool passes = pk && !pk->striker_stat;
    // A striker that never left its place has made no shot the next side should pay for.
    if (passes && strikerMoved_) {
        // Hidden while index still names the old side; it changes just below.
        if (static_cast<size_t>(index) < PlayerSlider.size() && PlayerSlider[index]) Show(&PlayerSlider[index]->gameObject(), false);
        // Colour and index have to change together: two players alternate 0 and 1, four go 0, 1,
        // 2, 3, 0, so Black is on turn exactly at the odd ones.
        player = !player;
        if (currPlayerCount == 2) index = index != 1 ? 1 : 0;
        else index = index == 3 ? 0 : index + 1;
        if (carromBoard) {
            Vector3 lp = carromBoard->transform().localPosition();
            if (index % 2 == 1) {
                // The sign flips at each odd turn, so the board leans to alternate sides: from a
                // scene offset of 3 the first shift is to -3 and the next to 3. Even turns centre
                // it.
                boardXPos = -boardXPos;
                carromBoard->transform().SetLocalPosition({boardXPos, lp.y, 0});
            } else {
                carromBoard->transform().SetLocalPosition({0, lp.y, 0});
                for (auto* s : {topSlider.get(), bottomSlider.get()})
                    if (s) {
                        s->SetMinValue(X(topBottomMinXValue));
                        s->SetMaxValue(X(topBottomMaxXValue));
                    }
            }
        }
    }
    // Only the side on turn sees its slider.
    for (auto* s : {topSlider.get(), bottomSlider.get(), leftSlider.get(), rightSlider.get()})
        if (s && s != SideEntry()) Show(&s->gameObject(), false);
    phase_ = Phase::Placing;
    if (rb) {
        rb->SetVelocity({});
        rb->SetAngularVelocity(0);
    }
    // A pocketed striker was scaled to zero and needs its stored size before it can be placed
    // again.
    if (pk) transform().SetLocalScale({pk->scaleXY.x, pk->scaleXY.y, transform().localScale().z});
    transform().SetRotation(0);
    // Uses the player and index as just changed, so it has to follow the passing of the turn.
    transform().SetPosition(SidePlace());
    // On the computer's turn its slider shows where it places, but the player cannot move it.
    SetSliderShown(SideEntry(), true, !ComputerTurn());
    startpos = transform().position() + camoffset;
    if (dummyStriker) {
        Show(dummyStriker.get(), true);
        dummyStriker->transform().SetPosition({transform().position().x, transform().position().y, 0});
    }
    if (auto* d = DummyStriker::instance()) d->isMouseDown = false;
    EnableCircle(&gameObject(), false);
    SetPiecesBody(false);
    // Done before PlacementCheck, so the tint and the circle reflect the board after covering
    // pieces have been moved aside.
    ClearBaselineIfCovered();
    if (auto* c = CircleOf(dummyStriker.get())) {
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
    PlacementCheck();
    UpdateColliders();
}

void striker::OnCollisionEnter2D(const engine::Collision2D& c) {
    if (!c.gameObject) return;
    // Sounds for hits on coins and the queen; other collisions, such as those with the bars, play
    // nothing here.
    if (c.gameObject->CompareTag("black") || c.gameObject->CompareTag("white") || c.gameObject->CompareTag("red")) Play("Impact");
}

// ---------------------------------------------------------------------------------------------
// Leaving and replaying

void striker::OnBack() {
    Play("HomeButton");
    // Before the first shot there is no match to lose, so the board is left without asking.
    if (!isGamePlayStarted) {
        OnYesClick();
        return;
    }
    // An aim under way when the popup opens is dropped, not shot from under it.
    if (phase_ == Phase::Aiming) CancelAim();
    Show(exitPopUp.get(), true);
    Show(NativeAd_Panel.get(), false);
    Show(MoreAppImage.get(), true);
}

void striker::OnYesClick() {
    Carrom::InitFlurry::LogFlurry("Carrom Game Exited", "Action", ModeValue());
    Show(exitPopUp.get(), false);
    Carrom::AdMobHandler::ShowInterstitialAd();
    // Start put the banner up for this board, so leaving takes it down.
    Carrom::AdMobHandler::HideBannerAd();
    if (auto* sfx = Carrom::SFXManager::Instance()) {
        sfx->ChangeBgMusic("PellmarClip");
        sfx->PlaySound("HomeButton");
    }
    engine::SceneManager::LoadScene("HomeScene");
}

void striker::OnNoClick() {
    Play("HomeButton");
    Show(exitPopUp.get(), false);
}

void striker::OnReplay() {
    Carrom::InitFlurry::LogFlurry("Carrom Game Replayed", "Action", ModeValue());
    Carrom::AdMobHandler::ShowInterstitialAd();
    // The same scene is loaded afresh. The MatchSetup record is not touched here, so names and
    // opponent carry over.
    engine::SceneManager::LoadScene(currPlayerCount == 2 ? "Gameplay" : "Gameplay 1");
}

void striker::OnMoreAppIconClick() {
    const std::string store = engine::Config::GetString("links.moreAppsStore");
    // Without a store page only the referrer part would be opened, so the click is logged instead.
    if (store.empty()) {
        spdlog::warn("no cross-promotion store page is configured (links.moreAppsStore)");
        return;
    }
    engine::Application::OpenURL(store + kReferrer);
}
