// The shop. Its button does not open a page: it asks the ad flow for the hourly rewarded
// video worth 10 coins (the ad flow pays it). The window also holds the coin packs and
// credits one when a completed purchase of its store code is reported.
#pragma once

#include <string>
#include <vector>

#include "engine/core/PerEngine.h"
#include "menus/Window.h"
#include "progress/CoinPacks.h"

namespace harfriz {

class ShopWindow : public Window {
  public:
    using ShopItem = harfriz::ShopItem;

    // ---- fields, in the game's declaration order ----
    engine::Ref<engine::Animator> _animator;
    static inline engine::PerEngine<engine::Ref<ShopWindow>> instance{"ShopWindow.instance"};
    std::vector<ShopItem> items;

    static constexpr int kVideoCost = 10;

    void CustomAwake() override;
    // Asks for the hourly rewarded video (empty reason, cost 10).
    void Show();
    void Hide();
    void Purchase(int index);
    // Credits the first item whose sku equals `sku`; an unknown sku is ignored. `token` is not used.
    void PurchasedSuccessful(const std::string& sku, const std::string& token);

    // The window under `parent` with the game's coin packs, hidden.
    static ShopWindow* Build(engine::Transform* parent);
};

}  // namespace harfriz
