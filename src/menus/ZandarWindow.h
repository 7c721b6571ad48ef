// The game portal's window, opened from the level's end page: the portal bridge's own
// buttons and its two panels, handed to the scene's ZANDAR and wired to its operations.
//
// Its buttons carry the bridge's region images (the bridge picks Persian or English ones at
// its start by the portal's time zone; English until then): log in to the portal, watch a
// video for coins (the hourly video the menu's video button plays: 40 coins, or a portal coin
// when an interstitial stands in), watch a video for more score (an interstitial standing in
// reports "get_extra_score"), save the score and play again, and help (the help panel with
// its region picture); their captions follow the region too. "Zandar app" opens the portal's companion app,
// or offers to install it (the install panel). The status line shows the text the bridge chose last.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menus/Window.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace harfriz {

class ZANDAR;

class ZandarWindow : public Window {
  public:
    static constexpr int kCoinVideoCost = 40;  // as the menu's video button

    engine::Ref<engine::Animator> _animator;
    engine::Ref<ZANDAR> bridge;
    engine::Ref<engine::ui::Text> status;

    // A caption drawn over the portal's art (the art carries shapes only): its text (a key of
    // the string table) in the player's language, on the side the region's art leaves free:
    // x for the English art, -x for the Persian.
    struct RegionText {
        engine::Ref<engine::ui::Text> label;
        std::string key;
        float x = 0;
    };
    std::vector<RegionText> regionTexts;

    void Show();
    void CloseButton();
    // Captions placed for the Persian art (the portal's time zone is "Asia/Tehran") or the
    // English art.
    void ShowRegion(bool persian);
    // Follows the bridge's status text and region.
    void Update() override;

    // The window under `parent` (a canvas), hidden, its buttons and panels given to `bridge`
    // (before the bridge starts, so that its start puts the region images on them).
    static ZandarWindow* Build(engine::Transform* parent, ZANDAR& bridge);

  private:
    std::optional<bool> persianShown_;
    std::string shownStatus_;  // the bridge's status text (logical) now on the label
};

}  // namespace harfriz
