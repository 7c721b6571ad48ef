// Dragging out words on the board and judging them, played through the pointer.
#include "BoardFixture.h"
#include "board/ExtraWordsWindow.h"
#include "board/WordAnswerPack.h"
#include "board/WordCellAnimated.h"
#include "engine/anim/Animation.h"
#include "progress/GameClass.h"

using namespace boardtest;
using engine::Vector3;
using harfriz::ORVEXAPI;

namespace {

class Selection : public BoardTest {
  protected:
    void SetUp() override { Manual(); }

    // Pitches of the selection sound (volume, pitch), in order.
    std::vector<std::pair<float, float>> SelectSounds() const {
        std::vector<std::pair<float, float>> out;
        for (const auto& e : effects)
            if (e.clip == maker->selectLetterSound) out.emplace_back(e.volume, e.pitch);
        return out;
    }
    // Counts since effects was last cleared, so a test that compares several drags has to clear it
    // in between.
    int Count(const WordMaker::Clip& clip) const {
        return static_cast<int>(
            std::count_if(effects.begin(), effects.end(), [&](auto& e) { return e.clip == clip; }));
    }
};

}  // namespace

TEST_F(Selection, RunsFollowTheRowOrTheColumnFromThePressedPosition) {
    // x . y      columns of different heights: row 1 has a gap at x = 1
    // a b c
    Cell("a", "a", 0, 0);
    Cell("b", "b", 1, 0);
    Cell("c", "c", 2, 0);
    Cell("x", "x", 0, 1);
    Cell("y", "y", 2, 1);
    Targets({"ab"});  // something stays possible, so drag ends do not re-lay the board
    struct Case {
        const char* name;
        Vector3 press, finger;
        const char* selected;
    };
    // Finger positions go to the nearest cell, so (2.3, 0.4) means (2, 0). A row run needs an
    // unbroken line of cells from the pressed position: it ends at the gap and selects nothing
    // when it starts on a free spot. A column run passes over free spots, so a press at y = 4
    // still collects y and c on the way down. A drag from (0, 0) to (1, 1) stays in the pressed
    // column.
    const Case cases[] = {
        {"row run to the right", {0, 0}, {2.3f, 0.4f}, "abc"},
        {"row run to the left", {2, 0}, {0, 0}, "cba"},
        {"row run stops at a gap", {0, 1}, {2.4f, 1.2f}, "x"},
        {"row run from a free position", {1, 1}, {2, 1}, ""},
        {"column run from above the column", {2, 4}, {2, 0}, "yc"},
        {"diagonal counts as a column", {0, 0}, {1, 1}, "ax"},
        {"press without movement", {1, 0}, {1, 0}, "b"},
    };
    for (const Case& c : cases) {
        Hold(c.press, c.finger);
        EXPECT_EQ(Selected(), c.selected) << c.name;
        // The flag on each cell and the list on the board say the same thing twice, and both must
        // agree for cells outside the run as well.
        for (WordCell* cell : maker->currentCells)
            EXPECT_EQ(cell->selected, std::find(maker->selectedWords.begin(), maker->selectedWords.end(),
                                                cell) != maker->selectedWords.end())
                << c.name;
        Release();
        EXPECT_TRUE(maker->selectedWords.empty());
    }
    for (WordCell* cell : maker->currentCells) EXPECT_FALSE(cell->selected);
}

TEST_F(Selection, TheSelectionSoundRisesAndFalls) {
    Word("abc", 0, 0, false);
    Word("de", 1, 0, false);
    Targets({"de"});
    // The run grows to three letters and then goes back to two. Each added letter raises the pitch
    // by 0.1 from 0.5 at volume 0.2; taking one back sounds at volume 0.7 with the pitch of the
    // third letter. The pairs are compared exactly, so even a rounding change in the pitch shows
    // up here.
    DragPath({{0, 0}, {0, 1}, {0, 2}, {0, 1}});
    EXPECT_EQ(SelectSounds(),
              (std::vector<std::pair<float, float>>{{0.2f, 0.5f}, {0.2f, 0.6f}, {0.2f, 0.7f}, {0.7f, 0.7f}}));
    EXPECT_EQ(maker->currentWordLetterCount, 0);

    // A single letter is never judged: no word sound at all.
    effects.clear();
    // One selection sound and one sound in total together prove that neither the right nor the
    // wrong sound was played.
    Drag({1, 1}, {1, 1});
    EXPECT_EQ(SelectSounds().size(), 1u);
    EXPECT_EQ(effects.size(), 1u);
}

TEST_F(Selection, AnAcceptedWordLeavesTheBoardAndGravityClosesTheGap) {
    struct Case {
        std::vector<std::string> targets;
        Vector3 from, to;
        // Null for a drag that must be rejected; otherwise the word as the data spells it, with
        // its space.
        const char* found;
        const char* after;
    };
    // d .
    // c .
    // b .
    // a e
    const Case cases[] = {
        {{"bc", "ad"}, {0, 1}, {0, 2}, "bc", "d.\nae\n"},
        {{"b c", "ad"}, {0, 1}, {0, 2}, "b c", "d.\nae\n"},           // a space in the data is not spelled
        {{"bc", "ad"}, {0, 2}, {0, 1}, nullptr, "d.\nc.\nb.\nae\n"},  // read backwards: "cb"
        {{"ae", "cd"}, {0, 0}, {1, 0}, "ae", "d\nc\nb\n"},            // the emptied column closes
    };
    for (const Case& c : cases) {
        // All cases share one board, so the cells, the list that points to them and the found
        // words are reset by hand before the column is built again.
        for (WordCell* cell : maker->currentCells) engine::Destroy(&cell->sceneObject());
        maker->currentCells.clear();
        maker->foundWords.clear();
        Word("abcd", 0, 0, false);
        Cell("e", "e", 1, 0);
        Targets(c.targets);
        effects.clear();
        // In the first case b and c leave column 0 and d falls from y = 3 to y = 1, while a and e
        // stay where they are.
        Drag(c.from, c.to);
        EXPECT_EQ(Picture(*maker), c.after) << c.targets[0];
        if (c.found) {
            EXPECT_EQ(maker->foundWords, std::vector<std::string>{c.found});
            // Pack 0 belongs to the first target, so an accepted case must list the word it spells
            // first.
            EXPECT_TRUE(maker->listAnswerPack[0]->found);
            EXPECT_EQ(Count(maker->currectSound), 1);
            auto* anim = maker->listAnswerPack[0]->GetComponent<engine::Animation>();
            EXPECT_EQ(anim->currentClip(), "WordAnswerTrue");
        } else {
            EXPECT_TRUE(maker->foundWords.empty());
            EXPECT_EQ(Count(maker->wrongSound), 1);
        }
    }
}

TEST_F(Selection, ADictionaryWordIsCollectedOnceAsAnExtraWord) {
    Word("\u0622\u0628\u06CC", 0, 0, false);  // "آبی", blue: in the dictionary, not a target
    Word("qz", 1, 0, false);
    Targets({"qz"});
    h.Step();  // the window reads the stored inventory when it starts
    harfriz::ExtraWordsWindow* window = maker->extraWordWindow.get();
    ASSERT_TRUE(window);
    const std::string before = Picture(*maker);

    Drag({0, 0}, {0, 2});
    EXPECT_EQ(window->inventory, std::vector<std::string>{"\u0622\u0628\u06CC"});
    // The window's list and the stored flag are separate records of the same find, so both are
    // checked.
    EXPECT_TRUE(ORVEXAPI::GetBool("FoundExtra.\u0622\u0628\u06CC", false));
    EXPECT_EQ(Picture(*maker), before) << "an extra word stays on the board";
    EXPECT_EQ(Count(maker->wrongSound), 0);

    Drag({0, 0}, {0, 2});
    // Effects are not cleared between the two drags, so a count of one wrong sound means the first
    // drag made none and the repeat made it.
    EXPECT_EQ(window->inventory.size(), 1u);
    EXPECT_EQ(Count(maker->wrongSound), 1) << "the second time it is wrong";
    EXPECT_TRUE(maker->foundWords.empty());
}

TEST_F(Selection, AWrongWordShakesItsTilesWithoutTheUnselectClip) {
    Word("xyz", 0, 0, true);
    Word("pq", 0, 1, true);
    Targets({"xyz", "pq"});
    maker->MakeAnimatedCells();
    // The clips each tile plays, in order.
    std::map<harfriz::WordCellAnimated*, std::vector<std::string>> played;
    // Notes a clip only when it differs from the last one noted for that tile, so a clip seen over
    // many frames counts once. It has to run after every input and step, as a clip that starts and
    // is replaced between two calls would be missed.
    auto record = [&] {
        for (auto* t : maker->wordcellAnimatedList) {
            const std::string& clip = t->anim->currentClip();
            auto& seq = played[t];
            if (!clip.empty() && (seq.empty() || seq.back() != clip || !t->anim->IsPlaying())) {
                if (seq.empty() || seq.back() != clip) seq.push_back(clip);
            }
        }
    };
    h.PointerDown(h.WorldToScreen({0, 1}));
    record();
    h.PointerMove(h.WorldToScreen({0, 0}));  // "px": a column run, not a word
    record();
    Release();
    for (int i = 0; i < 30; ++i) {
        h.Step();
        record();
    }
    // Only p and x were in the run. Their lists must hold exactly these two clips, so an unselect
    // clip before or after the wrong one would fail; all other tiles must have played nothing.
    for (auto* t : maker->wordcellAnimatedList) {
        bool selected = t->targetCode == "pq0" || t->targetCode == "xyz0";
        const std::vector<std::string> expected =
            selected ? std::vector<std::string>{"WordCellSeleced", "WordCellWrong"}
                     : std::vector<std::string>{};
        EXPECT_EQ(played[t], expected) << t->targetCode;
    }
}

TEST_F(Selection, TheChunkEndsOnceAndOnlyForALoadedLevel) {
    // The scene's first frame ended an empty drag with an empty board: no level, no end.
    EXPECT_FALSE(maker->end);
    EXPECT_EQ(maker->CurrentChunkIndex, 0);
}

TEST(SelectionLevel, FinishingAChunkLoadsTheNextOnceAndTheLastEndsTheLevel) {
    // A plain object made inside a TEST: the framework does not call its SetUp, so the board is
    // built and started by hand below. TestBody is pure virtual in the base and needs a body for
    // the object to exist.
    struct Fixture : BoardTest {
        void TestBody() override {}
    } f;
    harfriz::GameClass::currentChapter = 0;
    harfriz::GameClass::currentLevel = 0;
    f.Build(MakeData({{{"ab"}, {"cd"}}}));
    f.Start();
    WordMaker* m = f.maker;
    ASSERT_TRUE(m->isStart);
    // Finds the ends by code, not by place, since the layout is random and may be reversed. It
    // looks for indices 0 and 1 only, so it works for two-letter words.
    auto spell = [&](const std::string& word) {
        WordCell* first = nullptr;
        WordCell* last = nullptr;
        for (WordCell* c : m->currentCells) {
            if (c->code == word + "0") first = c;
            if (c->code == word + "1") last = c;
        }
        ASSERT_TRUE(first && last);
        f.Drag(first->transform().position(), last->transform().position());
    };
    // A copy, because the board's word list is replaced when the next chunk loads.
    const std::string firstWords = m->words[0];
    spell(firstWords);
    EXPECT_EQ(m->foundWords.size(), 1u);
    EXPECT_TRUE(m->chunkCompleted());
    // More drag ends while the next chunk is on its way change nothing.
    f.h.Click(f.h.WorldToScreen({0, 0}));
    f.h.Click(f.h.WorldToScreen({0, 0}));
    // The next chunk comes after a wait: still absent after 1.0 s, there after 0.3 s more. The 3 s
    // run further down gives a second load, had the extra clicks asked for one, time to show
    // itself.
    f.h.RunFor(1.0f);
    EXPECT_EQ(m->CurrentChunkIndex, 0);
    f.h.RunFor(0.3f);
    ASSERT_EQ(m->CurrentChunkIndex, 1);
    EXPECT_NE(m->words[0], firstWords);
    EXPECT_FALSE(m->end);
    f.h.RunFor(3);
    EXPECT_EQ(m->CurrentChunkIndex, 1);

    spell(m->words[0]);
    // The last chunk ends the level at once, without the wait seen between chunks.
    EXPECT_TRUE(m->end);
    EXPECT_TRUE(ORVEXAPI::GetBool("TutorialEnded", false));
    f.h.RunFor(2);
    EXPECT_EQ(m->CurrentChunkIndex, 1);
}
