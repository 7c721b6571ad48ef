/*
 * Reads the screen through the current Context's VideoDevice, looked up afresh on each call;
 * without a context or device, width and height are 0 and the density is 160.
 */
#include "engine/render/Screen.h"

#include "engine/core/Context.h"
#include "engine/render/VideoDevice.h"

namespace engine {

namespace {
VideoDevice* Video() {
    Context* c = Context::Current();
    return c ? c->Find<VideoDevice>() : nullptr;
}
}  // namespace

int Screen::width() {
    VideoDevice* v = Video();
    return v ? v->ScreenWidth() : 0;
}
int Screen::height() {
    VideoDevice* v = Video();
    return v ? v->ScreenHeight() : 0;
}
float Screen::dpi() {
    VideoDevice* v = Video();
    return v ? v->ScreenDpi() : 160;
}

}  // namespace engine
