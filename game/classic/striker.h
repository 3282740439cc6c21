// The classic match: one behaviour on the striker piece that sets up the board, lets the side on
// turn place and shoot the striker, judges the shot when everything on the board is at rest,
// puts pieces back, hands the striker over and ends the match with a winner.
//
// A shot goes Placing → Aiming → Moving → judged once → hand-over → Placing. A foul sign only
// delays the hand-over. After a victory the board is frozen until Replay or Home.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/classic/MatchRules.h"

namespace engine {
class Camera;
class Rigidbody2D;
class Slider;
class Text;
} // namespace engine

class striker : public engine::Component {
public:
    /// The match now running (one of an unloaded scene counts as absent).
    static striker* instance() { return instance_.get(); }

    enum class Phase { Placing, Aiming, Moving, Judged, Won };

    // Aiming constants: the planar pull must be longer than kMinPlanarPull to shoot; the force of
    // one physics step is the pull times kForceFactor, times kSideFactor for the black side of a
    // four-player match. The pull's threshold keeps its meaning at the camera depth of -10.
    static constexpr float kCircleCap = 0.8f;
    static constexpr float kMinPull = 10.00174f;
    static constexpr float kCameraDepth = -10.f;
    static const float kMinPlanarPull;
    static constexpr float kForceFactor = 500.f;
    static constexpr float kSideFactor = 1.5f;

    engine::Ref<engine::Rigidbody2D> rb;
    engine::Ref<engine::Camera> cm;
    engine::Ref<engine::GameObject> carromBoard;
    float boardXPos = 0;
    engine::Ref<engine::GameObject> queenPiece;
    engine::Ref<engine::GameObject> whiteQueenPiecePocketed, blackQueenPiecePocketed;
    std::vector<engine::Ref<engine::GameObject>> boardPieces;
    std::vector<engine::Ref<engine::GameObject>> checkEmptyboardPieces;
    std::vector<engine::Ref<engine::GameObject>> bars;
    engine::Ref<engine::GameObject> dummyStriker;
    engine::Ref<engine::GameObject> circle, arrow;
    engine::Vector3 startpos, endpos;
    engine::Vector3 camoffset{0, 0, 0};
    engine::Ref<engine::Slider> topSlider, bottomSlider, leftSlider, rightSlider;
    std::vector<engine::Ref<engine::Slider>> PlayerSlider;
    engine::Ref<engine::GameObject> topBottomMinXValue, topBottomMaxXValue, leftRightMinYValue, leftRightMaxYValue;
    engine::Ref<engine::GameObject> topYValue, rightXValue;
    int black = 0, white = 0, red = 0;
    int currBlackCount = 0, currWhiteCount = 0, currRedCount = 0;
    float coinsToPay = 1;
    /// Side on turn: false = white (even positions), true = black (odd positions).
    bool player = false;
    /// Position on turn: 0 bottom, 1 right (two players: top), 2 top, 3 left.
    int index = 0;
    int currPlayerCount = 4;
    bool isStrikerReturn = true;
    bool isKingCovered = false;
    bool isGamePlayStarted = false;
    engine::Ref<engine::Text> noOfBlackCoinsPocketed, noOfWhiteCoinsPocketed;
    std::vector<engine::Ref<engine::Text>> playerNameList;
    engine::Ref<engine::Text> victoryText;
    engine::Ref<engine::GameObject> game_over, victoryParticle;
    engine::Ref<engine::GameObject> exitPopUp, NativeAd_Panel, MoreAppImage;

    // Board tuning (scene data).
    /// Launch speed cap (units per second) so no piece can tunnel through another or a bar.
    float maxLaunchSpeed = 36;
    /// A shot still moving after this many seconds is stopped and judged.
    float shotTimeCap = 15;
    /// Radius of a coin or the queen (world units), for putting pieces back.
    float pieceRadius = 0.295f;
    /// Half the playing surface (world units); pieces are put back inside it.
    float surfaceHalf = 6.5f;

    void Read(engine::PropertyReader& r) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;

    // Placement and shot.
    void moveSliderValue();
    /// Every frame while the placement striker is held: aims, and shoots or cancels on release.
    void control();
    /// Drops an aim under way: the pieces freeze again and the placement striker comes back.
    void CancelAim();

    // The computer's hand: the same aim and shot as a person's pointer on the placement striker.
    /// Presses the placement striker; refused (false) unless placing at a free place.
    bool ComputerPress();
    /// Holds the aim with the pull ending at `end` (world).
    void ComputerHold(engine::Vector3 end);
    /// Lets go: shoots, or drops the aim when the pull is too short, as a person's release does.
    void ComputerRelease();
    /// Whether the side on turn is played by the computer (the board does not take the player's input then).
    bool ComputerTurn() const;
    /// The side the computer plays in a match against it (two players only): the top (black).
    bool vsComputer = false;
    static constexpr int kComputerPointer = -100;
    // Putting pieces back.
    void QueenPlacing();
    void CoinsPlacing(const std::string& colorStr);
    void UpdateColliders();
    // Hand-over, leaving and replaying.
    void return_striker();
    void OnBack();
    void OnYesClick();
    void OnNoClick();
    void OnReplay();
    void OnMoreAppIconClick();

    Phase phase() const { return phase_; }
    /// The last verdict, for tests and tools.
    const classic::Verdict& lastVerdict() const { return lastVerdict_; }
    /// Number of shots judged so far.
    int shotsJudged() const { return shotsJudged_; }
    /// Called once per judged shot, after the returns (tests and tools follow the match).
    std::function<void(const classic::Shot&, const classic::Verdict&)> onJudged;

    /// The striker's place for the side on turn, from that side's slider.
    engine::Vector3 SidePlace() const;
    /// The slider the side on turn moves (the side table's "slider moved").
    engine::Slider* SideSlider() const;
    /// The `PlayerSlider` entry of the side on turn.
    engine::Slider* SideEntry() const;
    /// Whether the placement striker would overlap a piece at its present place.
    bool PlacementBlocked() const;

    /// The cross-promotion store link's query text.
    static constexpr const char* kReferrer =
        "&referrer=utm_source%3DCarrom%26utm_medium%3DExitPopup%26utm_term%3DExitPopup%26utm_content%3DExitPopup%26utm_campaign%3DExitPopup%26anid%3Dadmob";

private:
    void Evaluate();
    void ShowVictory(classic::Winner w);
    void SetPiecesBody(bool dynamic);
    void PlacementCheck();
    /// Moves the pieces off the baseline of the side on turn when they leave no legal place.
    void ClearBaselineIfCovered();
    /// A free point for a piece: the return spots first, then the nearest free point around the
    /// centre, never over a pocket. `avoid` excludes further points.
    engine::Vector2 FreePoint(const std::function<bool(engine::Vector2)>& avoid = {});
    bool PointFree(engine::Vector2 p, float radius) const;
    bool PlaceFree(engine::Vector3 place) const;
    bool AllAtRest() const;
    void StopAll();
    std::string ModeValue() const;
    void SetSliderShown(engine::Slider* s, bool shown, bool interactable);
    bool ValidateBoard();

    static inline engine::Ref<striker> instance_;
    Phase phase_ = Phase::Placing;
    int primaryPointer_ = -1;
    bool computerReleased_ = false;
    bool strikerMoved_ = false;
    float shotTime_ = 0;
    int shotFrames_ = 0;
    std::vector<bool> spotUsed_;
    classic::Verdict lastVerdict_;
    int shotsJudged_ = 0;
    bool broken_ = false;
    friend class DummyStriker;
};
