// Placing words on the board and compacting it.
#include <map>
#include <set>

#include "BoardFixture.h"
#include "engine/core/Random.h"
#include "presentation/Util.h"

using namespace boardtest;
using engine::Random;
using harfriz::boardtext::ToU16;
using harfriz::boardtext::UnitToU8;

namespace {

// The placement written out on a plain grid, draw by draw: the same steps and the same
// random draws as the game, then both gravities. Cells in placement order.
std::vector<CellView> ReferenceLayout(const std::vector<std::string>& words) {
    // code is the word followed by the letter's index in the word as stored, so a cell can be
    // named whichever way the word was laid. x and y keep changing while later words push cells
    // about.
    struct C {
        int x, y;
        std::string letter, code;
    };
    std::vector<C> cells;
    // Highest cell of a column, or null when the column is empty. The pointer goes into cells, so
    // it may be used only until the next push_back.
    auto topOf = [&](int x) -> C* {
        C* best = nullptr;
        for (C& c : cells)
            if (c.x == x && (!best || c.y > best->y)) best = &c;
        return best;
    };
    for (const std::string& word : words) {
        std::u16string w = ToU16(word);
        int L = static_cast<int>(w.size());
        // The draws must stay in this order and number: direction, reversal, column, then one more
        // only if the start column is occupied. One draw too many or too few puts every later word
        // of the seed out of step with the game.
        bool horizontal = Random::Value() < 0.6f;
        bool reversed = Random::Value() > 0.5f;
        std::u16string s = reversed ? harfriz::Util::Reverse(w) : w;
        // Range leaves out its upper end and the division drops the fraction towards zero. Four
        // letters draw -4 to 3, which all give column 0; five letters draw -5 to 4, and only -5
        // gives -1. Vertical words start anywhere from -8 to 7.
        int x0 = horizontal ? Random::Range(-L, L) / 5 : Random::Range(-8, 8);
        int y0 = 0;
        // An empty start column leaves y0 at 0 without a draw. Otherwise the word starts on top of
        // the column or at the height of its top cell, which then gets pushed. Only the first
        // letter's column is looked at, even for a horizontal word.
        if (C* t = topOf(x0)) y0 = Random::Value() > 0.5f ? t->y + 1 : t->y;
        for (int i = 0; i < L; ++i) {
            // A space makes no cell but still uses up its step, so "mn o" laid forwards in a row
            // from x0 fills x0, x0 + 1 and x0 + 3 until the columns are closed.
            if (s[static_cast<size_t>(i)] == u' ') continue;
            C n{horizontal ? x0 + i : x0, horizontal ? y0 : y0 + i, UnitToU8(s[static_cast<size_t>(i)]),
                word + std::to_string(reversed ? L - 1 - i : i)};
            for (C& k : cells) {
                if (k.x != n.x || k.y != n.y) continue;
                // The spot is copied because k is itself among the cells moved below; reading k.x
                // and k.y after its own move would shift the wrong cells. Everything from the spot
                // onwards moves by one, so no two cells meet and the spot is free when the loop
                // breaks.
                int kx = k.x, ky = k.y;
                for (C& o : cells) {
                    if (horizontal && o.x == kx && o.y >= ky) ++o.y;   // lift the column
                    if (!horizontal && o.y == ky && o.x >= kx) ++o.x;  // push the row right
                }
                break;
            }
            cells.push_back(n);
        }
    }
    // Close inner empty columns, then let every column fall, keeping its order.
    std::set<int> xs;
    for (C& c : cells) xs.insert(c.x);
    std::map<int, int> newX;
    int next = xs.empty() ? 0 : *xs.begin();
    // The set is sorted, so the leftmost column keeps its x and the others follow without gaps:
    // columns -3, 0 and 4 become -3, -2 and -1.
    for (int x : xs) newX[x] = next++;
    std::map<int, std::vector<C*>> cols;
    // These pointers hold because cells no longer grows from here on. The columns are still keyed
    // by the old x; newX is applied only when the result is written out.
    for (C& c : cells) cols[c.x].push_back(&c);
    for (auto& [x, list] : cols) {
        std::sort(list.begin(), list.end(), [](C* a, C* b) { return a->y < b->y; });
        for (size_t i = 0; i < list.size(); ++i) list[i]->y = static_cast<int>(i);
    }
    std::vector<CellView> out;
    for (C& c : cells)
        out.push_back({static_cast<float>(newX[c.x]), static_cast<float>(c.y), c.letter, c.code});
    return out;
}

class Placement : public BoardTest {
  protected:
    void SetUp() override { Manual(); }
    // Both lists are emptied before the re-layout, which places the words not yet found and so has
    // nothing to place.
    void Clear() {
        maker->words.clear();
        maker->foundWords.clear();
        maker->ReArangeRemainWordsFree();
        h.Step();
    }
    // The seed is set after Clear, so no draw made while clearing or stepping can shift the
    // sequence that SetCells reads.
    std::vector<CellView> Layout(const std::vector<std::string>& words, int seed) {
        Clear();
        Random::InitState(seed);
        maker->SetCells(words);
        return Snapshot(*maker);
    }
};

}  // namespace

TEST_F(Placement, FollowsTheDrawsPushesAndGravityOfTheGame) {
    const std::vector<std::string> chunk = {"abcd", "efg", "hijkl", "mn o", "pqrstu", "vw"};
    for (int seed = 1; seed <= 150; ++seed) {
        auto got = Layout(chunk, seed);
        // The game has used up draws by now, so the generator is set back for the reference to see
        // the same sequence. The vectors are compared in placement order, not just as sets of
        // cells.
        Random::InitState(seed);
        ASSERT_EQ(got, ReferenceLayout(chunk)) << "seed " << seed << "\n" << Picture(*maker);
    }
}

TEST_F(Placement, ShortHorizontalWordsStartInColumnZero) {
    std::set<float> starts4, starts5, vertical;
    for (int seed = 1; seed <= 400; ++seed) {
        for (const char* w : {"abcd", "abcde"}) {
            auto cells = Layout({w}, seed);
            // On an empty board a word starts at y = 0, so a vertical one has cells above row 0
            // and only a horizontal one lies wholly in it.
            bool horizontal =
                std::all_of(cells.begin(), cells.end(), [](const CellView& c) { return c.y == 0; });
            float minX =
                std::min_element(cells.begin(), cells.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
            if (!horizontal)
                vertical.insert(minX);
            else
                (std::string(w).size() == 4 ? starts4 : starts5).insert(minX);
        }
    }
    EXPECT_EQ(starts4, (std::set<float>{0}));
    EXPECT_EQ(starts5, (std::set<float>{-1, 0}));  // -1 only for r = -5
    // Seeing both end columns needs many layouts: 800 are made, about 320 of them vertical, or
    // some 20 for each of the 16 columns.
    EXPECT_EQ(*vertical.begin(), -8);
    EXPECT_EQ(*vertical.rbegin(), 7);
}

TEST_F(Placement, CodesNameTheStoredIndexThroughSpacesAndReversal) {
    // Guards against an empty test: the order check below runs only for a reversed horizontal
    // word, and some seed has to produce one.
    bool sawReversedHorizontal = false;
    for (int seed = 1; seed <= 100; ++seed) {
        auto cells = Layout({"ab c"}, seed);
        ASSERT_EQ(cells.size(), 3u);  // the space makes no cell
        std::map<std::string, std::string> letterOf;
        for (auto& c : cells) letterOf[c.code] = c.letter;
        EXPECT_EQ(letterOf,
                  (std::map<std::string, std::string>{{"ab c0", "a"}, {"ab c1", "b"}, {"ab c3", "c"}}));

        auto horizontalLeft = Layout({"abcde"}, seed);
        if (std::all_of(horizontalLeft.begin(), horizontalLeft.end(), [](auto& c) { return c.y == 0; }) &&
            horizontalLeft[0].code == "abcde4") {
            sawReversedHorizontal = true;
            // The first cell placed is the leftmost and carries the last index.
            for (auto& c : horizontalLeft) EXPECT_EQ(c.x, horizontalLeft[0].x + (4 - (c.code.back() - '0')));
        }
    }
    EXPECT_TRUE(sawReversedHorizontal);
}

TEST_F(Placement, PushesLiftTheColumnOrShiftTheRow) {
    // A . .      (column 0: A B C, with D beside B)
    Cell("A", "A0", 0, 0);
    WordCell* b = Cell("B", "B0", 0, 1);
    Cell("C", "C0", 0, 2);
    Cell("D", "D0", 1, 1);
    // Opening a spot applies no gravity: B and C go up one, while A and D stay, so row 1 of column
    // 0 is left free in the picture.
    maker->VerticalOpen(b);
    EXPECT_EQ(Picture(*maker), "C.\nB.\n.D\nA.\n");

    Clear();
    Cell("A", "A0", 0, 0);
    WordCell* e = Cell("E", "E0", 1, 0);
    Cell("F", "F0", 2, 0);
    Cell("D", "D0", 1, 1);
    // E and F move right by one and leave x = 1 free; D is above the row and stays.
    maker->HorizontalOpen(e);
    EXPECT_EQ(Picture(*maker), ".D..\nA.EF\n");
}

TEST_F(Placement, GravityClosesColumnsAndDropsCells) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;  // top row first, '.' free
        std::set<std::string> remove;   // letters taken off
        const char* after;
    };
    const Case cases[] = {
        {"vertical word from the middle of a column", {"e.", "d.", "c.", "ba"}, {"b", "c"}, "e.\nda\n"},
        {"word across the column tops", {"cd.", "abe"}, {"c", "d"}, "abe\n"},
        {"emptied middle column", {"a.c", "bxd"}, {"x"}, "ac\nbd\n"},
        {"two neighbouring emptied columns", {"axyb"}, {"x", "y"}, "ab\n"},
        {"emptied leftmost column", {"x.", "yb"}, {"x", "y"}, "b\n"},
    };
    for (const Case& c : cases) {
        Clear();
        std::vector<WordCell*> gone;
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (size_t x = 0; x < c.rows[r].size(); ++x) {
                std::string letter(1, c.rows[r][x]);
                if (letter == ".") continue;
                // Rows are written top first, so r is turned over to get y. Letters double as
                // codes and must be unique within a case for remove to pick the right cells.
                WordCell* cell =
                    Cell(letter, letter, static_cast<float>(x), static_cast<float>(c.rows.size() - 1 - r));
                if (c.remove.count(letter)) gone.push_back(cell);
            }
        maker->RemoveWordCells(gone);
        EXPECT_EQ(Picture(*maker), c.after) << c.name;
        EXPECT_EQ(InvariantViolation(*maker), "") << c.name;
    }
    // The leftmost column never moves: the board now starts one column further right.
    EXPECT_EQ(maker->currentCells[0]->transform().position().x, 1);
}

TEST_F(Placement, TheBoardInvariantHoldsAfterPlacementRemovalAndRelayout) {
    const std::vector<std::string> pool = {"abcd", "efgh", "ijk",   "lmnop", "qrst",
                                           "uv",   "wxyz", "abc d", "efghij"};
    for (int seed = 1; seed <= 200; ++seed) {
        Clear();
        Random::InitState(seed);
        std::vector<std::string> chunk;
        // The number added to each word keeps two draws of the same pool entry apart. As the only
        // digit, standing last, it also keeps one word from being the beginning of another, which
        // the code search below relies on.
        for (int i = 0; i < 6; ++i)
            chunk.push_back(pool[static_cast<size_t>(Random::Range(0, 9))] + std::to_string(i));
        maker->words = chunk;
        maker->RefreshWords();
        ASSERT_EQ(InvariantViolation(*maker), "") << "placement, seed " << seed << "\n" << Picture(*maker);

        // Take one word's cells off, wherever they ended up.
        const std::string& found = chunk[static_cast<size_t>(Random::Range(0, 6))];
        WordMaker::CellList cells;
        for (WordCell* c : maker->currentCells)
            if (c->code.rfind(found, 0) == 0 && c->code.size() <= found.size() + 2) cells.push_back(c);
        maker->RemoveWordCells(cells);
        ASSERT_EQ(InvariantViolation(*maker), "") << "removal, seed " << seed << "\n" << Picture(*maker);

        // The removal took off only the cells; the word must also be listed as found, or the
        // re-layout would bring it back.
        maker->foundWords = {found};
        maker->ReArangeRemainWordsFree();
        ASSERT_EQ(InvariantViolation(*maker), "") << "re-layout, seed " << seed << "\n" << Picture(*maker);
        // The added digits are letters on the board too, so only spaces are subtracted: "abc d2"
        // counts five.
        size_t letters = 0;
        for (const std::string& w : chunk)
            if (w != found) letters += w.size() - std::count(w.begin(), w.end(), ' ');
        EXPECT_EQ(maker->currentCells.size(), letters);
    }
}

TEST_F(Placement, LinesStandInTheOrderTheirFirstCellsAreMet) {
    // . c
    // b a d      placed in the order a, b, c, d
    WordCell* a = Cell("a", "a", 1, 0);
    WordCell* b = Cell("b", "b", 0, 0);
    WordCell* c = Cell("c", "c", 1, 1);
    WordCell* d = Cell("d", "d", 2, 0);
    maker->MakeVerticalAndHorizontalList();
    // Columns by their lowest cell's place on the board, not by x; rows by their leftmost.
    EXPECT_EQ(maker->verticalColums, (std::vector<WordMaker::CellList>{{a, c}, {b}, {d}}));
    EXPECT_EQ(maker->horizontralColums, (std::vector<WordMaker::CellList>{{b, a, d}, {c}}));
}

TEST_F(Placement, GetBoundTakesEachExtremeOnItsOwn) {
    Clear();
    h.Step();  // the destroyed cells leave the registry
    EXPECT_EQ(WordCell::GetBound(), (engine::Vector2{engine::kFloatMax, -engine::kFloatMax}));
    // The cells come in falling x on purpose: each one is a new minimum, and only the first is
    // also the maximum. A search that tests for the maximum only when the minimum did not change
    // would never set it.
    Cell("c", "c", 3, 0);
    Cell("b", "b", 2, 0);
    Cell("a", "a", -1, 0);
    EXPECT_EQ(WordCell::GetBound(), (engine::Vector2{-1, 3}));
}
