/*
 * Collects extra words and turns each full list into a coin bonus. A new word goes through
 * AddExtraWord into inventory, the visible list and the saved data; when bonusSize is reached the
 * list is emptied and AddCoinsAsync plays the coin shower and pays. A saved count of owed bonuses
 * bridges the time between earning and paying, and Start settles what an interrupted payout left
 * behind. The progress image is eased by Update after UpdateUI asks for it, while the window's
 * slider is set at once by Init.
 */
#include "board/ExtraWordsWindow.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "presentation/AudioManager.h"
#include "presentation/Farsi.h"
#include "progress/GameAnalytics.h"
#include "progress/ResourcesManager.h"
#include "progress/ShareResource.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"
#include "text/Strings.h"

namespace harfriz {

namespace {

void SetLabel(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.get()) t->SetText(text);
}

// Read at the moment of use, so a bonus is worth what the resource says when it is paid, not when
// it was earned.
int ExtraWordCoins() {
    return ShareResource::instance()->extraWordCoins;
}

}  // namespace

// ---- the list ------------------------------------------------------------------

bool ExtraWordsWindow::CanAddWord(const std::string& word) const {
    // The list alone cannot answer this, since it is emptied with every bonus; the saved flag
    // remembers words from earlier lists.
    return std::find(inventory.begin(), inventory.end(), word) == inventory.end() &&
           !SaveRead::Bool("FoundExtra." + word, false);
}

void ExtraWordsWindow::AddExtraWord(const std::string& word) {
    // The word's flag, the list and a bonus owed for it land together.
    SaveGroup group;
    inventory.push_back(word);
    AddListItem(word);
    // With a bonusSize of 10 the tenth word empties the list, and the next word starts a new one
    // at 1. The word's row is added before this test, so ClearListItems removes it with the
    // others.
    if (static_cast<int>(inventory.size()) >= bonusSize) {
        inventory.clear();
        StartRoutine(AddCoinsAsync());
        ClearListItems();
    }
    // Has to come after the test above, so that a list just paid out is stored as empty and does
    // not count again after a restart.
    SaveInventory();
    ORVEXAPI::SetBool("FoundExtra." + word, true);
    // The count and the progress follow a second later, when the letters reach the button.
}

void ExtraWordsWindow::SaveInventory() const {
    ORVEXAPI::SetString("Inventory", nlohmann::json(inventory).dump(4));
}

// Only the label gets the display form; inventory and the saved data keep the word as it came.
// Without a prefab the word still counts, it just has no row.
void ExtraWordsWindow::AddListItem(const std::string& word) {
    if (!listItemPrefab) return;
    engine::Transform* parent = listContent ? &listContent->transform() : &transform();
    engine::SceneObject* item = engine::Instantiate(*listItemPrefab, parent);
    if (!item) return;
    item->SetActive(true);
    if (auto* text = item->GetComponentInChildren<engine::ui::Text>(true)) {
        text->SetText(Farsi::ToFarsi(word));
        allTexts.emplace_back(text);
    }
}

// allTexts holds the labels, not the rows, so the row is found by climbing from the label until
// the parent is the list. Labels that no longer exist are skipped.
void ExtraWordsWindow::ClearListItems() {
    for (auto& t : allTexts)
        if (engine::ui::Text* text = t.get()) {
            // The item is the child of the list that holds the text.
            engine::Transform* item = &text->transform();
            engine::Transform* list = listContent ? &listContent->transform() : &transform();
            while (item->parent() && item->parent() != list) item = item->parent();
            engine::Destroy(&item->sceneObject());
        }
    allTexts.clear();
}

void ExtraWordsWindow::Start() {
    inventory.clear();
    std::string stored = SaveRead::String("Inventory", "[]");
    // A value that does not parse and one that is not an array end in the same handler. Inside an
    // array, entries that are not strings are passed over: ["a", 3] loads one word.
    try {
        nlohmann::json j = nlohmann::json::parse(stored);
        if (!j.is_array()) throw std::runtime_error("not an array");
        for (const auto& e : j)
            if (e.is_string()) inventory.push_back(e.get<std::string>());
    } catch (const std::exception& e) {
        // Keep the stored value as it is: the next new word rewrites it.
        engine::Log::Warning(std::string("ExtraWordsWindow: the stored \"Inventory\" cannot be read (") +
                             e.what() + "); starting with an empty list");
    }
    // Restored words get only their rows. Sending them through AddExtraWord would add them to
    // inventory a second time and could set off another bonus.
    for (const std::string& w : inventory) AddListItem(w);
    UpdateUI();
    PayPendingBonuses();
}

// ---- the window ----------------------------------------------------------------

void ExtraWordsWindow::Show() {
    visible = true;
    if (auto* a = GetComponent<engine::Animation>()) a->Play("ShowExtraWords");
    Init();
}

void ExtraWordsWindow::Exit() {
    visible = false;
    if (auto* a = GetComponent<engine::Animation>()) a->Play("HideExtraWord");
}

// Refreshes the texts and the slider whenever the window is shown, so they match the current
// inventory.
void ExtraWordsWindow::Init() {
    SetLabel(title, Farsi::ToFarsi(Strings::Get("extra.title")));
    SetLabel(desc1, Farsi::ToFarsi(Strings::Get("extra.about")));
    SetLabel(desc2, Farsi::ToFarsi(Strings::Get("extra.note")));
    SetLabel(bonusCoinText, Strings::Number(ExtraWordCoins()));
    // 3 words with a bonusSize of 10 put the slider at 0.3. The lower bound of 1 keeps a bonusSize
    // of 0 from dividing by zero.
    if (engine::ui::Slider* s = windowProgress.get())
        s->SetValue(static_cast<float>(inventory.size()) / static_cast<float>(std::max(bonusSize, 1)));
}

// Writes the count at once but only raises a flag for the progress image; Update then moves it
// over the following frames.
void ExtraWordsWindow::UpdateUI() {
    updateUiProgress = true;
    SetLabel(foundCountTxt, Strings::Number(static_cast<long long>(inventory.size())));
}

void ExtraWordsWindow::UpdateUIProgress() {
    engine::ui::Image* img = uiProgress.get();
    const float target = static_cast<float>(inventory.size()) / static_cast<float>(std::max(bonusSize, 1));
    if (!img) {
        updateUiProgress = false;
        return;
    }
    // Covers a share of the remaining gap each frame: at 60 frames per second the share is 0.05,
    // so a fill of 0.2 heading for 0.6 becomes 0.22. The steps keep shrinking, so a gap below 0.02
    // is closed in one go and the updates stop.
    float f = engine::Mathf::Lerp(img->fillAmount(), target, 3 * engine::Time::Delta());
    if (std::fabs(f - target) < 0.02f) {
        f = target;
        updateUiProgress = false;
    }
    img->SetFillAmount(f);
}

void ExtraWordsWindow::Update() {
    if (updateUiProgress) UpdateUIProgress();
    // A developer shortcut: a bonus without collecting words. Off unless the build's
    // settings turn it on, so players cannot hand themselves coins.
    if (engine::Input::GetKeyUp(engine::Key::C) && engine::Settings::GetBool("dev.shortcuts", false))
        StartRoutine(AddCoinsAsync());
}

// ---- the payout ----------------------------------------------------------------

void ExtraWordsWindow::AddCoins() {
    StartRoutine(AddCoinsAsync());
}

// Raises the owed count before its first wait, plays the sound and the coins, and pays last. Being
// cut off at a wait therefore leaves the bonus on record for PayPendingBonuses.
engine::Routine ExtraWordsWindow::AddCoinsAsync() {
    // Owed from now on; paid at the end of the shower, or at the next start if cut short.
    ORVEXAPI::SetInt(kPendingKey, SaveRead::Int(kPendingKey, 0) + 1);

    co_await engine::Wait(1);
    AudioManager::PlayAudioFx(getExtraSound, 0.2f, 1, true, 0);
    engine::Transform* parent = transform().parent();
    for (int i = 0; i < 8; ++i) {
        if (coinAdder) {
            engine::SceneObject* coin = engine::Instantiate(*coinAdder, parent);
            if (coin) {
                coin->SetActive(true);
                if (engine::Transform* img = coin->transform().Find("Image")) {
                    engine::Vector2 u = engine::Random::InsideUnitCircle();
                    // Later coins may land further out: the radius limit grows by 6 per coin, from
                    // 0 for the first to 42 for the eighth.
                    const float r = 60.0f * static_cast<float>(i) / 10.0f;
                    img->SetLocalPosition({u.x * r, u.y * r, 0});
                    img->SetLocalScale(img->localScale() * engine::Random::Range(1.0f, 1.5f));
                }
                if (auto* a = coin->GetComponent<engine::Animator>())
                    a->speed = engine::Random::Range(0.9f, 1.1f);
            }
        }
        // Eight pauses of 0.03 to 0.1 s spread the shower over 0.24 to 0.8 s, so the payment comes
        // roughly 1.7 to 2.3 s after the start.
        co_await engine::Wait(engine::Random::Range(0.03f, 0.1f));
    }
    co_await engine::Wait(0.5f);

    // Looked up after the waits, so no wallet pointer is held across them. Without one the owed
    // count stays as it is.
    ResourcesManager* wallet = ResourcesManager::p.get();
    if (!wallet) {
        engine::Log::Warning("ExtraWordsWindow: no wallet in this scene; the bonus is paid later");
        co_return;
    }
    {
        // Paid and no longer owed, as one: never paid twice, never lost.
        SaveGroup group;
        wallet->EarnCoin(ExtraWordCoins());
        // Takes off one instead of clearing the count, since two showers can overlap: with 2 owed,
        // the first to finish leaves 1. The bound at 0 covers a count that was already settled
        // elsewhere.
        ORVEXAPI::SetInt(kPendingKey, std::max(SaveRead::Int(kPendingKey, 0) - 1, 0));
    }
    analytics::Source("Coin", static_cast<float>(ExtraWordCoins()), "Game", "ExtraWords");
}

// Pays what is owed in one sum without a shower: 3 bonuses of 5 coins become a single
// EarnCoin(15). With no wallet it returns before touching the count, so a later start can try
// again.
void ExtraWordsWindow::PayPendingBonuses() {
    const int pending = SaveRead::Int(kPendingKey, 0);
    if (pending <= 0) return;
    ResourcesManager* wallet = ResourcesManager::p.get();
    if (!wallet) return;
    const int coins = pending * ExtraWordCoins();
    {
        SaveGroup group;
        wallet->EarnCoin(coins);
        ORVEXAPI::SetInt(kPendingKey, 0);
    }
    // One event per bonus, each of the bonus's amount, as if each had been paid on time.
    for (int i = 0; i < pending; ++i)
        analytics::Source("Coin", static_cast<float>(ExtraWordCoins()), "Game", "ExtraWords");
    engine::Log::Info("ExtraWordsWindow: paid " + std::to_string(pending) +
                      " bonus(es) left over from an earlier payout");
}

// ---- the coins -----------------------------------------------------------------

void ExtraWordCoinAdder::OnCreate() {
    // Ties the event named "EndedAnim" to the method, which is how the coin learns that its flight
    // is over.
    OnEvent("EndedAnim", [this] { EndedAnim(); });
}

void ExtraWordCoinAdder::EndedAnim() {
    if (engine::SceneObject* base = coinBase.get()) {
        if (auto* a = base->GetComponent<engine::Animation>()) {
            const float now = static_cast<float>(engine::Time::GameTime());
            // Coins arriving close together keep one bump going instead of restarting it.
            if (now - lastT > 0.05f || !a->IsPlaying()) {
                a->Rewind();
                a->Play();
            }
            lastT = now;
        }
    }
    if (removeWhenEnded) engine::Destroy(&sceneObject());
}

}  // namespace harfriz
