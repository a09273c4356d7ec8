// Snapshots of the game's board.
#include "stagelib/BoardSnapshot.h"

#include "puzzle/Animal.h"
#include "puzzle/Barricade.h"
#include "puzzle/Field.h"
#include "puzzle/Square.h"

namespace stagetool {

// Walks the cells in index order, so the lists come out ascending and equal boards give equal
// lists; the piece, the count and the result are taken from the caller as they are.
Snapshot snapshotOf(const Field& field, int piece, int count, Snapshot::Result result) {
    Snapshot out;
    out.piece = piece;
    out.count = count;
    out.result = result;
    const Stage& stage = field.getStage();
    for (int i = 0, n = stage.width * stage.height; i < n; ++i) {
        Barricade* barricade = field.getBarricade(i);
        if (barricade->isType(StageBarricade::CRAP)) out.crap.push_back(i);
        if (auto* animal = dynamic_cast<Animal*>(barricade)) {
            out.animals.push_back({i, int(animal->getTartgetDirection()), int(animal->getDirectionNo())});
        }
        Square* square = field.getSquare(i);
        // A crack square keeps its type when it breaks; what tells it apart is that the piece can
        // no longer slip to it.
        if (square->isType(StageSquare::CRACK) && !square->canSlipTo()) out.broken.push_back(i);
    }
    return out;
}

}  // namespace stagetool
