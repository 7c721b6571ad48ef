// The board played from the keys: the cursor, the runs it grows (which must be what a drag
// over the same cells selects), trying and dropping a run.
#include "BoardFixture.h"
#include "board/BoardKeys.h"
#include "board/CurrentWordShower.h"
#include "engine/render/TextMesh.h"
#include "presentation/Farsi.h"

using namespace boardtest;
using engine::Key;
using engine::Vector3;
using harfriz::BoardKeys;

namespace {

class Keys : public BoardTest {
  protected:
    BoardKeys* keys = nullptr;
    void SetUp() override {
        Manual();
        keys = maker->boardKeys.get();
        ASSERT_NE(keys, nullptr);
        // x . y      columns of different heights: row 1 has a gap at x = 1
        // a b c
        Cell("a", "a", 0, 0);
        Cell("b", "b", 1, 0);
        Cell("c", "c", 2, 0);
        Cell("x", "x", 0, 1);
        Cell("y", "y", 2, 1);
        Targets({"ab", "cy", "zz"});  // "zz" is never readable: the chunk never ends
        maker->HighLightPossibleWordPacks(6);
        maker->isStart = true;  // a hand-made board plays like a loaded one
        maker->LevelTime = 1000;
    }
    void Shifted(Key k) {
        h.HoldKey(Key::Shift);
        h.PressKey(k);
        h.ReleaseKey(Key::Shift);
    }
    Vector3 CursorAt() const { return keys->cursor()->transform().position(); }
};

}  // namespace

TEST_F(Keys, TheCursorStartsOnAReadableWordAndTheArrowsMoveIt) {
    h.Step();
    ASSERT_NE(keys->cursor(), nullptr);
    EXPECT_EQ(keys->cursor()->text(), "a") << "the first letter of the first readable word";
    struct Case {
        Key key;
        Vector3 to;
    } moves[] = {
        {Key::Up, {0, 1, 0}},     // onto x
        {Key::Up, {0, 1, 0}},     // nothing above: stays
        {Key::Right, {1, 0, 0}},  // onto the lower column's top letter, b
        {Key::Right, {2, 0, 0}}, {Key::Up, {2, 1, 0}}, {Key::Right, {2, 1, 0}},  // the board's edge
    };
    for (const Case& m : moves) {
        h.PressKey(m.key);
        EXPECT_EQ(CursorAt(), m.to);
    }
    EXPECT_TRUE(maker->selectedWords.empty()) << "moving the cursor selects nothing";
}

TEST_F(Keys, ARunFromTheKeysSelectsWhatADragOverTheSameCellsSelects) {
    struct Case {
        const char* name;
        Vector3 start;
        std::vector<Key> keys;  // with Shift held
        const char* selected;
    };
    const Case cases[] = {
        {"leftwards along the row", {2, 0}, {Key::Left, Key::Left}, "cba"},
        {"the row stops at a gap", {0, 1}, {Key::Right, Key::Right}, "x"},
        {"up the column", {0, 0}, {Key::Up}, "ax"},
        {"swinging over to the column", {0, 0}, {Key::Right, Key::Up}, "ax"},
        {"back shortens the run", {2, 0}, {Key::Left, Key::Left, Key::Right}, "cb"},
        {"down to the bottom only", {2, 1}, {Key::Down, Key::Down}, "yc"},
    };
    for (const Case& c : cases) {
        keys->Place(At(c.start.x, c.start.y));
        for (Key k : c.keys) Shifted(k);
        EXPECT_EQ(Selected(), c.selected) << c.name;
        EXPECT_EQ(maker->currentWordShower->text->text, harfriz::Farsi::ToFarsi(c.selected)) << c.name;
        const Vector3 end = keys->runEnd();
        h.PressKey(Key::Escape);
        EXPECT_EQ(Selected(), "") << c.name << ": Escape drops the run";
        EXPECT_FALSE(keys->running());

        // The drag pressed on the cursor's letter and held over the run's end.
        Hold(c.start, end);
        EXPECT_EQ(Selected(), c.selected) << c.name << ": the drag";
        Release();
        h.Step();
    }
    EXPECT_TRUE(maker->foundWords.empty()) << "Escape judged nothing";
}

TEST_F(Keys, SpaceStartsARunThatEnterOrSpaceTries) {
    h.Step();
    ASSERT_EQ(keys->cursor()->text(), "a");
    h.PressKey(Key::Space);
    EXPECT_EQ(Selected(), "a") << "Space selects the cursor's letter, as a press does";
    h.PressKey(Key::Right);
    EXPECT_EQ(Selected(), "ab") << "then the plain arrows grow the run";
    h.PressKey(Key::Return);
    EXPECT_EQ(maker->foundWords, std::vector<std::string>{"ab"});
    EXPECT_EQ(Selected(), "");
    h.Steps(2);

    // The cursor's letter left the board: it moves on to the next readable word.
    ASSERT_NE(keys->cursor(), nullptr);
    EXPECT_EQ(keys->cursor()->text(), "c");
    h.PressKey(Key::Space);
    h.PressKey(Key::Up);
    h.PressKey(Key::Space);
    EXPECT_EQ(maker->foundWords, (std::vector<std::string>{"ab", "cy"}));

    // Space on a lone letter drops it unjudged.
    h.Steps(2);
    keys->Place(maker->currentCells.front());
    h.PressKey(Key::Space);
    h.PressKey(Key::Space);
    EXPECT_FALSE(keys->running());
    EXPECT_EQ(Selected(), "");
}
