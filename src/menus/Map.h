// The chapter map: a landscape of chapter nodes seen from above through a camera the player
// pans (MapPage.h). The map's root lies in its own ground frame: its children stand on the
// local x-z plane with local y up, toward the viewer.
//
// Nodes are the active MapNode components under the root, in hierarchy order; node i stands
// for chapter i. Map::Show binds every node to its chapter (or hides it when the data has
// fewer chapters), puts the balloon with the current chapter's number on that chapter's
// node and heads the camera there.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace harfriz {

class SessionData;
class LevelWindow;

class MapNode;

class Map : public engine::Behaviour {
  public:
    engine::Ref<LevelWindow> levelWindow;  // not used
    static inline engine::PerEngine<engine::Ref<Map>> instance{"Map.instance"};
    std::shared_ptr<SessionData> sessionData;
    std::vector<engine::Ref<MapNode>> mapNodes;
    engine::Ref<engine::SceneObject> balloon;
    engine::Ref<engine::TextMesh> balloonText, balloonTextShadow;
    float showTime = 0;

    void OnCreate() override { instance = this; }
    void Show();
    // More than 2 s of game time since Show: drags move the map.
    bool canMove() const;
    void GoToChapter(int chapter) {
        (void)chapter;
    }  // nothing: the camera heads to the current chapter on Show
};

class MapNode : public engine::Behaviour {
  public:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::SceneObject> effect1;  // glow of an unlocked node
    std::string activeSprite, deactiveSprite;
    int chapterId = -1;                  // -1: a node beyond the last chapter
    int levelId = 0;                     // not used
    engine::Ref<engine::Animator> anim;  // has a state "Tap"
    engine::Ref<engine::TextMesh> title;
    bool commingSoon = false;

    // Shows the node for a chapter, or hides it for -1.
    void Bind(int chapterId);
    bool IsLock() const;
    bool IsUnLock() const { return !IsLock(); }
    // The node's click: the coming-soon dialog, or the camera glides here.
    void Tap();
};

}  // namespace harfriz
