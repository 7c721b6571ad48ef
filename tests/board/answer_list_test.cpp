// The answer rows and the marks on the words that can be spelled now.
#include <cmath>

#include "BoardFixture.h"
#include "board/SeperateLetterUI.h"
#include "board/WordAnswerPack.h"
#include "scenes/GameLook.h"

using namespace boardtest;
using harfriz::WordAnswerPack;

namespace {

class AnswerList : public BoardTest {
  protected:
    void SetUp() override {
        Manual();
        // The game's rows, with slots half a unit apart so that the layout lands on round numbers.
        maker->wordAnswerPackPrefab = harfriz::look::AnswerRowPrefab({.letterSpacing = 0.5f});
    }
    WordAnswerPack* Row(size_t i) { return maker->listAnswerPack.at(i); }
    // x.y      the two columns of height 2 hold x and y in row 1, across column 1
    // mno
    void GapRow() {
        Cell("m", "m", 0, 0);
        Cell("x", "xy0", 0, 1);
        Cell("n", "n", 1, 0);
        Cell("o", "o", 2, 0);
        Cell("y", "xy1", 2, 1);
    }
    std::vector<WordCell*> Cells(const WordAnswerPack* row) {
        std::vector<WordCell*> out;
        for (auto& r : row->currectWords) out.push_back(r.get());
        return out;
    }
};

// Cells that show no letter, so no word can ever be read; counts every cell made.
std::shared_ptr<engine::Prefab> BlankCells(int& made) {
    return engine::Prefab::Make("BlankCell", [&made](engine::Transform* parent) {
        ++made;
        engine::SceneObject* o = engine::Engine::Get().world().Create("BlankCell", parent);
        o->AddComponent<WordCell>();
        return o;
    });
}

}  // namespace

TEST_F(AnswerList, ARowHasASlotPerLetterFirstLetterOnTheRight) {
    Targets({"ab c"});
    WordAnswerPack* row = Row(0);
    EXPECT_EQ(row->wordFix, "abc");
    ASSERT_EQ(row->letters.size(), 3u);
    const float xs[] = {0.5f, 0, -0.5f};
    const char* letters[] = {"a", "b", "c"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(row->letters[i]->transform().localPosition().x, xs[i]);
        EXPECT_EQ(row->letters[i]->text->text, letters[i]);
        EXPECT_FALSE(row->letters[i]->text->sceneObject().activeSelf());
    }
    EXPECT_EQ(row->completeWord->text, "ab c");  // the inner space stays
    EXPECT_FLOAT_EQ(row->bgRound->size.x, 0.5f * 3 / 0.9f + 0.08f);
    EXPECT_FLOAT_EQ(row->fullLength, 0.5f * 3 * 0.8f);
    EXPECT_FALSE(row->completeView->activeSelf());
    EXPECT_EQ(row->transform().localScale(), (engine::Vector3{0.8f, 0.8f, 0.8f}));
}

TEST_F(AnswerList, RowsFillCentredLinesAndARowThatFitsExactlyStays) {
    // Four-letter rows are 1.6 long; a line holds rows while t + fullLength <= the length.
    const float exact = (1.6f + 0.1f) + 1.6f;
    maker->AnswersLineLength = exact;
    Targets({"abcd", "efgh", "ijkl"});
    EXPECT_EQ(Row(0)->transform().localPosition().y, 0);
    EXPECT_EQ(Row(1)->transform().localPosition().y, 0) << "fits exactly";
    EXPECT_FLOAT_EQ(Row(2)->transform().localPosition().y, -0.6f);
    // Centred with the trailing gaps counted: the line is 3.4 wide.
    EXPECT_NEAR(Row(0)->transform().localPosition().x, -0.9f, 1e-5);
    EXPECT_NEAR(Row(1)->transform().localPosition().x, 0.8f, 1e-5);
    // Alone on its line, with the trailing gap counted: its centre is 0.05 left of the root.
    EXPECT_NEAR(Row(2)->transform().localPosition().x, -0.05f, 1e-5);

    maker->AnswersLineLength = std::nextafter(exact, 0.0f);
    Targets({"abcd", "efgh"});
    EXPECT_FLOAT_EQ(Row(1)->transform().localPosition().y, -0.6f);

    // A first row wider than a line leaves line 0 empty.
    maker->AnswersLineLength = 1;
    Targets({"abcd"});
    EXPECT_FLOAT_EQ(Row(0)->transform().localPosition().y, -0.6f);
    EXPECT_EQ(maker->wordAnswerPacks.size(), 1u);
}

TEST_F(AnswerList, MarksPreferTheLastLineFoundRowsAfterColumns) {
    // b .
    // a b     "ab" reads up column 0 and along row 0
    WordCell* a = Cell("a", "a", 0, 0);
    Cell("b", "b1", 0, 1);
    WordCell* b = Cell("b", "b2", 1, 0);
    Targets({"ab"});
    maker->HighLightPossibleWordPacks(6);
    EXPECT_TRUE(Row(0)->canFound);
    EXPECT_TRUE(Row(0)->bgRound->sceneObject().activeSelf());
    EXPECT_EQ(Row(0)->foundPlace, "Horizontal 0");
    EXPECT_EQ(Cells(Row(0)), (std::vector<WordCell*>{a, b}));
}

TEST_F(AnswerList, AWordReadBackwardsCountsAndKeepsItsLetterOrder) {
    WordCell* b = Cell("b", "b", 0, 0);
    WordCell* a = Cell("a", "a", 0, 1);
    Cell("c", "c", 1, 0);
    Targets({"ab", "xy"});
    maker->HighLightPossibleWordPacks(6);
    EXPECT_EQ(Row(0)->foundPlace, "Vertical 0");
    EXPECT_EQ(Cells(Row(0)), (std::vector<WordCell*>{a, b}));
    EXPECT_FALSE(Row(1)->canFound);
    EXPECT_EQ(Row(1)->foundPlace, "");
}

TEST_F(AnswerList, ALineShorterThanTheWordNeverMatches) {
    WordCell* a = Cell("a", "a", 0, 0);
    WordCell* b = Cell("b", "b", 0, 1);
    Targets({"ab", "abc"});
    WordMaker::CellList line{a, b};
    EXPECT_FALSE(maker->Contains(line, Row(1)));
    // Searching the other way round reversed the caller's list, and it stays reversed.
    EXPECT_EQ(line, (WordMaker::CellList{b, a}));
    EXPECT_TRUE(maker->Contains(line, Row(0)));
    EXPECT_EQ(Cells(Row(0)), (std::vector<WordCell*>{a, b}));
}

TEST_F(AnswerList, LettersAcrossAnEmptyColumnDoNotMakeAWordPossible) {
    // x.y..    row 1 runs across the low column 1: "xy" cannot be traced there, but
    // mnoxy    stands whole in row 0
    GapRow();
    WordCell* x = Cell("x", "x2", 3, 0);
    WordCell* y = Cell("y", "y2", 4, 0);
    Targets({"xy"});
    maker->HighLightPossibleWordPacks(1);
    EXPECT_TRUE(Row(0)->canFound);
    EXPECT_EQ(Row(0)->foundPlace, "Horizontal 0");
    EXPECT_EQ(Cells(Row(0)), (std::vector<WordCell*>{x, y}));
}

TEST_F(AnswerList, ABoardWhoseOnlyWordLiesAcrossAGapIsLaidOutAgain) {
    GapRow();
    Targets({"xy"});
    maker->HighLightPossibleWordPacks(1);
    EXPECT_FALSE(Row(0)->canFound);
    // The remaining word was laid out afresh: its two cells alone.
    EXPECT_EQ(maker->currentCells.size(), 2u);
}

TEST_F(AnswerList, ABoardWithNothingToSpellIsReLaidOutSixTimesAndThenLeftUnmarked) {
    int made = 0;
    maker->sampleCell = BlankCells(made);
    Targets({"abc", "de"});
    maker->SetCells(maker->words);
    ASSERT_EQ(made, 5);
    made = 0;
    maker->HighLightPossibleWordPacks(6);
    EXPECT_EQ(made, 6 * 5);
    EXPECT_FALSE(Row(0)->canFound);
    EXPECT_FALSE(Row(1)->canFound);
    EXPECT_EQ(InvariantViolation(*maker), "");

    // Found rows are left alone, and an empty board is not laid out again.
    Row(0)->found = true;
    Row(0)->canFound = true;
    maker->foundWords = {"abc"};
    made = 0;
    maker->HighLightPossibleWordPacks(2);
    EXPECT_EQ(made, 2 * 2);
    EXPECT_TRUE(Row(0)->canFound);
    maker->foundWords = {"abc", "de"};
    made = 0;
    maker->HighLightPossibleWordPacks(6);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(maker->currentCells.empty());
    maker->HighLightPossibleWordPacks(6);
    EXPECT_EQ(made, 0);
}

TEST_F(AnswerList, FoundLettersFlyFromTheBoardIntoTheirSlotsInOneSecond) {
    Word("ab", 0, 0, true);
    Word("cd", 0, 1, true);
    Targets({"ab", "cd"});
    Drag({0, 0}, {1, 0});
    WordAnswerPack* row = Row(0);
    ASSERT_TRUE(row->found);
    harfriz::SeperateLetterUI* slot = row->letters[0];
    EXPECT_TRUE(slot->animating);
    EXPECT_TRUE(slot->textAnim->sceneObject().activeSelf());
    h.RunFor(1.05f);
    EXPECT_FALSE(slot->animating);
    EXPECT_EQ(slot->animT, 1);
    engine::Vector3 landed = slot->textAnim->transform().position(),
                    target = slot->text->transform().position();
    EXPECT_NEAR(landed.x, target.x, 1e-4);
    EXPECT_NEAR(landed.y, target.y, 1e-4);
    EXPECT_NEAR(slot->textAnim->transform().localScale().x, slot->text->transform().lossyScale().x, 1e-4);
    // The row has switched to its completed look.
    h.RunFor(0.5f);
    EXPECT_TRUE(row->completeView->activeSelf());
    EXPECT_FALSE(row->seperateView->activeSelf());
}
