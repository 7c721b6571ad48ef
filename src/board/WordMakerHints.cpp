// The three hints and the encouragement sound.
#include <string>

#include "board/SeperateLetterUI.h"
#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "online/AdsManager.h"
#include "presentation/AudioManager.h"
#include "progress/BoardText.h"
#include "progress/GameAnalytics.h"
#include "progress/ResourcesManager.h"

namespace harfriz {

namespace {

constexpr float kHintVolume = 0.2f;
// The re-layouts the marking pass may make for free, as after a drag.
constexpr int kFreeRelayouts = 6;

void PlayHintFx(const WordMaker::Clip& clip) {
    AudioManager::PlayAudioFx(clip, kHintVolume, 1, true, 0);
}

}  // namespace

struct WordMaker::HintPayment {
    int ResourcesManager::*stock;
    int ResourcesManager::*price;
    void (ResourcesManager::*changeStock)(int);
    const char* stockCurrency;
    const char* stockItemId;
    const char* coinItemId;
    const char* videoReason;  // null: no video is offered
    Ref<engine::SceneObject> WordMaker::*button;
};

bool WordMaker::PayForHint(const HintPayment& hint) {
    ResourcesManager* wallet = ResourcesManager::p.get();
    if (!wallet) {
        engine::Log::Warning("WordMaker: no wallet in this scene; the hint is not sold");
        return false;
    }
    if (wallet->*hint.stock > 0) {
        (wallet->*hint.changeStock)(-1);
        analytics::Sink(hint.stockCurrency, 1, "Help", hint.stockItemId);
        return true;
    }
    const int price = wallet->*hint.price;
    if (wallet->coinCount < price) {
        if (engine::SceneObject* b = (this->*hint.button).get())
            if (auto* anim = b->GetComponent<engine::Animation>()) anim->Play();
        PlayHintFx(noPowerUpSound);
        if (hint.videoReason) {
            if (AdsManager* ads = AdsManager::instance.get())
                ads->ShowAds(AdType::RewardedVideo, hint.videoReason, price);
            else
                engine::Log::Warning("WordMaker: no ad flow in this scene; no video is offered");
        }
        return false;
    }
    wallet->UseCoin(price);
    wallet->Refresh();
    analytics::Sink("Coin", static_cast<float>(price), "Help", hint.coinItemId);
    return true;
}

// Each hint's payment: stock, price, stock change, stock currency, item id when paid from
// stock, item id when paid with coins, the video's reason, the button.

void WordMaker::MagnifierHelp() {
    static const HintPayment kMagnifier{&ResourcesManager::magCount,
                                        &ResourcesManager::magCost,
                                        &ResourcesManager::ChangeMagCount,
                                        "Magnifier",
                                        "Magnifier",
                                        "Magnifier",
                                        "Magnifier",
                                        &WordMaker::magnifierBTN};
    if (!PayForHint(kMagnifier)) return;
    PlayHintFx(magnifierSound);
    for (WordAnswerPack* row : listAnswerPack) {
        if (!row->canFound || row->found) continue;
        for (const Ref<WordCell>& ref : row->currectWords) {
            WordCell* cell = ref.get();
            if (!cell || cell->helped) continue;
            cell->helped = true;
            return;
        }
    }
}

void WordMaker::MagnifierHelp2() {
    static const HintPayment kMagnifierByCode{&ResourcesManager::magCount,
                                              &ResourcesManager::magCost,
                                              &ResourcesManager::ChangeMagCount,
                                              "Magnifier",
                                              "help",
                                              "Magnifier",
                                              nullptr,
                                              &WordMaker::magnifierBTN};
    if (!PayForHint(kMagnifierByCode)) return;
    for (WordAnswerPack* row : listAnswerPack) {
        if (!row->canFound) continue;
        const int length = static_cast<int>(boardtext::Length16(row->word));
        for (int index = 0; index < length; ++index) {
            const std::string code = row->word + std::to_string(index);
            for (WordCell* cell : WordCell::allCells) {
                if (cell->IsDestroy || cell->code != code) continue;
                if (cell->helped) break;  // this letter is marked: try the next index
                cell->helped = true;
                return;
            }
            // No existing cell with this code (a space, a cell already removed): go on.
        }
    }
}

void WordMaker::LightHelp() {
    static const HintPayment kLight{&ResourcesManager::lightCount,
                                    &ResourcesManager::lightCost,
                                    &ResourcesManager::ChangeLightCount,
                                    "Light",
                                    "Light",
                                    "Light",
                                    "Light",
                                    &WordMaker::lightBTN};
    if (!PayForHint(kLight)) return;
    PlayHintFx(lightSound);
    for (WordAnswerPack* row : listAnswerPack) {
        if (row->found || !row->canFound) continue;
        for (SeperateLetterUI* slot : row->letters) {
            if (!slot || slot->helped) continue;
            if (auto* anim = slot->GetComponent<engine::Animation>()) anim->Play("WordCellHint");
            slot->helped = true;
            return;
        }
    }
}

void WordMaker::ReArangeRemainWords() {
    static const HintPayment kRearrange{&ResourcesManager::reaarangeCount,
                                        &ResourcesManager::rearrangeCost,
                                        &ResourcesManager::ChangeRearrangeCount,
                                        "ReArrange",
                                        "ReArrange",
                                        "ReArrange",
                                        "ReArange",  // kept on purpose: the ad flow's reason spelling
                                        &WordMaker::reArrangeBTN};
    if (!PayForHint(kRearrange)) return;
    PlayHintFx(reArrangeSound);
    ReArangeRemainWordsFree();
    HighLightPossibleWordPacks(kFreeRelayouts);
}

void WordMaker::Tashvigh() {
    if (sounds.empty()) return;
    const auto& clip = sounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sounds.size())))];
    AudioManager::PlayAudioFx(clip, 1, 1, true, 0);
}

}  // namespace harfriz
