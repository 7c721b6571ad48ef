/*
 * Waits `seconds` after Start, then loads "Menu", or stays put if no such scene is registered.
 */
#include "menus/Logo.h"

#include "engine/scene/SceneManager.h"

namespace harfriz {

void Logo::Start() {
    Invoke([this] { End(); }, seconds);
}

void Logo::End() {
    if (engine::SceneManager::Exists("Menu")) engine::SceneManager::LoadScene("Menu");
}

}  // namespace harfriz
