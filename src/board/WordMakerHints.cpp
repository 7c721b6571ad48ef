// The three hints and the encouragement sound.
//
// A hint is refused for free (the button's refusal animation and noPowerUpSound) when it
// would find nothing to mark; otherwise it is paid with one unit of its stock, else with
// coins. A player without the coins is asked whether to watch a video that pays the price;
// once the video has paid, the hint is bought and used at once.
#include <algorithm>
#include <string>

#include "board/SeperateLetterUI.h"
#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "menus/DialogueWindow.h"
#include "online/AdsManager.h"
#include "presentation/AudioManager.h"
#include "progress/BoardText.h"
#include "progress/GameAnalytics.h"
#include "progress/ResourcesManager.h"
#include "text/Strings.h"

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
    // Finds the hint's target; marks it too when `use` is true. False: nothing to mark.
    bool (WordMaker::*target)(bool use);
};

void WordMaker::RefuseHint(const HintPayment& hint) {
    if (engine::SceneObject* b = (this->*hint.button).get())
        if (auto* anim = b->GetComponent<engine::Animation>()) anim->Play();
    PlayHintFx(noPowerUpSound);
}

bool WordMaker::UseHint(const HintPayment& hint, bool offerVideo) {
    ResourcesManager* wallet = ResourcesManager::p.get();
    if (!wallet) {
        engine::Log::Warning("WordMaker: no wallet in this scene; the hint is not sold");
        return false;
    }
    // Nothing left to mark: the hint is refused and costs nothing.
    if (!(this->*hint.target)(false)) {
        RefuseHint(hint);
        return false;
    }
    if (wallet->*hint.stock > 0) {
        (wallet->*hint.changeStock)(-1);
        analytics::Sink(hint.stockCurrency, 1, "Help", hint.stockItemId);
    } else {
        const int price = wallet->*hint.price;
        if (wallet->coinCount < price) {
            RefuseHint(hint);
            if (hint.videoReason && offerVideo) OfferVideo(hint, price);
            return false;
        }
        wallet->UseCoin(price);
        wallet->Refresh();
        analytics::Sink("Coin", static_cast<float>(price), "Help", hint.coinItemId);
    }
    (this->*hint.target)(true);
    return true;
}

void WordMaker::OfferVideo(const HintPayment& hint, int price) {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) {
        engine::Log::Warning("WordMaker: no ad flow in this scene; no video is offered");
        return;
    }
    if (!ads->VideoReady(AdType::RewardedVideo)) {
        // Asking now would promise a video that cannot play; one is fetched for next time.
        ads->LoadAds(AdType::RewardedVideo);
        hintQuestion_ = DialogueWindow::Show(
            Strings::Get("ads.noVideo"), Strings::Get("hint.noCoinsTitle"), [] {}, Window::ButtonColor::Green,
            Strings::Get("button.ok"), nullptr, Window::ButtonColor::Red, "", nullptr);
        return;
    }
    engine::Ref<WordMaker> self = this;
    const HintPayment* h = &hint;  // the hints' payments are static
    const std::string reason = hint.videoReason;
    hintQuestion_ = DialogueWindow::Show(
        Strings::Format("hint.videoAsk", {price}), Strings::Get("hint.noCoinsTitle"),
        [self, h, reason, price] {
            AdsManager* a = AdsManager::instance.get();
            if (!a || !self) return;
            a->ShowAds(AdType::RewardedVideo, reason, price, [self, h] {
                // The video paid the price: the hint the player asked for, at once.
                if (WordMaker* m = self.get()) m->UseHint(*h, false);
            });
        },
        Window::ButtonColor::Green, Strings::Get("button.watch"), [] {}, Window::ButtonColor::Red,
        Strings::Get("button.noThanks"), nullptr);
}

// ---- targets ------------------------------------------------------------------------

bool WordMaker::MagnifierTarget(bool use) {
    for (WordAnswerPack* row : listAnswerPack) {
        if (!row->canFound || row->found) continue;
        for (const Ref<WordCell>& ref : row->currectWords) {
            WordCell* cell = ref.get();
            if (!cell || cell->IsDestroy || cell->helped) continue;
            if (use) {
                PlayHintFx(magnifierSound);
                cell->helped = true;
            }
            return true;
        }
    }
    return false;
}

bool WordMaker::MagnifierByCodeTarget(bool use) {
    for (WordAnswerPack* row : listAnswerPack) {
        if (!row->canFound) continue;
        const int length = static_cast<int>(boardtext::Length16(row->word));
        for (int index = 0; index < length; ++index) {
            const std::string code = row->word + std::to_string(index);
            for (WordCell* cell : WordCell::allCells) {
                if (cell->IsDestroy || cell->code != code) continue;
                if (cell->helped) break;  // this letter is marked: try the next index
                if (use) cell->helped = true;
                return true;
            }
            // No existing cell with this code (a space, a cell already removed): go on.
        }
    }
    return false;
}

bool WordMaker::LightTarget(bool use) {
    for (WordAnswerPack* row : listAnswerPack) {
        if (row->found || !row->canFound) continue;
        for (SeperateLetterUI* slot : row->letters) {
            if (!slot || slot->helped) continue;
            if (use) {
                PlayHintFx(lightSound);
                if (auto* anim = slot->GetComponent<engine::Animation>()) anim->Play("WordCellHint");
                slot->helped = true;
            }
            return true;
        }
    }
    return false;
}

bool WordMaker::RearrangeTarget(bool use) {
    // Something to lay out again: a word not yet found with its letters on the board.
    bool remain = false;
    for (const std::string& w : words)
        if (std::find(foundWords.begin(), foundWords.end(), w) == foundWords.end()) remain = true;
    if (!remain || currentCells.empty()) return false;
    if (use) {
        PlayHintFx(reArrangeSound);
        ReArangeRemainWordsFree();
        HighLightPossibleWordPacks(kFreeRelayouts);
    }
    return true;
}

// ---- the hints ----------------------------------------------------------------------

// Each hint's payment: stock, price, stock change, stock currency, item id when paid from
// stock, item id when paid with coins, the video's reason, the button, the target.

void WordMaker::MagnifierHelp() {
    static const HintPayment kMagnifier{&ResourcesManager::magCount,
                                        &ResourcesManager::magCost,
                                        &ResourcesManager::ChangeMagCount,
                                        "Magnifier",
                                        "Magnifier",
                                        "Magnifier",
                                        "Magnifier",
                                        &WordMaker::magnifierBTN,
                                        &WordMaker::MagnifierTarget};
    UseHint(kMagnifier, true);
}

void WordMaker::MagnifierHelp2() {
    static const HintPayment kMagnifierByCode{&ResourcesManager::magCount,
                                              &ResourcesManager::magCost,
                                              &ResourcesManager::ChangeMagCount,
                                              "Magnifier",
                                              "help",
                                              "Magnifier",
                                              nullptr,
                                              &WordMaker::magnifierBTN,
                                              &WordMaker::MagnifierByCodeTarget};
    UseHint(kMagnifierByCode, true);
}

void WordMaker::LightHelp() {
    static const HintPayment kLight{&ResourcesManager::lightCount,
                                    &ResourcesManager::lightCost,
                                    &ResourcesManager::ChangeLightCount,
                                    "Light",
                                    "Light",
                                    "Light",
                                    "Light",
                                    &WordMaker::lightBTN,
                                    &WordMaker::LightTarget};
    UseHint(kLight, true);
}

void WordMaker::ReArangeRemainWords() {
    static const HintPayment kRearrange{&ResourcesManager::reaarangeCount,
                                        &ResourcesManager::rearrangeCost,
                                        &ResourcesManager::ChangeRearrangeCount,
                                        "ReArrange",
                                        "ReArrange",
                                        "ReArrange",
                                        "ReArange",  // kept on purpose: the ad flow's reason spelling
                                        &WordMaker::reArrangeBTN,
                                        &WordMaker::RearrangeTarget};
    UseHint(kRearrange, true);
}

void WordMaker::Tashvigh() {
    // Without this return, an empty list would be indexed below.
    if (sounds.empty()) return;
    // The index is not checked, so Range must stay below its upper bound: three clips allow 0, 1
    // and 2. The draw uses the same engine::Random as the board shuffles, so adding or dropping a
    // call shifts later draws.
    const auto& clip = sounds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sounds.size())))];
    AudioManager::PlayAudioFx(clip, 1, 1, true, 0);
}

}  // namespace harfriz
