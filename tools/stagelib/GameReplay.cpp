// Replays through the game's own board, headless. The played mode runs the game controller's move
// sequence frame by frame: a flick starts a slide, a push or a bump; every frame the controller steps the
// piece, chains the one-cell slides, jumps from pads, ends the slide with its push, lets the walking
// obstacles step once the piece rests, counts the move, fails at the step count, steps the board (whose
// last animation to end runs the turn planning) and fails a piece that cannot move. The piece follows
// the timings of its animations: 12 units a frame on slippery floor and 4 on ground, 12 frames for a
// bump, 54 for a jump (36 in flight, 18 settling), so the board's animations end in the same order as in
// the game. The hint mode runs the hint replay's sequence, with the board silent.
#include <stdexcept>

#include "engine/base/Ref.h"
#include "puzzle/Animal.h"
#include "puzzle/Barricade.h"
#include "puzzle/Field.h"
#include "puzzle/GameCalculator.h"
#include "puzzle/GameData.h"
#include "puzzle/Square.h"
#include "stagelib/GameHost.h"
#include "stagelib/Replay.h"

namespace stagetool {

namespace {

using Dir = GameDefine::eDIRECTION;

// The loop in flick ends only when the piece rests and the board is quiet, so this limit turns an
// endless flick into an exception. At 60 frames a second it is about 167 seconds of play.
constexpr int kMaxFramesPerFlick = 10000;

// The player's piece as far as the rules see it: where it is, whether it rests, and for how long its
// animations keep it busy.
class Piece {
public:
    // STOP is the one state that takes a flick. MOVE ends by reaching its target; the other three
    // end by counting frames.
    enum eSTATE { STOP, MOVE, MOVEEND, MOVEOUT, JUMP };

    static constexpr float kGroundSpeed = 4.0f;
    static constexpr float kSlipSpeed = 12.0f;
    static constexpr int kBumpFrames = 12;        // out 0.1 s and back 0.1 s
    static constexpr int kJumpFlightFrames = 36;  // 0.6 s to the landing cell
    static constexpr int kJumpFrames = 54;        // then a 0.3 s settling hop
    static constexpr float kJumpHeight = 80.0f;
    static constexpr float kSettleHeight = 5.0f;

    explicit Piece(int cell) : mPosition(GameCalculator::indexToPosition(cell)) {}

    eSTATE state() const { return mState; }
    // Worked out from the current position, so the answer changes in the middle of a slide, and
    // the height added during a jump enters into it as well.
    int cell() const { return GameCalculator::positionToIndex(mPosition); }
    void changeNowOnSquare(StageSquare::eSQUARE_TYPE type) { mNowSquare = type; }

    void startMove(const eng::Vec2& target) {
        mTarget = target;
        mState = MOVE;
    }
    // A slide that ends on ground rests at once. On other squares it plays the 12 frames of the
    // bump, as does a push from standing (isSlide false), even on ground.
    void startMoveend(bool isSlide) {
        if (mNowSquare == StageSquare::GROUND && isSlide) {
            mState = STOP;
            return;
        }
        mFrames = kBumpFrames;
        mState = MOVEEND;
    }
    void startMoveout() {
        mFrames = kBumpFrames;
        mState = MOVEOUT;
    }
    void startJump(const eng::Vec2& target) {
        mJumpStart = mPosition;
        mTarget = target;
        mFrames = 0;
        mState = JUMP;
    }

    // Advances the piece by one frame. The rules are left to GamePlayReplayer::frame, which looks
    // at the state before and after this call.
    void update() {
        switch (mState) {
            case MOVE: {
                const float speed = mNowSquare == StageSquare::GROUND ? kGroundSpeed : kSlipSpeed;
                const eng::Vec2 toTarget = mTarget - mPosition;
                const float length = toTarget.length();
                // A piece already on its target has length 0; the zero step avoids the division
                // and makes the test below stop it at once.
                const eng::Vec2 step = length > 0 ? toTarget / length * speed : eng::Vec2(0, 0);
                mPosition = mPosition + step;
                const eng::Vec2 rest = mTarget - mPosition;
                // The product of the step and the way left turns zero or negative when the target
                // is reached or passed. With 30 units to go at 12 a frame, 18 and then 6 are left;
                // the third step overshoots by 6, giving 12 * -6, and the piece is set exactly on
                // the target.
                if (step.x * rest.x + step.y * rest.y <= 0) {
                    mPosition = mTarget;
                    mState = STOP;
                }
                break;
            }
            case MOVEEND:
            case MOVEOUT:
                if (--mFrames <= 0) mState = STOP;
                break;
            case JUMP: {
                // The jump counts upwards, as the flight and the settling hop both work out the
                // position from the frame number. 4t(1 - t) is 0 at both ends and 1 in the middle,
                // so frame 18 adds the full 80 units and frame 45 the full 5. Frame 54 puts the
                // piece on the target and lets it rest.
                ++mFrames;
                if (mFrames < kJumpFlightFrames) {
                    const float t = float(mFrames) / kJumpFlightFrames;
                    mPosition = mJumpStart + (mTarget - mJumpStart) * t;
                    mPosition.y += kJumpHeight * 4 * t * (1 - t);
                } else if (mFrames < kJumpFrames) {
                    const float t = float(mFrames - kJumpFlightFrames) / (kJumpFrames - kJumpFlightFrames);
                    mPosition = mTarget;
                    mPosition.y += kSettleHeight * 4 * t * (1 - t);
                } else {
                    mPosition = mTarget;
                    mState = STOP;
                }
                break;
            }
            default:
                break;
        }
    }

private:
    eSTATE mState = STOP;
    eng::Vec2 mPosition;
    eng::Vec2 mTarget;
    eng::Vec2 mJumpStart;
    // Counts down to 0 for the bumps and up from 0 for a jump.
    int mFrames = 0;
    StageSquare::eSQUARE_TYPE mNowSquare = StageSquare::NORMAL;
};

// Owns the board of one replay; sets the board geometry the game's code reads before each use.
class BoardOwner {
public:
    // The order matters: the engine must run and the geometry must be set before Field is built.
    // Clearing the pool then drops the references that building left in it, and only after that is
    // the first turn planned.
    explicit BoardOwner(const StageRecord& record) : mStage(record.stage) {
        GameHost::get();
        use();
        mField = std::make_unique<Field>(record.stage, record.squares, record.barricades);
        eng::AutoreleasePool::getInstance().clear();
        mField->prepareFirstMove();
    }
    ~BoardOwner() {
        // Another board may have set its own geometry since, so it is set again before Field is
        // taken down. The pool is cleared last, to release what the teardown handed to it.
        use();
        mField.reset();
        eng::AutoreleasePool::getInstance().clear();
    }
    // GameCalculator::mData is shared by the whole process. With two replayers alive at once, each
    // must call this before touching its board, or cell numbers would be worked out with the
    // other's width.
    void use() const { GameCalculator::mData = {mStage.width, mStage.height}; }

    // Cells are visited in rising order, so the lists come out sorted and two snapshots of equal
    // boards list the same cells in the same order.
    Snapshot snapshot(int piece, int count, Snapshot::Result result) const {
        Snapshot out;
        out.piece = piece;
        out.count = count;
        out.result = result;
        for (int i = 0, n = mStage.width * mStage.height; i < n; ++i) {
            Barricade* barricade = mField->getBarricade(i);
            if (barricade->isType(StageBarricade::CRAP)) out.crap.push_back(i);
            if (auto* animal = dynamic_cast<Animal*>(barricade)) {
                out.animals.push_back({i, int(animal->getTartgetDirection()), int(animal->getDirectionNo())});
            }
            Square* square = mField->getSquare(i);
            // A crack counts as broken once the piece can no longer slip onto it.
            if (square->isType(StageSquare::CRACK) && !square->canSlipTo()) out.broken.push_back(i);
        }
        return out;
    }

    Stage mStage;
    std::unique_ptr<Field> mField;
};

// Plays a flick through Piece and Field one frame at a time. Piece supplies the timing, Field the
// board's rules, and frame() carries events from one to the other and keeps the count and the
// result.
class GamePlayReplayer : public Replayer {
public:
    explicit GamePlayReplayer(const StageRecord& record)
        : mBoard(record), mField(*mBoard.mField), mPiece(record.startCell()), mPrevIndex(record.startCell()) {
        // The controller's first frame of play already fails a piece walled in from the start.
        frame();
    }

    Snapshot snapshot() const override {
        mBoard.use();
        return mBoard.snapshot(mPiece.cell(), mCount, mResult);
    }

    ReplayStep flick(int direction) override {
        mBoard.use();
        // Once the stage is decided a flick changes nothing; the step is marked as not played.
        if (mResult != Snapshot::NONE) return ReplayStep{direction, false, snapshot()};
        onFlickNormal(Dir(direction));
        int frames = 0;
        // Runs at least one frame, and goes on after the piece rests until the board's effects are
        // over, so the next flick meets a settled board. A result reached on the way does not cut
        // the loop short.
        do {
            if (++frames > kMaxFramesPerFlick) {
                throw std::runtime_error("stage " + std::to_string(mBoard.mStage.stage_id) + ": a flick " +
                                         "has not come to rest after " + std::to_string(kMaxFramesPerFlick) +
                                         " frames");
            }
            frame();
        } while (mPiece.state() != Piece::STOP || mField.isEffect());
        return ReplayStep{direction, true, snapshot()};
    }

    bool isSlipMove(int) const override { return false; }
    eng::Node* boardNode() const override { return mField.getNode(); }

private:
    // Tries a slide first, then a push against the neighbour, then a bare bump. Only the first two
    // are reported to the board.
    void onFlickNormal(Dir d) {
        if (mPiece.state() != Piece::STOP) return;
        mDirection = d;
        const int i = mPiece.cell();
        if (mField.canMoveTo(i, d)) {
            mPiece.startMove(mField.getSlipToPosition(i, d));
            mField.moved(i);
        } else if (mField.isMoveoutEnable(i, d)) {
            mPiece.startMoveend(false);
            mField.moveend(i, d, true);
        } else {
            mPiece.startMoveout();
        }
    }

    // goalResult judges by mCount, so the closing move must be counted before this is called.
    void decideResult() {
        const bool onGoal = mField.isSquare(mPiece.cell(), StageSquare::GOAL);
        mResult = onGoal ? goalResult(mBoard.mStage, mCount) : Snapshot::FAIL;
    }
    // With a step count of 5, resting on the goal at 5 is no failure, resting elsewhere at 5 is,
    // and 6 is one anywhere.
    bool isGameFail() const {
        const int steps = mBoard.mStage.step_count;
        return mCount > steps || (mCount == steps && !mField.isSquare(mPiece.cell(), StageSquare::GOAL));
    }

    void frame() {
        // With the result set, the animations still run to their end but no rule is applied any
        // more.
        if (mResult != Snapshot::NONE) {
            mPiece.update();
            mField.update(mPiece.cell());
            return;
        }
        // Taken before the piece steps and used for the rest of the frame, so the board is updated
        // with the cell the piece was in when the frame began.
        const int i = mPiece.cell();
        mPiece.changeNowOnSquare(mField.getSquareType(i));
        switch (mPiece.state()) {
            case Piece::MOVE: {
                const int j = mPiece.cell();
                mIsMoved = true;
                // Stays set once the slide has touched a slippery square. A move that crosses
                // ground alone therefore costs no step.
                if (!mIsSlipped) mIsSlipped = mField.isSlipSquare(j);
                mPiece.update();
                if (mPiece.state() == Piece::MOVE) {
                    // mPrevIndex holds the cell of the frame before, so the board hears of a cell
                    // only in the frame after the piece has crossed into it, not on each frame
                    // spent there.
                    if (i != mPrevIndex) mField.moveIn(i);
                } else if (mField.isSquare(j, StageSquare::GOAL)) {
                    // The move is counted here because the resting block below is skipped once a
                    // result exists.
                    if (mIsSlipped) ++mCount;
                    mIsMoved = mIsSlipped = false;
                    decideResult();
                } else if (mField.isSquare(j, StageSquare::JUMP)) {
                    const int t = mField.getJumpIndex(j, mDirection);
                    mPiece.startJump(GameCalculator::indexToPosition(t));
                    mField.jump(t, i);
                } else if (mField.isStop(j) || !mField.canMoveTo(j, mDirection)) {
                    // On ground this puts the piece to rest at once, so the resting block below
                    // handles the end of the move in this same frame.
                    mPiece.startMoveend(true);
                    mField.moveend(j, mDirection, mField.isSlipSquare(j));
                } else {
                    // The next cell is started in the frame that finished the last one, so the
                    // piece is not seen at rest between cells and the chain counts as one move.
                    mPiece.startMove(mField.getSlipToPosition(j, mDirection));
                    mField.moved(j);
                }
                break;
            }
            case Piece::MOVEEND:
            case Piece::MOVEOUT:
                mPiece.update();
                break;
            case Piece::JUMP:
                mPiece.update();
                // Only the goal needs handling at the landing. On other squares the piece simply
                // rests, and the block below plans the turn and counts the move.
                if (mPiece.state() == Piece::STOP && mField.isSquare(mPiece.cell(), StageSquare::GOAL)) {
                    if (mIsSlipped) ++mCount;
                    mIsMoved = mIsSlipped = false;
                    decideResult();
                }
                break;
            default:
                break;
        }
        if (mPiece.state() == Piece::STOP && mResult == Snapshot::NONE) {
            // Clearing the flag makes the next turn get planned once per slide. A push or bump
            // from standing never sets it, so it brings no new turn and no count.
            if (mIsMoved) {
                mIsMoved = false;
                mField.prepareNextMove(i);
            }
            if (mIsSlipped) {
                mIsSlipped = false;
                ++mCount;
                if (isGameFail()) decideResult();
            }
        }
        mField.update(i);
        // Asked after the board has stepped and only when its effects are over, since a way that
        // is shut for the moment may open when they end.
        if (mResult == Snapshot::NONE && mPiece.state() == Piece::STOP && !mField.canMoveAny(i) &&
            !mField.isEffect()) {
            mResult = Snapshot::FAIL;
        }
        mPrevIndex = i;
    }

    // Must stay ahead of the members below: mField refers to the Field it owns, and building
    // mPiece needs the geometry it sets.
    BoardOwner mBoard;
    Field& mField;
    Piece mPiece;
    int mPrevIndex;
    Dir mDirection = GameDefine::NONE;
    int mCount = 0;
    bool mIsMoved = false;
    bool mIsSlipped = false;
    Snapshot::Result mResult = Snapshot::NONE;
};

// Sets the replay flag for the length of a scope.
class Silent {
public:
    // The destructor clears the flag even when the replay throws. It sets false rather than the
    // earlier value, so these scopes must not be nested.
    Silent() { GameData::isSimulate = true; }
    ~Silent() { GameData::isSimulate = false; }
};

// Runs a slide cell by cell within one call, with no frames and no Piece; the position is just a
// cell number. The step count is not tested here, and a result is set only by sliding onto the
// goal.
class GameHintReplayer : public Replayer {
public:
    explicit GameHintReplayer(const StageRecord& record)
        : mBoard(record), mField(*mBoard.mField), mPiece(record.startCell()) {}

    Snapshot snapshot() const override {
        mBoard.use();
        return mBoard.snapshot(mPiece, mCount, mResult);
    }

    bool isSlipMove(int direction) const override {
        mBoard.use();
        return mField.isSlipMove(mPiece, Dir(direction));
    }
    eng::Node* boardNode() const override { return mField.getNode(); }

    ReplayStep flick(int direction) override {
        mBoard.use();
        if (mResult != Snapshot::NONE) return ReplayStep{direction, false, snapshot()};
        Silent silent;
        const Dir d = Dir(direction);
        const int width = mBoard.mStage.width;
        int i = mPiece;
        if (mField.canMoveTo(i, d)) {
            bool slipped = false, goal = false;
            while (true) {
                // Asked before the piece leaves the cell, so the starting square counts too; the
                // square it comes to rest on is added after the loop.
                if (!slipped) slipped = mField.isSlipSquare(i);
                mField.moved(i);
                // Cells are numbered row by row with up as the higher row. At width 5, cell 7
                // leads to 12 up, 2 down, 8 right and 6 left.
                i += d == GameDefine::UP      ? width
                     : d == GameDefine::DOWN  ? -width
                     : d == GameDefine::RIGHT ? 1
                                              : -1;
                if (mField.isSquare(i, StageSquare::GOAL)) {
                    goal = true;
                    break;
                }
                if (mField.isSquare(i, StageSquare::JUMP)) {
                    i = mField.getJumpIndex(i, d);
                    break;
                }
                // The slide goes on only from a slippery square into a free cell, so a piece
                // reaching ground stops there.
                if (!mField.isSlipSquare(i) || !mField.canMoveTo(i, d)) break;
            }
            const bool e = mField.isSlipSquare(i);
            if (!slipped) slipped = e;
            // The push at the end comes first, then the planning of the next turn, then the count.
            // updateForceEnd finishes the board's animations at once, as no frames are run to play
            // them.
            mField.moveend(i, d, e);
            mField.prepareNextMove(i);
            if (slipped) ++mCount;
            mField.updateForceEnd(i);
            mPiece = i;
            if (goal) mResult = goalResult(mBoard.mStage, mCount);
        } else if (mField.isMoveoutEnable(i, d)) {
            // A push from standing leaves the piece where it is and costs no step.
            mField.moveend(i, d, true);
            mField.updateForceEnd(i);
        }
        return ReplayStep{direction, true, snapshot()};
    }

private:
    BoardOwner mBoard;
    Field& mField;
    int mPiece;
    int mCount = 0;
    Snapshot::Result mResult = Snapshot::NONE;
};

}  // namespace

std::unique_ptr<Replayer> makeGameReplayer(const StageRecord& record, ReplayMode mode) {
    if (mode == ReplayMode::HINT) return std::make_unique<GameHintReplayer>(record);
    return std::make_unique<GamePlayReplayer>(record);
}

}  // namespace stagetool
