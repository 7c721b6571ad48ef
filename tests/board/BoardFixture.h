// A headless game board for tests: the board assembly of the game (BuildBoard) on a 9:16
// screen, helpers to lay cells out by hand, to drag in board coordinates and to read the
// board back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "presentation/AudioManager.h"
#include "progress/BoardText.h"
#include "progress/SessionData.h"
#include "scenes/BoardAssembly.h"
#include "store/ORVEXAPI.h"

namespace boardtest {

using harfriz::SessionData;
using harfriz::WordCell;
using harfriz::WordMaker;

// Level data with one chapter of one level per entry of `levels`, each level a list of
// chunks of words.
inline std::shared_ptr<SessionData> MakeData(
    const std::vector<std::vector<std::vector<std::string>>>& levels) {
    auto d = std::make_shared<SessionData>();
    d->source = "test";
    d->title = "test";
    SessionData::ChapterData ch;
    ch.title = "c";
    for (size_t l = 0; l < levels.size(); ++l) {
        SessionData::LevelData lv;
        lv.title = "l" + std::to_string(l + 1);
        lv.time = 300;
        for (size_t k = 0; k < levels[l].size(); ++k)
            lv.chunks.push_back({"k" + std::to_string(k + 1), levels[l][k]});
        ch.levels.push_back(lv);
    }
    d->chapters.push_back(ch);
    return d;
}

// One cell as (x, y, letter, code), the form boards are compared in.
struct CellView {
    float x, y;
    std::string letter, code;
    bool operator==(const CellView&) const = default;
};

inline std::vector<CellView> Snapshot(const WordMaker& m) {
    std::vector<CellView> out;
    for (const WordCell* c : m.currentCells) {
        auto p = c->transform().position();
        out.push_back({p.x, p.y, c->text(), c->code});
    }
    return out;
}

// The board invariant: consecutive columns, each filling y = 0, 1, ... without holes, at
// most one cell per position, z = 0. Returns "" when it holds.
inline std::string InvariantViolation(const WordMaker& m) {
    std::map<float, std::vector<float>> cols;
    for (const WordCell* c : m.currentCells) {
        auto p = c->transform().position();
        if (p.z != 0) return "a cell off z = 0";
        if (p.x != std::floor(p.x) || p.y != std::floor(p.y)) return "a cell off the grid";
        cols[p.x].push_back(p.y);
    }
    float expectX = cols.empty() ? 0 : cols.begin()->first;
    for (auto& [x, ys] : cols) {
        if (x != expectX) return "a gap before column " + std::to_string(x);
        expectX = x + 1;
        std::sort(ys.begin(), ys.end());
        for (size_t i = 0; i < ys.size(); ++i)
            if (ys[i] != static_cast<float>(i))
                return "column " + std::to_string(x) + " is not filled from row 0";
    }
    return "";
}

// The first answer row a player can spell now (open, not found yet, its first and last tiles
// on the board), or null.
inline harfriz::WordAnswerPack* NextRowToSpell(const WordMaker& m) {
    for (harfriz::WordAnswerPack* row : m.listAnswerPack)
        if (row->canFound && !row->found && !row->currectWords.empty() && row->currectWords.front() &&
            row->currectWords.back())
            return row;
    return nullptr;
}

// The board drawn as text, top row first, "." for a free position.
inline std::string Picture(const WordMaker& m) {
    std::map<std::pair<int, int>, std::string> at;
    int minX = 1 << 20, maxX = -(1 << 20), maxY = -1;
    for (const WordCell* c : m.currentCells) {
        auto p = c->transform().position();
        int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        at[{x, y}] = c->text();
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    std::string s;
    for (int y = maxY; y >= 0; --y) {
        for (int x = minX; x <= maxX; ++x) {
            auto it = at.find({x, y});
            s += it == at.end() ? "." : it->second;
        }
        s += "\n";
    }
    return s;
}

class BoardTest : public ::testing::Test {
  public:
    engine::Harness h;
    WordMaker* maker = nullptr;
    std::vector<harfriz::AudioManager::Effect> effects;

    // A board over `data`, with a fixed camera (no GameCamera) so that board coordinates map
    // to the same pixels in every frame. Nothing is started: Start() runs the scene's start
    // hook, which loads the level GameClass names.
    void Build(std::shared_ptr<SessionData> data, bool gameCamera = false) {
        harfriz::ORVEXAPI::SetBool("TutorialEnded", true);
        harfriz::BoardOptions o;
        o.datas = std::move(data);
        o.camera = gameCamera;
        if (!gameCamera) {
            engine::SceneObject* cam = h.world().Create("Main Camera");
            cam->SetTag("MainCamera");
            cam->transform().SetPosition({0, 0, -10});
            // 120 pixels per unit on the 1080 x 1920 screen: whole board positions fall on whole pixels.
            cam->AddComponent<engine::Camera>()->orthographicSize = 8;
        }
        maker = harfriz::BuildBoard(o);
        harfriz::AudioManager::effectSink = [this](const harfriz::AudioManager::Effect& e) {
            effects.push_back(e);
        };
    }
    void TearDown() override { harfriz::AudioManager::effectSink = nullptr; }

    // Runs the first frame: the start hook loads the level GameClass names.
    void Start() { h.Step(); }

    // A controller without level data (its start refuses to load a level), started, for
    // boards laid out by hand.
    void Manual() {
        Build(nullptr);
        h.Step();
        h.log().Clear();
    }

    WordCell* Cell(const std::string& letter, const std::string& code, float x, float y) {
        engine::SceneObject* o = maker->sampleCell->Instantiate(nullptr);
        auto* c = o->GetComponent<WordCell>();
        c->SetText(letter);
        c->code = code;
        o->transform().SetPosition({x, y, 0});
        maker->currentCells.push_back(c);
        return c;
    }
    // The word's letters from (x, y) rightwards or upwards, with the word's codes.
    void Word(const std::string& word, float x, float y, bool horizontal) {
        std::u16string u = harfriz::boardtext::ToU16(word);
        for (size_t i = 0; i < u.size(); ++i) {
            float fi = static_cast<float>(i);
            Cell(harfriz::boardtext::UnitToU8(u[i]), word + std::to_string(i), horizontal ? x + fi : x,
                 horizontal ? y : y + fi);
        }
    }
    WordCell* At(float x, float y) const {
        for (WordCell* c : maker->currentCells)
            if (c->transform().position() == engine::Vector3{x, y, 0}) return c;
        return nullptr;
    }
    // Target words of a hand-made board, with their answer rows.
    void Targets(std::vector<std::string> words) {
        maker->words = std::move(words);
        maker->MakeAnswersPack();
    }

    void Drag(engine::Vector3 from, engine::Vector3 to, int steps = 4) { h.DragWorld(from, to, steps); }
    // Press at `from` and hold the finger at `to` (one frame each), without releasing.
    void Hold(engine::Vector3 from, engine::Vector3 to) {
        h.PointerDown(h.WorldToScreen(from));
        h.PointerMove(h.WorldToScreen(to));
    }
    void Release() { h.PointerUp(); }
    void DragPath(const std::vector<engine::Vector3>& points) { h.DragWorldPath(points, 2); }

    std::string Selected() const {
        std::string s;
        for (const WordCell* c : maker->selectedWords) s += c->text();
        return s;
    }
};

}  // namespace boardtest
