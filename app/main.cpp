// The game: parses the command line (in a browser, the page's address), picks the back end,
// and runs the scenes.
#include <utf8.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Options.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "presentation/Farsi.h"
#include "scenes/Scenes.h"

#if __has_include("engine/backend/sdl/SdlBackend.h") && defined(HARFRIZ_HAS_SDL)
#include "engine/backend/sdl/SdlBackend.h"
#define HARFRIZ_WINDOW 1
#endif
#ifdef __EMSCRIPTEN__
#include "engine/backend/web/WebPage.h"
#endif

using namespace harfriz;

namespace {

std::unique_ptr<engine::Backend> MakeBackend(const app::Options& o) {
    if (o.headless) return std::make_unique<engine::HeadlessBackend>();
#ifdef HARFRIZ_WINDOW
    engine::SdlOptions so;
    if (o.width > 0) {
        so.width = o.width;
        so.height = o.height;
    }
    so.fullscreen = o.fullscreen;
#ifdef __EMSCRIPTEN__
    // The canvas fills the page; the window starts at the page's size and follows it.
    const engine::web::PageSize page = engine::web::CurrentPageSize();
    so.width = page.width;
    so.height = page.height;
#endif
    // "render.renderer": auto (the accelerated renderer unless OpenGL is a software
    // rasteriser), software, or accelerated; --software forces the software renderer.
    const std::string choice = engine::Settings::GetString("render.renderer", "auto");
    if (choice != "auto" && choice != "software" && choice != "accelerated")
        throw std::runtime_error("the setting render.renderer is '" + choice +
                                 "'; it takes auto, software or accelerated");
    so.software = o.software || choice == "software";
    so.accelerated = !so.software && choice == "accelerated";
    // "render.partialRedraw" (on by default): the software renderer redraws only what changed.
    so.wholeFrames = !engine::Settings::GetBool("render.partialRedraw", true);
    so.hidden = !o.screenshot.empty() && std::getenv("HARFRIZ_SHOW_WINDOW") == nullptr;
    return engine::MakeSdlBackend(so);
#else
    throw std::runtime_error("this build has no window back end; run with --headless");
#endif
}

// Lines of a UTF-8 text file; "\n", "\r\n" and "\r" all end a line, a break at the very end
// adds no empty line.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (utf8::find_invalid(all.begin(), all.end()) != all.end())
        throw std::runtime_error(path + " is not UTF-8 text");
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < all.size(); ++i) {
        char c = all[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

int RenderLines(const app::Options& o) {
#ifdef HARFRIZ_WINDOW
    std::vector<std::string> shown;
    for (const auto& l : ReadLines(o.renderLines)) shown.push_back(Farsi::ToFarsi(l));
    std::string error;
    if (!engine::RenderTextLines(shown, o.textSize, o.renderOut, error)) throw std::runtime_error(error);
    return 0;
#else
    (void)o;
    throw std::runtime_error("this build has no window back end to draw text with");
#endif
}

void LoadSettings(const app::Options& o) {
    if (!o.settingsFile.empty()) {
        engine::Settings::LoadFile(o.settingsFile);
    } else if (auto f = engine::Paths::FindAsset("settings.json"); !f.empty()) {
        engine::Settings::LoadFile(f);
    }
    for (auto& [k, v] : o.settings) engine::Settings::Set(k, v);
}

// --press: runs `frames` frames of 1/60 s, pressing each named button in turn as soon as it
// is on screen and half a second has passed since the previous press. A name never found is
// reported at the end.
void PressInTurn(engine::Engine& eng, const std::vector<std::string>& names, int frames) {
    size_t next = 0;
    float sincePress = 0;
    for (int f = 0; f < frames; ++f) {
        eng.RunFrames(1, 1.0f / 60.0f);
        sincePress += 1.0f / 60.0f;
        if (next >= names.size() || sincePress < 0.5f) continue;
        engine::SceneObject* o = engine::FindObject(names[next]);
        auto* b = o && o->activeInHierarchy() ? o->GetComponent<engine::ui::Button>() : nullptr;
        if (!b) continue;
        engine::Log::Info("pressing " + names[next]);
        b->Click();
        ++next;
        sincePress = 0;
    }
    for (; next < names.size(); ++next)
        std::fprintf(stderr, "harfriz: --press %s: no such button was on screen\n", names[next].c_str());
}

int Run(const app::Options& o) {
    if (!o.dataDir.empty()) engine::Paths::SetDataFolderOverride(o.dataDir);
    if (!o.assetsDir.empty()) engine::Paths::SetAssetsFolderOverride(o.assetsDir);
    LoadSettings(o);
    if (!o.renderLines.empty()) return RenderLines(o);
    engine::Prefs::Load();

    engine::Engine eng(MakeBackend(o));
    if (o.today) eng.calendar().SetToday(o.today);
    if (o.seed) engine::Random::InitState(*o.seed);
    RegisterScenes();
    StartOptions start;
    if (o.chapter) {
        start.chapter = *o.chapter - 1;
        start.level = *o.level - 1;
    }
    start.autoplayLevels = o.autoplay;
    if (!StartGame(start)) return 1;

    if (o.frames >= 0 && !o.presses.empty()) {
        PressInTurn(eng, o.presses, o.frames);
    } else if (o.frames >= 0) {
        eng.RunFrames(o.frames, 1.0f / 60.0f);
    } else if (auto* headless = dynamic_cast<engine::HeadlessBackend*>(&eng.backend())) {
        // No window and no real clock: simulated frames of 1/60 s until the game quits.
        while (!eng.quitRequested()) {
            headless->AdvanceClock(1.0 / 60.0);
            eng.Step(1.0f / 60.0f);
        }
    } else {
#ifdef __EMSCRIPTEN__
        // The browser calls each frame; this does not return, and the engine lives on with the page.
        engine::web::RunFrames(eng);
#else
        eng.Run();
#endif
    }
#ifdef HARFRIZ_WINDOW
    if (!o.screenshot.empty()) {
        if (!engine::SaveScreenshot(eng.backend(), o.screenshot)) {
            std::fprintf(stderr, "harfriz: could not save the screenshot to %s\n", o.screenshot.c_str());
            return 1;
        }
    }
#endif
    return eng.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
#ifdef __EMSCRIPTEN__
    if (auto fromPage = app::ArgsFromQuery(engine::web::PageQuery(), error)) {
        args = std::move(*fromPage);
    } else {
        std::fprintf(stderr, "harfriz: %s\n", error.c_str());
        return 2;
    }
#endif
    auto opts = app::ParseOptions(args, error);
    if (!opts) {
        std::fprintf(stderr, "harfriz: %s\n%s", error.c_str(), app::UsageText());
        return 2;
    }
    if (opts->help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    try {
        return Run(*opts);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "harfriz: %s\n", e.what());
        return 1;
    }
}
