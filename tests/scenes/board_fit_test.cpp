// Every board the shipped levels lay out stands whole in the window at every window shape:
// inside the play column, on the floor the camera keeps, and under the current word. Two
// vertical words that stack in one column make the tallest boards (up to twenty rows), and
// the camera zooms out for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/CurrentWordShower.h"
#include "board/GameCamera.h"
#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/backend/headless/Harness.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "progress/BoardText.h"
#include "progress/SessionData.h"
#include "scenes/BoardAssembly.h"
#include "scenes/CameraFit.h"

using namespace harfriz;

namespace {

constexpr unsigned kSeeds = 3;

std::string Longest(const std::vector<std::string>& words) {
    return *std::max_element(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return boardtext::ToU16(a).size() < boardtext::ToU16(b).size();
    });
}

}  // namespace

TEST(BoardFit, EveryShippedStageStandsInTheFreeAreaOnEveryWindowShape) {
    const auto data = SessionData::LoadAsset();
    const std::pair<int, int> sizes[] = {{540, 960},  {1080, 1920}, {1080, 2340}, {768, 1024},
                                         {1280, 720}, {1920, 1080}, {800, 600}};
    engine::Harness harness;
    BoardParts parts = BuildBoardParts({});  // no level data: the boards below are laid out by hand
    WordMaker* maker = parts.maker;
    harness.Step();
    GameCamera* framing = GameCamera::p;
    ASSERT_TRUE(framing);
    framing->speed = 1e6f;  // each framing step goes the whole way
    engine::Camera* cam = parts.camera;
    engine::SpriteRenderer* pill = parts.currentWord->bg.get();
    auto* pin = parts.currentWord->GetComponent<ViewportAnchor>();
    ASSERT_TRUE(pill && pin);

    int tallest = 0;
    for (size_t c = 0; c < data->chapters.size(); ++c)
        for (size_t l = 0; l < data->chapters[c].levels.size(); ++l)
            for (size_t k = 0; k < data->chapters[c].levels[l].chunks.size(); ++k)
                for (unsigned seed = 1; seed <= kSeeds; ++seed) {
                    maker->words.clear();
                    for (const std::string& word : data->chapters[c].levels[l].chunks[k].words)
                        maker->words.push_back(
                            SessionData::YeSubstitute(word, SessionData::kYeFrom, SessionData::kYeTo));
                    engine::Random::InitState(static_cast<int>(seed));
                    maker->RefreshWords();
                    parts.currentWord->SetText(Longest(maker->words));
                    harness.Step();  // the old board's cells go at the end of the frame
                    ASSERT_FALSE(maker->currentCells.empty());
                    for (const WordCell* cell : maker->currentCells)
                        tallest = std::max(tallest, static_cast<int>(cell->transform().position().y) + 1);

                    for (auto [w, h] : sizes) {
                        harness.backend().SetScreenSize(w, h);
                        // Settle: the size, then the height that follows it, then the current word.
                        framing->Locate(false);
                        framing->Locate(false);
                        pin->Place();
                        const std::string where =
                            data->Where(static_cast<int>(c), static_cast<int>(l), static_cast<int>(k)) +
                            "seed " + std::to_string(seed) + ", " + std::to_string(w) + "x" +
                            std::to_string(h) + ": ";
                        // The play column: the whole window, or a centred 9:16 strip of a wider one.
                        const float columnWidth =
                            std::min(static_cast<float>(w), h * GameCamera::kPlayColumnAspect);
                        const float left = (w - columnWidth) / 2, right = left + columnWidth;

                        // The current word's backing, on screen.
                        const engine::Vector3 pc = pill->transform().position(),
                                              ps = pill->transform().lossyScale();
                        const engine::Vector3 pillLow = cam->WorldToScreenPoint(
                            {pc.x - pill->size.x * ps.x / 2, pc.y - pill->size.y * ps.y / 2, 0});
                        const engine::Vector3 pillHigh = cam->WorldToScreenPoint(
                            {pc.x + pill->size.x * ps.x / 2, pc.y + pill->size.y * ps.y / 2, 0});
                        EXPECT_TRUE(pillLow.x >= left && pillHigh.x <= right)
                            << where << "the current word leaves the play column";

                        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
                        for (const WordCell* cell : maker->currentCells) {
                            const engine::Vector3 p = cell->transform().position();
                            const engine::Vector3 a = cam->WorldToScreenPoint({p.x - 0.5f, p.y - 0.5f, 0});
                            const engine::Vector3 b = cam->WorldToScreenPoint({p.x + 0.5f, p.y + 0.5f, 0});
                            x0 = std::min(x0, a.x), y0 = std::min(y0, a.y), x1 = std::max(x1, b.x),
                            y1 = std::max(y1, b.y);
                        }
                        EXPECT_TRUE(x0 >= left && x1 <= right)
                            << where << "the board runs out of the play column";
                        EXPECT_GE(y0, 0.1f * h) << where << "the board sinks toward the buttons";
                        EXPECT_LE(y1, pillLow.y) << where << "the board reaches under the current word";
                        if (HasFailure()) return;
                    }
                }
    // The sweep met the boards the camera has to zoom out for.
    EXPECT_GT(tallest, 8);
}
