/*
 * Matches a store's product code against the coin packs, credits the pack's coins to the current
 * wallet and then reports the purchase to analytics. Both failure paths return before anything is
 * paid or reported.
 */
#include "progress/CoinPacks.h"

#include "engine/core/Log.h"
#include "progress/GameAnalytics.h"
#include "progress/ResourcesManager.h"

namespace harfriz {

const ShopItem* CreditPurchase(const std::vector<ShopItem>& items, const std::string& sku) {
    const ShopItem* item = nullptr;
    for (const ShopItem& i : items)
        if (i.sku == sku) {
            // The result points into the caller's `items`, so it is valid only while that vector
            // is unchanged.
            item = &i;
            break;
        }
    if (!item) {
        engine::Log::Warning("shop: a purchase of '" + sku + "' matches no coin pack; ignored");
        return nullptr;
    }
    ResourcesManager* wallet = ResourcesManager::p.get();
    if (!wallet) {
        engine::Log::Error("shop: no wallet in this scene; the purchase of '" + sku + "' is not credited");
        return nullptr;
    }
    wallet->EarnCoin(item->coinCount);
    analytics::Source("Coin", static_cast<float>(item->coinCount), "IAP", sku);
    analytics::Business("IRR", item->cost, "CoinPack", sku, "Shop");
    return item;
}

}  // namespace harfriz
