// The map page: pans the map camera. Drags move the target at 0.03 world units per screen
// pixel (x with the pointer's x, the map's z with its y), a released drag keeps gliding and
// slows at 5 per second, the target stays within ±20 in x and z, and the camera root eases
// toward it at 10 per second. Nothing moves during the first 2 s after Map::Show. The arrow
// keys pan as well; the back control and the back key (Escape) fade to the home page.
//
// It sits on a full-screen transparent UI sheet of the map page that receives the drags.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace harfriz {

class Map;

class MapPage : public engine::Behaviour,
                public engine::ui::IDragHandler,
                public engine::ui::IEndDragHandler {
  public:
    engine::Ref<engine::SceneObject> mainCamera;  // the home page's camera object
    engine::Ref<engine::SceneObject> mainPage;    // the home page object
    engine::Ref<engine::SceneObject> help;        // not used
    engine::Ref<engine::SceneObject> cameraRoot;
    engine::Ref<Map> map;
    // Where the camera root heads; only x and z are set. Kept across page switches and
    // scene loads, so the map reopens where it was left until Map::Show recentres it.
    static inline engine::PerEngine<engine::Vector3> targetPos{"MapPage.targetPos"};
    bool dragStart = false;
    engine::Vector2 endDelta{};
    // Arrow keys: screen pixels of drag per second they stand for.
    float keyPixelsPerSecond = 600;

    void OnEnable() override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void Update() override;
    void Back();

  private:
    bool Gate() const;
    engine::Vector2 lastDelta_{};
};

}  // namespace harfriz
