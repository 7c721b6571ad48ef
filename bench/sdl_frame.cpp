// The window back end's frame on the software renderer at 1080x1920: 60 art sprites and
// 60 Persian text meshes, alone and in a level-like scene (with a full-screen backdrop and a
// nine-sliced UI bar with a label). Runs on SDL's offscreen driver unless the environment
// picks another one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A board of 60 tiles each with its letter; with `scene`, a backdrop and a top bar as well.
void BuildBoard(bool scene) {
    SceneObject* cam = CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 8.5f;

    if (scene) {
        SceneObject* bg = CreateObject("backdrop");
        auto* bs = bg->AddComponent<SpriteRenderer>("art/bg_chapter1.svg");
        bs->size = {9.6f, 17};
        bs->sortingOrder = -10;
    }

    const char* letters[] = {"\uFEB3", "\uFEE0", "\uFE8E", "\uFEE1", "\uFB58", "\uFB94", "\uFEEB", "\uFEA9"};
    for (int i = 0; i < 60; ++i) {
        float x = static_cast<float>(i % 6) * 1.4f - 3.5f, y = static_cast<float>(i / 6) * 1.4f - 6.5f;
        SceneObject* tile = CreateObject("tile");
        tile->transform().SetPosition({x, y});
        tile->AddComponent<SpriteRenderer>("art/tile.svg")->size = {1.3f, 1.3f};
        SceneObject* letter = CreateObject("letter", &tile->transform());
        auto* tm = letter->AddComponent<TextMesh>();
        tm->text = letters[i % 8];
        tm->anchor = TextAnchor::MiddleCenter;
        tm->alignment = TextAlignment::Center;
        tm->characterSize = 0.8f;
        tm->color = {0.18f, 0.29f, 0.41f, 1};
        tm->sortingOrder = 1;
    }

    if (!scene) return;
    SceneObject* canvasObj = CreateObject("Canvas");
    canvasObj->AddComponent<ui::Canvas>();
    SceneObject* bar = CreateObject("bar", &canvasObj->transform());
    auto* rt = bar->AddComponent<ui::RectTransform>();
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, 180});
    auto* img = bar->AddComponent<ui::Image>("art/panel.svg");
    img->SetType(ui::ImageType::Sliced);
    img->SetSliceBorder({64, 64, 64, 64});
    SceneObject* label = CreateObject("coins", &bar->transform());
    label->AddComponent<ui::RectTransform>()->Stretch();
    auto* txt = label->AddComponent<ui::Text>("\u06F1\u06F2\u06F5 \uFEE6\uFEFC\uFEE3");
    txt->SetFontSize(64);
    txt->SetAlignment(ui::TextAnchor::MiddleCenter);
    txt->SetColor({0.18f, 0.29f, 0.41f, 1});
}

void SoftwareFrame(benchmark::State& state, bool scene) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    Log::SetEcho(false);
    auto data = std::filesystem::temp_directory_path() / "harfriz-bench-sdl";
    Paths::SetDataFolderOverride(data);
    {
        SdlOptions o;
        o.width = 1080;
        o.height = 1920;
        o.hidden = true;
        o.software = true;
        o.vsync = false;
        Engine eng(MakeSdlBackend(o));
        BuildBoard(scene);
        eng.RunFrames(3);  // warm the art and text caches
        double drawTotal = 0;
        for (auto _ : state) {
            eng.Step(1.0f / 60);
            double d = LastDrawSeconds(eng.backend());
            drawTotal += d;
            state.SetIterationTime(d);
        }
        state.counters["draw_ms"] =
            benchmark::Counter(drawTotal * 1000 / static_cast<double>(state.iterations()));
    }
    Paths::SetDataFolderOverride({});
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
void BM_SdlSoftware60Sprites60Texts(benchmark::State& state) {
    SoftwareFrame(state, false);
}
void BM_SdlSoftwareLevelScene(benchmark::State& state) {
    SoftwareFrame(state, true);
}

// Manual time = the back end's Draw (draw lists, drawing, present); CPU = the whole frame.
BENCHMARK(BM_SdlSoftware60Sprites60Texts)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SdlSoftwareLevelScene)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
