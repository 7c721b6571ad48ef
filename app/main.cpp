// The game: parses the command line (in a browser, the page's address), picks the back end,
// and runs the scenes.
#include <utf8.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Options.h"
#include "Presses.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/InputFile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/runtime/Engine.h"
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

// A command-line option or setting that cannot work: refused before any window opens, with
// the exit code of a bad command line.
class BadStart : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "render.renderer": auto (the accelerated renderer unless OpenGL is a software rasteriser),
// software, or accelerated. Checked on every back end, so a typo never passes unnoticed.
std::string RendererChoice() {
    const std::string choice = engine::Settings::GetString("render.renderer", "auto");
    if (choice != "auto" && choice != "software" && choice != "accelerated")
        throw BadStart("the setting render.renderer is '" + choice +
                       "'; it takes auto, software or accelerated");
    return choice;
}

// The folders named on the command line: the assets folder must be there, the data folder
// must be a folder or be creatable.
void CheckFolders(const app::Options& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!o.assetsDir.empty() && !fs::is_directory(o.assetsDir, ec))
        throw BadStart("--assets " + o.assetsDir +
                       (fs::exists(o.assetsDir, ec) ? ": is not a folder" : ": no such folder"));
    if (!o.dataDir.empty()) {
        if (fs::exists(o.dataDir, ec) && !fs::is_directory(o.dataDir, ec))
            throw BadStart("--data-dir " + o.dataDir + ": is a file, not a folder");
        fs::create_directories(o.dataDir, ec);
        if (ec) throw BadStart("--data-dir " + o.dataDir + ": cannot be created: " + ec.message());
    }
}

std::unique_ptr<engine::Backend> MakeBackend(const app::Options& o) {
    if (o.headless) return std::make_unique<engine::HeadlessBackend>();
#ifdef HARFRIZ_WINDOW
    engine::SdlOptions so;
    so.hidden = !o.screenshot.empty() && std::getenv("HARFRIZ_SHOW_WINDOW") == nullptr;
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
#else
    // Without --size the window opens where the player left it, or as large as the screen
    // allows; a window only for a screenshot keeps the fixed size so screenshots repeat.
    if (o.width <= 0 && !so.hidden) {
        so.fitToDisplay = true;
        if (auto state = engine::LoadWindowState()) {
            so.remembered = state->rect;
            so.fullscreen = so.fullscreen || state->fullscreen;
        }
    }
#endif
    // --software forces the software renderer.
    const std::string choice = RendererChoice();
    so.software = o.software || choice == "software";
    so.accelerated = !so.software && choice == "accelerated";
    // "render.partialRedraw" (on by default): the software renderer redraws only what changed.
    so.wholeFrames = !engine::Settings::GetBool("render.partialRedraw", true);
    // "render.restPacing": frames slow down at rest; on by default for a game run on the clock,
    // off for a fixed count of frames (screenshots), which should not wait.
    so.restPacing = engine::Settings::GetBool("render.restPacing", o.frames < 0);
    // "render.artStore" (on by default): rasterised art is kept in the cache folder for the next run.
    so.artStore = engine::Settings::GetBool("render.artStore", true);
    return engine::MakeSdlBackend(so);
#else
    throw std::runtime_error("this build has no window back end; run with --headless");
#endif
}

// Lines of a UTF-8 text file; "\n", "\r\n" and "\r" all end a line, a break at the very end
// adds no empty line.
std::vector<std::string> ReadLines(const std::string& path) {
    std::string all = engine::ReadInputFile(path, engine::kSmallTextLimit);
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

// The whole log goes to harfriz.log in the data folder (written anew each run); the terminal
// gets errors only, or everything with --verbose, so that what the game prints on stdout
// (autoplay's results) stays readable.
class LogFile {
  public:
    explicit LogFile(bool verbose) {
        const std::filesystem::path path = engine::Paths::DataFolder() / "harfriz.log";
        out_.open(path, std::ios::binary | std::ios::trunc);
        if (!out_) std::fprintf(stderr, "harfriz: the log cannot be written to %s\n", path.string().c_str());
        engine::Log::SetEchoLevel(verbose ? engine::LogLevel::Info : engine::LogLevel::Error);
        sink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
            std::lock_guard lock(mu_);
            if (!out_) return;
            const char* prefix = line.level == engine::LogLevel::Warning ? "warning: "
                                 : line.level == engine::LogLevel::Error ? "error: "
                                                                         : "";
            out_ << prefix << line.text << '\n';
            out_.flush();
        });
    }
    ~LogFile() {
        engine::Log::RemoveSink(sink_);
        engine::Log::SetEchoLevel(engine::LogLevel::Info);
    }
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

  private:
    std::mutex mu_;
    std::ofstream out_;
    int sink_ = 0;
};

void LoadSettings(const app::Options& o) {
    if (!o.settingsFile.empty()) {
        engine::Settings::LoadFile(o.settingsFile);
    } else if (auto f = engine::Paths::FindAsset("settings.json"); !f.empty()) {
        engine::Settings::LoadFile(f);
    }
    for (auto& [k, v] : o.settings) engine::Settings::Set(k, v);
}

int Run(const app::Options& o) {
    CheckFolders(o);
    if (!o.dataDir.empty()) engine::Paths::SetDataFolderOverride(o.dataDir);
    if (!o.assetsDir.empty()) engine::Paths::SetAssetsFolderOverride(o.assetsDir);
    LoadSettings(o);
    RendererChoice();
    if (!o.renderLines.empty()) return RenderLines(o);
    LogFile log(o.verbose);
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
        for (const std::string& name : app::PressInTurn(eng, o.presses, o.frames))
            std::fprintf(stderr, "harfriz: --press %s: %s\n", name.c_str(),
                         eng.quitRequested() ? "the game had quit before it could be pressed"
                                             : "no such button was ready on screen");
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
    // The player's window size and place (and full screen) for the next run.
    if (o.screenshot.empty())
        if (auto state = engine::CurrentWindowState(eng.backend())) engine::SaveWindowState(*state);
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
    } catch (const BadStart& e) {
        std::fprintf(stderr, "harfriz: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "harfriz: %s\n", e.what());
        return 1;
    }
}
