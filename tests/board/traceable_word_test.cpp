// The word the demonstration hand and the bot pick: only one whose cells a finger can
// trace, even when a row's marked cells lie across an empty column.
#include "BoardFixture.h"
#include "board/TraceableWord.h"
#include "board/TutorialHand.h"
#include "board/WordAnswerPack.h"

using namespace harfriz;

namespace {

class TraceableWordTest : public boardtest::BoardTest {
  protected:
    // Row 1 holds x at column 0 and y at column 2 with column 1 only one cell high; "xy"
    // is marked on those two cells, as the row list groups them. "pq" stands upright in
    // column 3.
    //   x.yq
    //   mnop
    void GapBoard() {
        Manual();
        Cell("m", "m0", 0, 0);
        WordCell* x = Cell("x", "xy0", 0, 1);
        Cell("n", "n0", 1, 0);
        Cell("o", "o0", 2, 0);
        WordCell* y = Cell("y", "xy1", 2, 1);
        Word("pq", 3, 0, false);
        Targets({"xy", "pq"});
        maker->HighLightPossibleWordPacks(1);
        Row("xy")->SetCanFound(true, "Horizontal 1");
        Row("xy")->SetCurrectWords({x, y});
    }
    WordAnswerPack* Row(const std::string& w) {
        for (WordAnswerPack* r : maker->listAnswerPack)
            if (r->word == w) return r;
        return nullptr;
    }
};

}  // namespace

TEST_F(TraceableWordTest, AWordMarkedAcrossAGapIsPassedOver) {
    GapBoard();
    ASSERT_TRUE(Row("pq")->canFound);

    std::vector<WordCell*> cells = TutorialHand::FirstPossibleWordCells(*maker);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0], At(3, 0));
    EXPECT_EQ(cells[1], At(3, 1));
    EXPECT_EQ(FirstTraceableWordCells(*maker), cells);

    // And dragging that path really spells the word.
    std::vector<engine::Vector3> path = TutorialHand::Path(*maker);
    Hold(path.front(), path.back());
    EXPECT_EQ(Selected(), "pq");
    Release();
}

TEST_F(TraceableWordTest, AGappedMarkFallsBackOnTheWordStandingWholeElsewhere) {
    GapBoard();
    Row("pq")->found = true;
    EXPECT_TRUE(FirstTraceableWordCells(*maker).empty());
    // "xy" also lies whole, upright, in a new column 4.
    Word("xy", 4, 0, false);
    std::vector<WordCell*> cells = FirstTraceableWordCells(*maker);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0], At(4, 0));
    EXPECT_EQ(cells[1], At(4, 1));
}

TEST_F(TraceableWordTest, StraightRuns) {
    Manual();
    WordCell* a = Cell("a", "a0", 0, 0);
    WordCell* b = Cell("b", "b0", 1, 0);
    WordCell* c = Cell("c", "c0", 2, 0);
    WordCell* d = Cell("d", "d0", 0, 1);
    WordCell* e = Cell("e", "e0", 4, 0);
    WordCell* f = Cell("f", "f0", 1, 1);
    struct Case {
        std::vector<WordCell*> cells;
        bool straight;
    } cases[] = {
        {{a, b, c}, true},   // along a row
        {{c, b, a}, true},   // backwards
        {{a, d}, true},      // up a column
        {{a, b, e}, false},  // a gap
        {{a, c}, false},     // a gap of one
        {{a, b, f}, false},  // turns a corner
        {{a, f}, false},     // diagonal
        {{}, false},
    };
    for (const Case& k : cases) EXPECT_EQ(IsStraightRun(k.cells), k.straight) << k.cells.size();
    b->IsDestroy = true;
    EXPECT_FALSE(IsStraightRun({a, b, c}));
}
