#include "engine/backend/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/AppIdentity.h"
#include "engine/runtime/Engine.h"

namespace engine::web {

namespace {

struct Loop {
    Engine* engine = nullptr;
    double last = 0;
};

void StepOnce(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    const double now = loop->engine->backend().System().Now();
    loop->engine->Step(static_cast<float>(now - loop->last));
    loop->last = now;
    if (loop->engine->quitRequested()) {
        emscripten_cancel_main_loop();
        // The page has nothing more to show; say so to whoever watches it (the browser test).
        std::printf("%s: quit with code %d\n", TheAppIdentity().name.c_str(), loop->engine->exitCode());
        std::fflush(stdout);
    }
}

}  // namespace

PageSize CurrentPageSize() {
    PageSize s;
    const int w = EM_ASM_INT({ return window.innerWidth | 0; });
    const int h = EM_ASM_INT({ return window.innerHeight | 0; });
    if (w > 0 && h > 0) {
        s.width = w;
        s.height = h;
    }
    return s;
}

std::string PageQuery() {
    const char* q = emscripten_run_script_string("window.location.search || ''");
    return q ? q : "";
}

void RunFrames(Engine& engine) {
    static Loop loop;
    loop.engine = &engine;
    loop.last = engine.backend().System().Now();
    // 0: at the browser's own frame rate (requestAnimationFrame).
    emscripten_set_main_loop_arg(StepOnce, &loop, 0, 1);
    std::abort();  // not reached: the call above unwinds to the browser
}

}  // namespace engine::web
