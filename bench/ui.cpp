// Cost of the UI per frame: the layout pass and draw list, and a pointer hit test, for a
// menu-sized tree (a scrolling list of chapter rows, each with a background, two labels
// and a button, under a canvas with a few windows).
#include <benchmark/benchmark.h>

#include "engine/backend/headless/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/VerticalLayout.h"

using namespace engine;
using namespace engine::ui;

namespace {

void BuildMenu(int rows) {
    SceneObject* canvas = CreateUiObject("Canvas", nullptr);
    canvas->AddComponent<Canvas>();
    SceneObject* view = CreateUiObject("view", &canvas->transform());
    RequireRect(*view).Stretch(0, 200, 0, 200);
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    auto* scroll = view->AddComponent<ScrollRect>();
    SceneObject* content = CreateUiObject("content", &view->transform());
    RectTransform& c = RequireRect(*content);
    c.SetAnchors({0, 1}, {1, 1});
    c.SetPivot({0.5f, 1});
    content->AddComponent<VerticalLayout>()->fitHeight = true;
    scroll->content = &c;
    for (int i = 0; i < rows; ++i) {
        SceneObject* row = CreateUiObject("#", &content->transform());
        RequireRect(*row).SetSizeDelta({0, 120});
        row->AddComponent<Image>();
        row->AddComponent<Button>();
        for (int k = 0; k < 2; ++k) {
            SceneObject* label = CreateUiObject("label", &row->transform());
            RequireRect(*label).Stretch(20, 10, 20, 10);
            auto* t = label->AddComponent<Text>("CHAPTER " + std::to_string(i + 1));
            t->SetFontSize(40);
            t->SetAlignment(k ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft);
        }
    }
    for (int w = 0; w < 4; ++w) {
        SceneObject* win = CreateUiObject("window", &canvas->transform());
        RequireRect(*win).Stretch();
        win->AddComponent<Image>()->SetRaycastTarget(false);
        win->transform().SetLocalScale({0, 0, 1});  // closed
    }
}

}  // namespace

static void BM_UiDrawList(benchmark::State& state) {
    Log::SetEcho(false);
    Harness h;
    BuildMenu(static_cast<int>(state.range(0)));
    h.Step();
    UiDrawList list;
    for (auto _ : state) {
        BuildUiDrawList(h.world(), list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_UiDrawList)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

static void BM_UiRaycast(benchmark::State& state) {
    Log::SetEcho(false);
    Harness h;
    BuildMenu(static_cast<int>(state.range(0)));
    h.Step();
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::Raycast(h.world(), {540, 1000}));
}
BENCHMARK(BM_UiRaycast)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);

// A whole headless frame with the menu up (event system, canvas and scroll passes).
static void BM_UiFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Harness h;
    BuildMenu(static_cast<int>(state.range(0)));
    h.Step();
    for (auto _ : state) h.Step();
}
BENCHMARK(BM_UiFrame)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
