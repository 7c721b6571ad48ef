// The letter tiles that follow the board cells.
#include "BoardFixture.h"
#include "board/WordCellAnimated.h"
#include "engine/anim/Animation.h"
#include "engine/render/SpriteRenderer.h"
#include "presentation/Access.h"
#include "progress/GameClass.h"
#include "scenes/GameLook.h"

using namespace boardtest;
using harfriz::WordCellAnimated;

namespace {

class Tiles : public BoardTest {
  protected:
    void SetUp() override {
        harfriz::GameClass::currentChapter = 0;
        harfriz::GameClass::currentLevel = 0;
        Build(MakeData({{{"abc", "de f", "gh"}}}));
        Start();
    }
    const std::vector<WordCellAnimated*>& tiles() const { return maker->wordcellAnimatedList; }
    // Every tile stands on or above the cell it followed through the last physics step (a
    // tile that has just been rebound catches up in the next one).
    std::map<WordCellAnimated*, WordCell*> followed;
    // Meant to be called after every step, as followed remembers each tile's cell from the call
    // before. A tile seen for the first time, or now on another cell, is only noted and is
    // compared from the next call on. Tiles without a cell are passed over.
    void ExpectNoneBelow(const char* when) {
        for (auto* t : tiles()) {
            WordCell* c = t->targetCell.get();
            bool same = followed[t] == c;
            followed[t] = c;
            if (c && same) {
                ASSERT_GE(t->transform().position().y, c->transform().position().y)
                    << when << " " << t->targetCode;
            }
        }
    }
};

}  // namespace

TEST_F(Tiles, DropInBottomRowFirstOneEvery30ms) {
    ASSERT_EQ(tiles().size(), 8u);  // the space of "de f" has no tile
    for (size_t i = 0; i < tiles().size(); ++i) {
        // Tile i starts at 2 + 0.03 * i seconds, so the eighth starts at 2.21.
        EXPECT_FLOAT_EQ(tiles()[i]->startTime, 2 + 0.03f * static_cast<float>(i));
        WordCell* c = tiles()[i]->targetCell.get();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->code, tiles()[i]->targetCode);
        EXPECT_EQ(tiles()[i]->transform().position(),
                  (c->transform().position() + engine::Vector3{0, 35, 0}));
        if (i > 0) {
            // Neighbours in the list are compared: lower rows come first, and within a row the
            // smaller x.
            auto p = tiles()[i - 1]->targetCell->transform().position(), q = c->transform().position();
            EXPECT_TRUE(p.y < q.y || (p.y == q.y && p.x < q.x)) << i;
        }
    }
    const float last = 2 + 0.03f * 7;
    // Stops at 2.16 s, after the first start at 2 s but before the last at 2.21 s; the 0.07 s run
    // below then passes 2.21 s.
    h.RunFor(last - 0.05f, 0.01f);
    EXPECT_TRUE(tiles().front()->animating);
    EXPECT_FALSE(tiles().back()->animating);
    h.RunFor(0.07f, 0.01f);
    EXPECT_TRUE(tiles().back()->animating);
}

TEST_F(Tiles, SpringAfterTheirCellsAndNeverRestBelowThem) {
    // Four seconds in small steps leave the last tile about 1.8 s to settle. Checking at every
    // step catches a spring that dips below its cell for a moment, which the final positions would
    // not show.
    for (int i = 0; i < 400; ++i) {
        h.Step(0.01f);
        ExpectNoneBelow("drop-in");
    }
    for (auto* t : tiles()) {
        auto d = t->transform().position() - t->targetCell->transform().position();
        EXPECT_LT(d.Length(), 0.01f) << t->targetCode;
        EXPECT_NEAR(t->transform().localScale().x, 1, 1e-3);
    }
}

TEST_F(Tiles, RebindByCodeAfterARelayoutAndShrinkOnceTheirCellIsGone) {
    h.RunFor(4);
    // This cell is replaced by the re-layout below, so the pointer must not be used after it;
    // hintTile lives on and is the one checked later.
    WordCell* hinted = maker->currentCells[0];
    hinted->helped = true;
    h.Step();
    WordCellAnimated* hintTile = nullptr;
    for (auto* t : tiles())
        if (t->targetCell.get() == hinted) hintTile = t;
    ASSERT_TRUE(hintTile);
    EXPECT_EQ(hintTile->anim->currentClip(), "WordCellHint");
    // The hint colour is given half a second to come in before the layer is compared with white.
    h.RunFor(0.5f);
    EXPECT_NE(hintTile->bg->color, engine::Color::White());

    maker->ReArangeRemainWordsFree();
    h.Step();
    h.Step();
    for (auto* t : tiles()) {
        WordCell* c = t->targetCell.get();
        ASSERT_TRUE(c) << t->targetCode;
        EXPECT_EQ(c->code, t->targetCode);
        // Having the right code is not enough: the cell must be one of those now on the board, not
        // a left-over from before the re-layout.
        EXPECT_NE(std::find(maker->currentCells.begin(), maker->currentCells.end(), c),
                  maker->currentCells.end());
    }
    // The new cell carries no mark: both layers turn white again.
    EXPECT_EQ(hintTile->bg->color, engine::Color::White());
    EXPECT_EQ(hintTile->bgBack->color, engine::Color::White());
    for (int i = 0; i < 300; ++i) {
        h.Step(0.01f);
        ExpectNoneBelow("after the re-layout");
    }

    // Take "gh" off the board: its two tiles shrink away, the others follow their cells.
    WordMaker::CellList gh;
    for (WordCell* c : maker->currentCells)
        if (c->code == "gh0" || c->code == "gh1") gh.push_back(c);
    maker->RemoveWordCells(gh);
    for (int i = 0; i < 200; ++i) {
        h.Step(0.01f);
        ExpectNoneBelow("after a removal");
    }
    for (auto* t : tiles()) {
        bool gone = t->targetCode.rfind("gh", 0) == 0;
        // A tile outlives its cell: targetCell turns null when the cell is destroyed, and the tile
        // stays in the list, shrunk to scale 0.
        EXPECT_EQ(t->targetCell.get() == nullptr, gone) << t->targetCode;
        EXPECT_NEAR(t->transform().localScale().x, gone ? 0 : 1, 1e-3) << t->targetCode;
    }
}

TEST_F(Tiles, TheSettingsDressTheTilesAtOnceAndReducedMotionStopsTheShake) {
    h.RunFor(4);  // landed
    WordCellAnimated* tile = tiles().front();
    WordCell* cell = tile->targetCell.get();
    ASSERT_TRUE(cell);
    engine::SceneObject* body =
        tile->transform().Find("Body") ? &tile->transform().Find("Body")->sceneObject() : nullptr;
    ASSERT_TRUE(body);
    auto sprite = [&](const char* path) {
        engine::Transform* t = tile->transform().Find(path);
        return t ? t->sceneObject().GetComponent<engine::SpriteRenderer>() : nullptr;
    };
    // Reads the colour afresh at each call, so every check sees the state after the latest step.
    auto ink = [&] { return tile->textMesh->color; };
    EXPECT_EQ(sprite("Body/Bg")->sprite, "art/tile.svg");
    EXPECT_FALSE(sprite("Body/Selected/Mark")->enabled()) << "no shape marks by default";

    harfriz::Access::SetHighContrast(true);
    harfriz::Access::SetShapeMarks(true);
    h.Step();
    EXPECT_EQ(sprite("Body/Bg")->sprite, "art/tile_contrast.svg");
    EXPECT_EQ(ink(), harfriz::look::Colors::Black) << "dark letters on the light tile";
    // The flag is set on the cell and not on the tile, which has to pick it up in the next frame.
    // It is taken back below so that the wrong-word part starts from an unselected tile.
    cell->selected = true;
    h.Step();
    EXPECT_EQ(ink(), harfriz::look::Colors::White) << "light letters on the dark selected tile";
    EXPECT_TRUE(sprite("Body/Selected/Mark")->enabled());
    cell->selected = false;

    // A wrong word: the tile turns red and shows its cross, but holds still.
    harfriz::Access::SetReducedMotion(true);
    tile->PlayWrong();
    // Largest sideways offset of Body within its tile over 0.3 s. The local position leaves out
    // the movement of the tile itself as it follows its cell. With reduced motion it must be
    // exactly zero.
    float furthest = 0;
    for (int i = 0; i < 30; ++i) {
        h.Step(0.01f);
        furthest = std::max(furthest, std::fabs(body->transform().localPosition().x));
    }
    EXPECT_EQ(furthest, 0.0f);
    // The same measurement with motion allowed shows that it can see a shake at all; without it
    // the zero above would prove little. furthest carries on from that zero, so a larger value
    // comes from this run.
    harfriz::Access::SetReducedMotion(false);
    tile->PlayWrong();
    for (int i = 0; i < 30; ++i) {
        h.Step(0.01f);
        furthest = std::max(furthest, std::fabs(body->transform().localPosition().x));
    }
    EXPECT_GT(furthest, 0.05f) << "the shake, with motion";
}
