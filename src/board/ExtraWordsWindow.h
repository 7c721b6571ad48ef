// The extra-words collection: dictionary words spelled on the board that are not targets,
// each counted once for the whole installation. Every bonusSize-th word empties the list
// and pays ShareResource::extraWordCoins with a small shower of coins.
//
// Stored entries: "Inventory" (the list, a JSON array of strings written indented, "[]"
// when absent), "FoundExtra." + word (true once counted, never cleared) and
// "ExtraWordsBonusPending" (bonuses earned whose coins have not arrived yet: the coins come
// about 2 s after the tenth word, and a bonus cut short by leaving the scene or quitting is
// paid when the window starts next time instead of being lost).
//
// While the window is open (visible) the board takes no input. It opens with Show() and
// closes with Exit(), playing its clips "ShowExtraWords" and "HideExtraWord" on its own
// engine::Animation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Prefab.h"
#include "menus/Window.h"

namespace engine {
class AudioClip;
namespace ui {
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace harfriz {

class ExtraWordsWindow : public Window {
  public:
    // ---- fields, in the game's declaration order ----
    bool visible = false;
    std::vector<std::string> inventory;  // toward the next bonus, in the order found
    int bonusSize = 10;
    engine::Ref<engine::ui::Text> title, desc1, desc2;
    engine::Ref<engine::ui::Text> bonusCoinText;
    engine::Ref<engine::ui::Text> foundCountTxt;
    engine::Ref<engine::ui::Image> uiProgress;  // filled image, animated toward the count
    engine::Ref<engine::ui::Slider> windowProgress;
    engine::Ref<engine::SceneObject> listContent;
    std::shared_ptr<const engine::Prefab> listItemPrefab;  // one list item: a ui::Text in its tree
    std::shared_ptr<const engine::Prefab> coinAdder;       // one flying coin: an Animator and a child "Image"
    std::shared_ptr<const engine::AudioClip> getExtraSound;
    bool updateUiProgress = false;
    std::vector<engine::Ref<engine::ui::Text>> allTexts;  // the list items shown now

    static constexpr const char* kPendingKey = "ExtraWordsBonusPending";

    // Not in the inventory and never counted before.
    bool CanAddWord(const std::string& word) const;
    void AddExtraWord(const std::string& word);

    void Show();
    void Exit();
    void Init();
    // Refreshes the count now and sets the progress image moving.
    void UpdateUI();
    void UpdateUIProgress();
    // Starts a payout (also for a scene button).
    void AddCoins();
    engine::Routine AddCoinsAsync();

    void Start() override;
    void Update() override;

  private:
    void SaveInventory() const;
    void AddListItem(const std::string& word);
    void ClearListItems();
    // Pays bonuses left over from a payout that was cut short.
    void PayPendingBonuses();
};

// A coin of the payout shower, on the coin template's root: its animation ends by calling
// EndedAnim (animation event "EndedAnim"), which bumps the coin counter.
class ExtraWordCoinAdder : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> coinBase;  // the coin counter, with an engine::Animation
    static inline engine::PerEngine<float> lastT{"ExtraWordCoinAdder.lastT",
                                                 -1};  // game time of the last bump
    // Scene choice: the coin removes itself once it has arrived.
    bool removeWhenEnded = true;

    void EndedAnim();
    void OnCreate() override;
};

}  // namespace harfriz
