/*
 * Binds the map's nodes to chapters and marks the current one. Show gathers the nodes and calls
 * Bind on each, and Bind asks IsLock which look to give it. Show and Tap never move the camera
 * themselves: they write MapPage's shared target, and MapPage::Update eases the camera toward it.
 */
#include "menus/Map.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "menus/DialogueWindow.h"
#include "menus/MapPage.h"
#include "progress/SessionData.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"
#include "text/Strings.h"

namespace harfriz {

namespace {

int CurrentChapter() {
    // The live session data comes first; without a map or its data the saved value is used, or
    // chapter 0 if nothing was saved.
    const Map* map = Map::instance.get();
    return map && map->sessionData ? map->sessionData->currentChapter() : SaveRead::Int("CURRENT_CHAPTER", 0);
}

}  // namespace

void Map::Show() {
    showTime = static_cast<float>(engine::Time::GameTime());
    mapNodes.clear();
    // A disabled node is left out of the list and so takes up no chapter number: the next enabled
    // one moves up.
    for (MapNode* n : sceneObject().GetComponentsInChildren<MapNode>())
        if (n->enabled()) mapNodes.emplace_back(n);
    const int c = CurrentChapter();
    const int chapters = sessionData ? static_cast<int>(sessionData->chapters.size()) : 0;
    for (size_t i = 0; i < mapNodes.size(); ++i) {
        MapNode* node = mapNodes[i].get();
        if (!node) continue;
        if (static_cast<int>(i) == c) {
            engine::Vector3 p = node->transform().localPosition();
            MapPage::targetPos->x = p.x;
            MapPage::targetPos->z = p.z;
            if (balloon) balloon->transform().SetLocalPosition(p);
            for (engine::TextMesh* t : {balloonText.get(), balloonTextShadow.get()})
                if (t) t->text = Strings::Number(c + 1);
        }
        // With 3 chapters and 5 nodes, nodes 3 and 4 are bound to -1 and hidden.
        node->Bind(static_cast<int>(i) < chapters ? static_cast<int>(i) : -1);
    }
}

bool Map::canMove() const {
    return static_cast<float>(engine::Time::GameTime()) - showTime > 2;
}

void MapNode::Bind(int id) {
    chapterId = id;
    if (id == -1) {
        sceneObject().SetActive(false);
        return;
    }
    sceneObject().SetActive(true);
    // IsLock reads chapterId, so the id has to be stored before this.
    const bool locked = IsLock();
    if (_spriteRenderer) _spriteRenderer->sprite = locked ? deactiveSprite : activeSprite;
    if (effect1) effect1->SetActive(!locked);
    if (title) {
        title->text = Strings::Number(chapterId + 1);
        // The current chapter's node hides its own number, since the balloon placed there shows
        // it.
        title->sceneObject().SetActive(chapterId != CurrentChapter());
    }
}

bool MapNode::IsLock() const {
    const Map* map = Map::instance.get();
    // Without session data only the first chapter counts as open.
    if (!map || !map->sessionData) return chapterId != 0;
    return map->sessionData->IsLockChapter(chapterId);
}

void MapNode::Tap() {
    // A coming-soon node returns here, before the camera target changes. A locked one goes on, so
    // the camera glides to it as well.
    if (commingSoon) {
        DialogueWindow::Show(Strings::Get("dialog.comingSoon"), "", nullptr, Window::ButtonColor::Green,
                             Strings::Get("button.ok"), nullptr, Window::ButtonColor::Red, "", nullptr);
        return;
    }
    engine::Vector3 p = transform().localPosition();
    MapPage::targetPos->x = p.x;
    MapPage::targetPos->z = p.z;
    if (anim) anim->Play("Tap");
    // Kept on purpose: the log line of a tap on a locked chapter.
    if (IsLock()) engine::Log::Info("AA");
}

}  // namespace harfriz
