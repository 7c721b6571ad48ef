#include "engine/backend/sdl/SdlBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <system_error>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/AudioDevice.h"
#include "engine/backend/sdl/ArtCache.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/FontTextMetrics.h"
#include "engine/backend/sdl/InputMapper.h"
#include "engine/backend/sdl/OpenAlDevice.h"
#include "engine/backend/sdl/Painter.h"
#include "engine/backend/sdl/PixelMemory.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/backend/sdl/UiDrawer.h"
#include "engine/backend/sdl/WorldDrawer.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/input/InputDevice.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SystemServices.h"
#include "engine/render/DrawList.h"
#include "engine/render/VideoDevice.h"

namespace engine {

namespace {

[[maybe_unused]] constexpr double kFrameCapSeconds = 1.0 / 120.0;  // not in a browser, which paces frames
// Pacing at rest: kAnswerSeconds after input, a frame that showed nothing new waits this long
// for input before the next; one that redrew under kRestShare of the window with no input for
// kQuietSeconds (things drifting, turning, swaying on their own) is followed at the rest rate.
// 20 a second keeps slow ambient motion (clouds, a turning sun, swaying trees) smooth at two
// thirds of the cost of 30.
constexpr double kUnchangedFrameSeconds = 1.0 / 8.0, kRestFrameSeconds = 1.0 / 20.0;
constexpr double kAnswerSeconds = 0.25, kQuietSeconds = 1.0, kRestShare = 0.25;
constexpr size_t kArtBudget = 16u << 20, kTextBudget = 4u << 20;

// The name of the OpenGL implementation behind the current context when it rasterises in
// software (Mesa's llvmpipe or softpipe, SwiftShader, Windows' GDI generic); empty otherwise.
std::string SoftwareGlRasteriser() {
    if (!SDL_GL_GetCurrentContext()) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return {};
    const unsigned char* name = getString(0x1F01);  // GL_RENDERER
    if (!name) return {};
    std::string r(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "GDI Generic"})
        if (r.find(soft) != std::string::npos) return r;
    return {};
}

// Whether OpenGL here can only be a software rasteriser, told without loading a GL driver:
// loading Mesa just to ask costs a tenth of a second and some sixty megabytes that stay mapped.
// On Linux a GPU shows as a DRM device (or NVIDIA's own nodes); with none, or with Mesa told
// to rasterise in software, the GL renderer would be llvmpipe; a browser is asked for WebGL's
// renderer. Elsewhere this cannot be told, and the driver is asked once a renderer exists.
bool GlCanOnlyBeSoftware() {
#if defined(__linux__) && !defined(__ANDROID__)
    auto env = [](const char* name) {
        const char* v = SDL_getenv(name);
        return std::string(v ? v : "");
    };
    const std::string always = env("LIBGL_ALWAYS_SOFTWARE");
    if (!always.empty() && always != "0" && always != "false") return true;
    const std::string gallium = env("GALLIUM_DRIVER");
    if (gallium == "llvmpipe" || gallium == "softpipe" || gallium == "swr") return true;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return false;
    }
    if (std::filesystem::exists("/dev/nvidiactl", ec) || std::filesystem::exists("/dev/nvidia0", ec))
        return false;
    return true;
#elif defined(__EMSCRIPTEN__)
    // WebGL names its real renderer only through WEBGL_debug_renderer_info; a browser without a
    // GPU (or with it turned off) runs WebGL on SwiftShader, where SDL's software renderer drew
    // a frame in a tenth of the time in headless Chromium.
    // clang-format off
    return EM_ASM_INT({
        try {
            var gl = document.createElement("canvas").getContext("webgl");
            if (!gl) return 1;
            var info = gl.getExtension("WEBGL_debug_renderer_info");
            var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
            return name.indexOf("SwiftShader") >= 0 || name.indexOf("llvmpipe") >= 0 ||
                   name.indexOf("softpipe") >= 0 || name.indexOf("Software") >= 0 ? 1 : 0;
        } catch (e) {
            return 0;
        }
    }) != 0;
    // clang-format on
#else
    return false;
#endif
}

// The GL drivers behind an accelerated renderer keep allocations from their start-up (and
// from the first buffer swap and read-back) for the life of the process and are unloaded before a leak check
// runs, so a sanitizer run cannot suppress them by library name. Those driver calls are left
// out of leak checking.
struct DriverCall {
#if defined(__SANITIZE_ADDRESS__)
    DriverCall() {
        __lsan_disable();
    }
    ~DriverCall() {
        __lsan_enable();
    }
#else
    DriverCall() {}
    ~DriverCall() {}
#endif
    DriverCall(const DriverCall&) = delete;
    DriverCall& operator=(const DriverCall&) = delete;
};

// SDL, SDL_ttf and SDL_image for the lifetime of one back end.
struct SdlLibraries {
    SdlLibraries() {
        sdl::PixelMemory::Use();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
        // Game controllers are a bonus: without them the game is played as before.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Warning(std::string("no game controllers: ") + SDL_GetError());
        if (TTF_Init() != 0) {
            std::string why = TTF_GetError();
            SDL_Quit();
            throw std::runtime_error("SDL_ttf could not start: " + why);
        }
        IMG_Init(IMG_INIT_PNG);
    }
    ~SdlLibraries() {
        DriverCall quiet;  // unloads the GL driver
        IMG_Quit();
        TTF_Quit();
        SDL_Quit();
    }
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;
};

// The window: one SDL state behind the screen, the input and the system services, so the
// one class implements those three devices.
class SdlBackend : public Backend, public VideoDevice, public InputDevice, public SystemServices {
  public:
    explicit SdlBackend(const SdlOptions& o);
    ~SdlBackend() override;

    const char* Name() const override { return "sdl"; }
    VideoDevice& Video() override { return *this; }
    InputDevice& InputEvents() override { return *this; }
    SystemServices& System() override { return *this; }
    double Now() override {
        return static_cast<double>(SDL_GetPerformanceCounter() - startCounter_) /
               static_cast<double>(frequency_);
    }
    void PumpInput(InputState& input) override;
    void Draw(World& world) override;
    int ScreenWidth() const override { return drawableW_; }
    int ScreenHeight() const override { return drawableH_; }
    float ScreenDpi() const override { return dpi_; }
    bool CloseRequested() const override { return closeRequested_; }
    void OpenURL(const std::string& url) override;
    void SetClipboardText(const std::string& text) override;
    TextMetrics& Metrics() override { return *metrics_; }
    AudioDevice& Audio() override { return *audio_; }

    bool Screenshot(const std::filesystem::path& png);
    ArtWork artWork() const {
        return {art_->rasterisations(), art_->mostRasterisationsOfOneArt(), art_->storeReads(),
                art_->parses(), art_->remade()};
    }
    double lastDrawSeconds() const { return lastDrawSeconds_; }
    double lastRedrawnShare() const {
        return static_cast<double>(lastFrame_.pixels) / (static_cast<double>(drawableW_) * drawableH_);
    }

    WindowState windowState() const {
        return {windowed_, (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0};
    }

  private:
    void Place(const SdlOptions& o, const WindowBorders& borders);
    void RememberWindowed();
    void UpdateSizes();
    void WarmUp();
    bool EnsureTarget();
    void ToggleFullscreen();
    double FrameInterval() const;

    SdlLibraries libs_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool vsyncActive_ = false;
    bool wholeFrames_ = false;  // every frame drawn whole, even where the target keeps the last
    bool restPacing_ = false;
    sdl::FrameDrawn lastFrame_;
    // Accelerated renderers draw into a target texture so the last frame can be read back
    // after presenting; the software renderer's window surface keeps it anyway.
    SDL_Texture* target_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
    bool drawnOnce_ = false;

    int windowW_ = 0, windowH_ = 0, drawableW_ = 0, drawableH_ = 0;
    WindowRect windowed_;  // the client area out of full screen
    float dpi_ = 96;
    bool closeRequested_ = false;
    Uint64 startCounter_ = 0, frequency_ = 1;
    Uint64 lastPresent_ = 0;
    Uint64 lastInput_ = 0;  // when the last event came
    double lastDrawSeconds_ = 0;

    sdl::InputMapper input_;
    std::unique_ptr<sdl::FontLibrary> fonts_;
    std::unique_ptr<sdl::FontTextMetrics> metrics_;
    std::unique_ptr<sdl::TextCache> text_;
    std::unique_ptr<sdl::ArtCache> art_;
    std::unique_ptr<sdl::Painter> painter_;
    std::unique_ptr<sdl::WorldDrawer> world_;
    std::unique_ptr<sdl::UiDrawer> ui_;
    std::unique_ptr<AudioDevice> audio_;
};

SdlBackend::SdlBackend(const SdlOptions& o) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // Pixel buffers come and go in megabytes (art, text, screenshots). glibc raises its mmap
    // threshold after the first such buffer is freed and from then on carves them out of the
    // heap, which fragments and never shrinks; a fixed threshold keeps them in mappings that
    // go back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    frequency_ = SDL_GetPerformanceFrequency();
    startCounter_ = SDL_GetPerformanceCounter();
    // OpenAL takes about as long to make its context as the window and the renderer take to
    // open, and needs nothing of theirs: it is opened meanwhile.
    std::string whyNoSound;
    auto openSound = [&whyNoSound] { return sdl::OpenAlDevice::Open(&whyNoSound); };
    std::future<std::unique_ptr<sdl::OpenAlDevice>> sound;
#ifndef __EMSCRIPTEN__
    try {
        sound = std::async(std::launch::async, openSound);
    } catch (const std::system_error&) {
        // No thread to be had: it is opened below.
    }
#endif
    wholeFrames_ = o.wholeFrames;
    restPacing_ = o.restPacing;

    // Without a display SDL falls back to drawing off screen, and a game nobody can see would
    // seem to hang. Unless that was asked for (a hidden window, or the driver chosen by name).
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string video = driver ? driver : "";
    if (!o.hidden && !SDL_getenv("SDL_VIDEODRIVER") && (video == "offscreen" || video == "dummy"))
        throw std::runtime_error(
            "there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY "
            "leads to one); run with --headless to play without a window");
    // A window placed on the display opens hidden, is placed, and shows once placed.
    const bool placed = o.fitToDisplay;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden || placed ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const std::string title = o.title.empty() ? TheAppIdentity().displayName : o.title;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, o.width), std::max(1, o.height), flags);
    if (!window_) throw std::runtime_error(std::string("no window could be opened: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, 90, 160);
    if (placed) {
        // The frame is known only once the window is mapped: place it with a usual title bar
        // first, then again with the real frame when that differs.
        WindowBorders guess{32, 0, 0, 0};
        Place(o, guess);
        if (!o.hidden) {
            SDL_ShowWindow(window_);
            SDL_PumpEvents();
            WindowBorders real;
            if (SDL_GetWindowBordersSize(window_, &real.top, &real.left, &real.bottom, &real.right) == 0 &&
                (real.top != guess.top || real.left != guess.left || real.bottom != guess.bottom ||
                 real.right != guess.right))
                Place(o, real);
        }
    }
    RememberWindowed();
    if (o.fullscreen && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("sdl: fullscreen could not be set: ") + SDL_GetError());

    Uint32 vsync = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    bool softwareGl = false;
    if (!o.software && !o.accelerated && GlCanOnlyBeSoftware()) {
        softwareGl = true;
        Log::Info(
            "sdl: no GPU here, so OpenGL would rasterise in software; drawing with the software renderer");
    }
    if (!o.software && !softwareGl) {
        DriverCall quiet;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
        std::string rasteriser = renderer_ ? SoftwareGlRasteriser() : std::string();
        if (!rasteriser.empty() && !o.accelerated) {
            softwareGl = true;
            Log::Info("sdl: OpenGL here is " + rasteriser +
                      ", a software rasteriser; drawing with the software renderer");
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        } else if (renderer_) {
            WarmUp();
        }
    }
    if (!renderer_) {
        if (!o.software && !softwareGl)
            Log::Info(std::string("sdl: no accelerated renderer (") + SDL_GetError() +
                      "), drawing in software");
        // Present the software frame straight to the window, not through an OpenGL texture
        // (which on a machine without a GPU is another software renderer).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
    }
    if (!renderer_) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw std::runtime_error("no renderer could be made for the window: " + why);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    vsyncActive_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    fonts_ = sdl::FontLibrary::FromSettings(o.fontPath);
    metrics_ = std::make_unique<sdl::FontTextMetrics>(*fonts_);
    // A full-HD frame draws at most about 12 MB of art and 2 MB of text; the budgets hold that
    // with room, and art one frame draws stays even past its budget. What earlier screens left
    // is kept only within them.
    text_ = std::make_unique<sdl::TextCache>(renderer_, *fonts_, software_, kTextBudget);
    art_ = std::make_unique<sdl::ArtCache>(renderer_, software_, kArtBudget);
    if (o.artStore) art_->UseStore(std::make_unique<sdl::ArtStore>(Paths::CacheFolder() / "art"));
    painter_ = std::make_unique<sdl::Painter>(renderer_);
    world_ = std::make_unique<sdl::WorldDrawer>(*painter_, *art_, *text_, *metrics_);
    ui_ = std::make_unique<sdl::UiDrawer>(*painter_, *art_, *text_, *world_);
    if (!fonts_->Get("", 16))
        Log::Error("sdl: the font '" + fonts_->defaultPath() + "' does not open; texts are not drawn");

    if (auto al = sound.valid() ? sound.get() : openSound()) {
        Log::Info("sdl: sound through OpenAL (" + al->deviceName() + ")");
        audio_ = std::move(al);
    } else {
        Log::Info("sdl: " + whyNoSound + "; sound is silent");
        audio_ = std::make_unique<NullAudioDevice>();
    }

    SDL_StartTextInput();
    UpdateSizes();
    Log::Info(std::string("sdl: ") + info.name + " renderer, " + std::to_string(drawableW_) + "x" +
              std::to_string(drawableH_) + " pixels" + (vsyncActive_ ? ", vsync" : ""));
}

SdlBackend::~SdlBackend() {
    audio_.reset();
    ui_.reset();
    world_.reset();
    painter_.reset();
    art_.reset();
    text_.reset();
    metrics_.reset();
    fonts_.reset();
    if (target_) SDL_DestroyTexture(target_);
    SDL_StopTextInput();
    DriverCall quiet;
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

// Runs each kind of draw once, so the GL driver sets up what it does on first use (shader
// variants for copies, geometry with and without a texture, fills) now, not in the first frame.
void SdlBackend::WarmUp() {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 2, 2);
    if (t) {
        const Uint32 px[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
        SDL_UpdateTexture(t, nullptr, px, 8);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_Rect dst{0, 0, 1, 1};
        SDL_RenderCopy(renderer_, t, nullptr, &dst);
        SDL_SetTextureColorMod(t, 128, 128, 128);
        SDL_RenderCopyEx(renderer_, t, nullptr, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
        SDL_Vertex v[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                           {{1, 0}, {255, 255, 255, 255}, {1, 0}},
                           {{0, 1}, {255, 255, 255, 255}, {0, 1}}};
        SDL_RenderGeometry(renderer_, t, v, 3, nullptr, 0);
        SDL_RenderGeometry(renderer_, nullptr, v, 3, nullptr, 0);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &dst);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderFillRect(renderer_, &dst);
        SDL_RenderDrawLine(renderer_, 0, 0, 1, 1);
        SDL_RenderFlush(renderer_);
        SDL_DestroyTexture(t);
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderFlush(renderer_);
}

void SdlBackend::Place(const SdlOptions& o, const WindowBorders& borders) {
    // The display the remembered place is on, else the primary one.
    int display = 0;
    if (o.remembered) {
        SDL_Point centre{o.remembered->x + o.remembered->w / 2, o.remembered->y + o.remembered->h / 2};
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect b;
            if (SDL_GetDisplayBounds(i, &b) == 0 && SDL_PointInRect(&centre, &b)) display = i;
        }
    }
    SDL_Rect u{};
    if (SDL_GetDisplayUsableBounds(display, &u) != 0 || u.w <= 0 || u.h <= 0) {
        Log::Warning(std::string("sdl: the display's usable area is unknown (") + SDL_GetError() +
                     "); the window keeps its size");
        return;
    }
    const WindowRect r = PlaceWindow(o.remembered, {u.x, u.y, u.w, u.h}, borders, o.fitAspectW, o.fitAspectH);
    SDL_SetWindowSize(window_, r.w, r.h);
    SDL_SetWindowPosition(window_, r.x, r.y);
}

void SdlBackend::RememberWindowed() {
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
}

void SdlBackend::UpdateSizes() {
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        SDL_GetWindowSizeInPixels(window_, &w, &h);
    }
    drawableW_ = std::max(1, w);
    drawableH_ = std::max(1, h);
    input_.SetSizes(windowW_, windowH_, drawableW_, drawableH_);
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) {
        dpi_ = ddpi;
    } else {
        dpi_ = 96.0f * static_cast<float>(drawableW_) / static_cast<float>(std::max(1, windowW_));
    }
}

void SdlBackend::ToggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) RememberWindowed();
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("sdl: fullscreen could not be toggled: ") + SDL_GetError());
    UpdateSizes();
}

void SdlBackend::PumpInput(InputState& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        lastInput_ = SDL_GetPerformanceCounter();
        switch (e.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                continue;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    UpdateSizes();
                if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    RememberWindowed();
                // A resized, shown or restored window may have a new surface: draw it whole.
                if (painter_) painter_->ForgetLastFrame();
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                if (target_) SDL_DestroyTexture(target_);
                target_ = nullptr;
                drawnOnce_ = false;
                if (painter_) painter_->ForgetLastFrame();
                continue;
            case SDL_KEYDOWN:
                // Ctrl+Q closes the game wherever the player is, as the window's close box does.
                if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
                    closeRequested_ = true;
                    continue;
                }
                // Alt+Return is the window's own; F11 and C stay free for the game's shortcuts.
                if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                    (e.key.keysym.mod & KMOD_ALT)) {
                    if (!e.key.repeat) ToggleFullscreen();
                    continue;
                }
                break;
            default:
                break;
        }
        input_.Handle(e, input);
    }
}

bool SdlBackend::EnsureTarget() {
    if (software_) return false;
    if (target_ && targetW_ == drawableW_ && targetH_ == drawableH_) return true;
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, drawableW_,
                                drawableH_);
    targetW_ = drawableW_;
    targetH_ = drawableH_;
    if (!target_)
        Log::Warning(std::string("sdl: no render target (") + SDL_GetError() + "); screenshots may be blank");
    return target_ != nullptr;
}

void SdlBackend::Draw(World& world) {
    Uint64 t0 = SDL_GetPerformanceCounter();
    UpdateSizes();
    bool toTarget = EnsureTarget();
    if (toTarget) SDL_SetRenderTarget(renderer_, target_);
    art_->BeginFrame();
    painter_->Begin(drawableW_, drawableH_);

    // Cleared in the first camera's colour when it covers the screen, else black; not at all
    // under an opaque full-screen backdrop (a whole screen of memory traffic saved).
    std::vector<CameraPass> frame = BuildFrame(world);
    bool firstClears =
        !frame.empty() && sdl::WorldDrawer::ClearsScreen(frame.front(), drawableW_, drawableH_);
    if (!firstClears || !world_->BackdropCoversScreen(frame.front(), drawableW_, drawableH_))
        painter_->Clear(firstClears ? frame.front().backgroundColor : Color::Black());
    for (size_t i = 0; i < frame.size(); ++i)
        world_->DrawPass(frame[i], drawableW_, drawableH_, i == 0 && firstClears);
    ui_->Draw(world);
    // The software renderer draws into the window's own surface and the accelerated ones into
    // their target, both of which keep the last frame: a frame of the same draws draws and
    // shows nothing. The software renderer redraws only what changed and shows only that.
    const bool keeps = software_ || toTarget;
    lastFrame_ = painter_->Finish(keeps, software_ && !wholeFrames_);
    if (!lastFrame_.unchanged || !drawnOnce_) {
        if (toTarget) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        }
        const auto& parts = painter_->redrawn();
        if (software_ && !lastFrame_.whole && !parts.empty()) {
            SDL_UpdateWindowSurfaceRects(window_, parts.data(), static_cast<int>(parts.size()));
        } else {
            DriverCall quiet;
            SDL_RenderPresent(renderer_);
        }
    }
    drawnOnce_ = true;
    Uint64 t1 = SDL_GetPerformanceCounter();
    lastDrawSeconds_ = static_cast<double>(t1 - t0) / static_cast<double>(frequency_);

    // Hold frames to the cap. With working vsync frames are slower than that already; this
    // catches vsync turned off and drivers that claim vsync without waiting (offscreen, some
    // virtual machines), which would otherwise spin a core. At rest the frames slow down
    // further (see SdlOptions::restPacing), and input ends the wait at once.
    // In a browser the page's animation frames pace the game, and a sleep would only spin.
#ifndef __EMSCRIPTEN__
    const double wait =
        FrameInterval() - static_cast<double>(t1 - lastPresent_) / static_cast<double>(frequency_);
    if (lastPresent_ && wait > 0) {
        if (wait > kFrameCapSeconds)
            SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000));
        else
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
#endif
    lastPresent_ = SDL_GetPerformanceCounter();
}

double SdlBackend::FrameInterval() const {
    if (!restPacing_) return kFrameCapSeconds;
    const double quiet =
        static_cast<double>(SDL_GetPerformanceCounter() - lastInput_) / static_cast<double>(frequency_);
    // Right after input the game answers at the full rate, even through frames that show
    // nothing new yet.
    if (quiet < kAnswerSeconds) return kFrameCapSeconds;
    if (lastFrame_.unchanged) return kUnchangedFrameSeconds;
    if (quiet > kQuietSeconds && !lastFrame_.whole && lastRedrawnShare() < kRestShare)
        return kRestFrameSeconds;
    return kFrameCapSeconds;
}

bool SdlBackend::Screenshot(const std::filesystem::path& png) {
    if (!drawnOnce_) {
        Log::Warning("screenshot: nothing has been drawn yet");
        return false;
    }
    if (target_) SDL_SetRenderTarget(renderer_, target_);
    int w = target_ ? targetW_ : drawableW_, h = target_ ? targetH_ : drawableH_;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = false;
    if (s) {
        DriverCall quiet;
        ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    }
    if (target_) SDL_SetRenderTarget(renderer_, nullptr);
    if (!ok) {
        Log::Warning(std::string("screenshot: the frame could not be read back: ") + SDL_GetError());
        if (s) SDL_FreeSurface(s);
        return false;
    }
    // The frame is opaque; keep the PNG so even where the renderer leaves alpha undefined.
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[y * (s->pitch / 4) + x] |= 0xFF000000u;
    std::error_code ec;
    if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
    ok = IMG_SavePNG(s, png.string().c_str()) == 0;
    if (!ok) Log::Warning("screenshot: " + png.string() + " could not be written: " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

void SdlBackend::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::Warning("sdl: the link could not be opened: " + std::string(SDL_GetError()));
}

void SdlBackend::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0)
        Log::Warning(std::string("sdl: the clipboard could not be set: ") + SDL_GetError());
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options) {
    return std::make_unique<SdlBackend>(options);
}

bool SaveScreenshot(Backend& backend, const std::filesystem::path& png) {
    auto* sdl = dynamic_cast<SdlBackend*>(&backend);
    if (!sdl) {
        Log::Warning(std::string("screenshot: the ") + backend.Name() + " back end draws nothing to save");
        return false;
    }
    return sdl->Screenshot(png);
}

std::optional<WindowState> CurrentWindowState(Backend& backend) {
    auto* sdl = dynamic_cast<SdlBackend*>(&backend);
    if (!sdl) return std::nullopt;
    return sdl->windowState();
}

ArtWork ArtWorkDone(Backend& backend) {
    auto* sdl = dynamic_cast<SdlBackend*>(&backend);
    return sdl ? sdl->artWork() : ArtWork{};
}

double LastDrawSeconds(Backend& backend) {
    auto* sdl = dynamic_cast<SdlBackend*>(&backend);
    return sdl ? sdl->lastDrawSeconds() : 0;
}

double LastRedrawnShare(Backend& backend) {
    auto* sdl = dynamic_cast<SdlBackend*>(&backend);
    return sdl ? sdl->lastRedrawnShare() : 0;
}

}  // namespace engine
