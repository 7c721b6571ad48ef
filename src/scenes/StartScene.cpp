#include "engine/core/Engine.h"
#include "scenes/SceneList.h"

namespace harfriz {

// The logo scene. Until the menu exists it is an empty scene the game can idle in.
void BuildStartScene() { engine::CreateObject("Logo"); }

}  // namespace harfriz
