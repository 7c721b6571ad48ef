// The shop's coin packs and crediting a completed purchase. No purchase flow is in the game
// itself: whatever store reports a purchase hands its product code here.
#pragma once

#include <string>
#include <vector>

namespace harfriz {

struct ShopItem {
    std::string sku;    // the store's product code
    int cost = 0;       // price in Iranian rials, for analytics
    int coinCount = 0;  // coins credited
};

// Credits the first pack whose sku equals `sku` into the current wallet and sends the
// resource event (Coin, coinCount, "IAP", sku) and the business event (IRR, cost,
// "CoinPack", sku, "Shop"). Returns that pack, or null (nothing credited) when no pack has
// the sku or there is no wallet.
const ShopItem* CreditPurchase(const std::vector<ShopItem>& items, const std::string& sku);

}  // namespace harfriz
