/*
 * Turns the shop button into a request for a rewarded video and credits coin packs when a purchase
 * is reported. Show goes to the ad flow without opening the window, while PurchasedSuccessful
 * looks the store code up in the items that Build filled in.
 */
#include "menus/ShopWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "menus/MenuStyle.h"
#include "menus/Toast.h"
#include "online/AdsManager.h"
#include "text/Strings.h"

namespace harfriz {

void ShopWindow::CustomAwake() {
    // The window created last becomes the shared instance.
    instance = this;
}

void ShopWindow::Show() {
    if (!AdsManager::instance) engine::Log::Error("shop: there is no ad flow in this scene; no video");
    // The null test comes first, so a missing ad flow is never dereferenced. Both a missing flow
    // and a refused video show the same toast, but only the missing flow is logged as an error.
    if (!AdsManager::instance || !AdsManager::instance->ShowAds(AdType::HourlyRewardedVideo, "", kVideoCost))
        Toast::Show(Strings::Get("ads.noVideo"));
}

void ShopWindow::Hide() {
    Close(_animator ? _animator.get() : FetchAnimator());
}

void ShopWindow::Purchase(int) {}

void ShopWindow::PurchasedSuccessful(const std::string& sku, const std::string&) {
    CreditPurchase(items, sku);
}

ShopWindow* ShopWindow::Build(engine::Transform* parent) {
    using namespace menus;
    engine::World::BuildScope scope(engine::Engine::Get().world());
    engine::SceneObject* root = Fill("ShopWindow", parent);
    auto* w = root->AddComponent<ShopWindow>();
    root->AddComponent<engine::Animator>()->SetController(engine::AnimatorController::Window());
    w->_animator = root->GetComponent<engine::Animator>();
    w->items = {{"harfriz.coins.500", 50000, 500},
                {"harfriz.coins.1200", 100000, 1200},
                {"harfriz.coins.3000", 200000, 3000}};
    return w;
}

}  // namespace harfriz
