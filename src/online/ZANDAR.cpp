#include "online/ZANDAR.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AndroidStandIns.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "text/Strings.h"

namespace harfriz {

using engine::Log;
namespace java = engine::java;

namespace {

constexpr const char* kTehran = "Asia/Tehran";
constexpr float kMessageSeconds = 2;

// The portal images live in the game's resource folder under their own names.
std::string ImagePath(const std::string& name) {
    const std::string relative = "art/zandar/" + name + ".svg";
    // A missing picture throws here, so the caller learns its name. In InitializeZandarSDK this
    // ends the rest of the setup.
    if (engine::Paths::FindAsset(relative).empty()) throw std::runtime_error("missing resource " + name);
    return relative;
}

void SetImage(engine::SceneObject* o, const std::string& name) {
    // Tested before the path is looked up, so a scene without this object does not need the
    // picture either.
    if (!o) return;
    const std::string path = ImagePath(name);
    if (auto* img = o->GetComponent<engine::ui::Image>()) img->SetSprite(path);
}

bool InTehran() {
    return ZANDAR::zandarConfig && ZANDAR::zandarConfig->timeZone == kTehran;
}

}  // namespace

bool ZANDAR::LoggedIn() {
    return zandarConfig && zandarConfig->isUserLoggedIn == "true";
}

void ZANDAR::OnCreate() {
    p = this;
}

void ZANDAR::Start() {
    InitializeZandarSDK();
}

java::ObjectRef ZANDAR::Activity() {
    java::ObjectRef activity =
        engine::Engine::Get().java().GetStatic(java::kPlayerClass, "currentActivity").AsObject();
    if (!activity) throw java::JavaError("java.lang.NullPointerException: no current activity");
    return activity;
}

java::Value ZANDAR::Context() {
    return java::Bridge::Call(Activity(), "getApplicationContext");
}

java::ObjectRef ZANDAR::NewHandle() {
    return engine::Engine::Get().java().New(packageName);
}

void ZANDAR::SetButtonImage(engine::ui::Button* button, const std::string& name) {
    SetImage(button ? &button->sceneObject() : nullptr, name);
}

// Reads the configuration, then dresses the scene to match. The order decides what survives a
// failure: once the reply is parsed, zandarConfig and _coins are set, and a missing picture
// afterwards skips only the remaining images and the login button.
void ZANDAR::InitializeZandarSDK() {
    try {
        java::Value context = Context();
        java::ObjectRef handle = NewHandle();
        const std::string json = java::Bridge::Call(handle, "initSdk", {context, GAMENAME}).AsString();
        zandarConfig = ZandarConfig::Parse(json);
        _coins = zandarConfig->coins;

        const bool fa = zandarConfig->timeZone == kTehran;
        SetButtonImage(btnGetCoin.get(), fa ? "btngetcoin_fa-min" : "btngetcoin_en-min");
        SetButtonImage(btnVisitAd.get(), fa ? "btngetmorescore_fa-min" : "btngetmorescore_en-min");
        SetButtonImage(btnRetry.get(), fa ? "savescoreandexit_fa-min" : "savescoreandexit_en-min");
        SetButtonImage(btnHelp.get(), fa ? "btn_help_fa" : "btn_help_en");
        SetButtonImage(btnLoginApp.get(), fa ? "btn_login_fa" : "btn_login_en");
        SetImage(helpPanel.get(), fa ? "help_panel_fa" : "panel_help_en");

        // Replaces whatever the portal reported, so later readers of the configuration see no VPN.
        zandarConfig->usingVPN = "false";
        if (btnLoginApp) btnLoginApp->sceneObject().SetActive(zandarConfig->isUserLoggedIn != "true");
    } catch (const std::exception& e) {
        Log::Info(std::string("ZandarLog: Error init sdk: ") + e.what());
    }
}

void ZANDAR::showZandarLogin() {
    // Reads the account again first, because the player may have logged in since the last look. If
    // so, no login screen is opened.
    InitializeZandarSDK();
    if (LoggedIn()) return;
    try {
        java::Bridge::Call(NewHandle(), "openLoginScreen", {Context(), GAMENAME});
    } catch (const std::exception& e) {
        Log::Info(std::string("ZandarLog: Error open login: ") + e.what());
    }
}

void ZANDAR::OpenHelp() {
    if (helpPanel) helpPanel->SetActive(true);
}

void ZANDAR::CloseHelp() {
    if (helpPanel) helpPanel->SetActive(false);
}

void ZANDAR::DisplayAdPopup() {
    if (btnLoginApp) btnLoginApp->sceneObject().SetActive(false);
    if (btnHelp) btnHelp->sceneObject().SetActive(false);
}

void ZANDAR::ReloadScene() {
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneName());
}

void ZANDAR::onSaveScoreTapped() {
    // Set before the login check, so that getLoginStatus can come back here. On that second pass
    // the player is logged in and the scene is reloaded.
    todoAfterLogin = "onSaveScoreTapped";
    if (!LoggedIn())
        showZandarLogin();
    else
        ReloadScene();
}

void ZANDAR::saveScoreWithMultiply() {
    Log::Info("saveScoreWithMultiply : " + (zandarConfig ? zandarConfig->isUserLoggedIn : std::string()));
    if (!LoggedIn()) {
        Log::Info("saveScoreWithMultiply: user is not login");
        showZandarLogin();
    } else {
        Log::Info("saveScoreWithMultiply: user is login");
        ShowMessage(Status::SavingScore);
    }
}

void ZANDAR::saveScoreInLeaderBoard(double score) {
    Log::Info("saveScoreInLeaderBoard: " + std::to_string(score));
    try {
        const int versionCode = getVersionCode();
        const std::string json =
            java::Bridge::Call(NewHandle(), "addScore", {Context(), GAMENAME, score, versionCode, 0})
                .AsString();
        addScoreResponse = AddScoreResponse::Parse(json);
    } catch (const std::exception& e) {
        Log::Info(std::string("ZandarLog: Error add score: ") + e.what());
        addScoreResponse = AddScoreResponse{};
    }
    setScoreCoroutine = StartRoutine(setScoreMethod(2));
    if (addScoreResponse.success) {
        ShowMessage(Status::ScoreSaved);
        ReloadScene();
    } else {
        Log::Info("Problem save score. Try again!");
        ShowMessage(Status::ScoreNotSaved);
    }
}

void ZANDAR::decreaseOrIncreaseAndSaveCoins(int cost, const std::string& mode) {
    if (LoggedIn()) {
        try {
            getVersionCode();
            const std::string json =
                java::Bridge::Call(NewHandle(), "addCoins", {Context(), GAMENAME, cost}).AsString();
            addScoreResponse = AddScoreResponse::Parse(json);
        } catch (const std::exception& e) {
            Log::Info(std::string("ZandarLog: Error add coins: ") + e.what());
            addScoreResponse = AddScoreResponse{};
        }
        if (!addScoreResponse.success)
            ShowMessage(Status::CoinsNotAdded);
        else if (cost > 0 && mode == "daily_gift")
            ShowMessage(Status::CoinsAdded);
    } else if (cost >= 2) {
        // A single coin never asks the player to log in.
        showZandarLogin();
    }
}

void ZANDAR::GetDailyGift(int gift) {
    collectCoins += gift;
    _coins += gift;
    decreaseOrIncreaseAndSaveCoins(gift, "daily_gift");
}

void ZANDAR::increaseCoinsByVisitAds(int c) {
    collectCoins += c;
    _coins += c;
    UseCoin(c);
}

// Spends from the count in memory only and does not tell the portal. With 3 coins, asking for 5
// returns false and leaves the 3 untouched.
bool ZANDAR::UseCoin(int val) {
    if (_coins < val) return false;
    _coins -= val;
    return true;
}

void ZANDAR::CollectCoin() {
    collectCoins += 1;
    _coins += 1;
}

// Asks Android for this app's own package name, then for that package's information. Any failed
// step throws to the caller, and both callers have a try block around it.
int ZANDAR::getVersionCode() {
    java::ObjectRef activity = Activity();
    const std::string name = java::Bridge::Call(activity, "getPackageName").AsString();
    java::ObjectRef pm = java::Bridge::Call(activity, "getPackageManager").AsObject();
    java::ObjectRef info = java::Bridge::Call(pm, "getPackageInfo", {name, 0}).AsObject();
    return java::Bridge::GetField(info, "versionCode").AsInt();
}

void ZANDAR::showInstallPanel() {
    try {
        java::ObjectRef pm = java::Bridge::Call(Activity(), "getPackageManager").AsObject();
        // Looked up before the branches, so a bridge failure here ends in the catch and none of
        // them runs.
        java::Value intent = java::Bridge::Call(pm, "getLaunchIntentForPackage", {kCompanionPackage});
        // In Tehran, installZandar either starts the companion app or opens its store page.
        // Elsewhere the app is started directly if installed, and otherwise the install panel is
        // shown first.
        if (InTehran()) {
            installZandar();
        } else if (!intent.IsNull()) {
            java::Bridge::Call(Activity(), "startActivity", {intent});
        } else if (installZandarPanel) {
            installZandarPanel->SetActive(true);
        }
    } catch (const std::exception& e) {
        Log::Info(std::string("ZandarLog: Error companion app: ") + e.what());
    }
}

void ZANDAR::installZandar() {
    try {
        java::ObjectRef pm = java::Bridge::Call(Activity(), "getPackageManager").AsObject();
        java::Value intent = java::Bridge::Call(pm, "getLaunchIntentForPackage", {kCompanionPackage});
        if (!intent.IsNull()) {
            java::Bridge::Call(Activity(), "startActivity", {intent});
            // Leaves only once the app has been started. A package that is not installed and a
            // failed bridge call both go on to the store page below.
            return;
        }
    } catch (const std::exception& e) {
        Log::Info(std::string("ZandarLog: Error companion app: ") + e.what());
    }
    engine::Application::OpenURL(engine::Settings::GetString("store.pagePrefix", "") + kCompanionPackage);
    if (installZandarPanel) installZandarPanel->SetActive(false);
}

void ZANDAR::hideInstallPanel() {
    if (installZandarPanel) installZandarPanel->SetActive(false);
}

void ZANDAR::closeInstallHelpPanel() {
    hideInstallPanel();
}

void ZANDAR::onRewardedVideoAdRewarded(const std::weak_ptr<engine::ads::FullScreenAd>& sender,
                                       const engine::ads::Reward& args) {
    todoAfterLogin = "onRewardedVideoAdRewarded";
    mySender = sender;
    myArgs = args;
    // The amount as the number it is ("10", "2.5").
    std::string amount = std::to_string(args.amount);
    amount.erase(amount.find_last_not_of('0') + 1);
    if (!amount.empty() && amount.back() == '.') amount.pop_back();
    Log::Info("HandleRewardedAdRewarded event received for " + amount + " " + args.type);
    if (args.type == "coins") {
        Log::Info("tapped button is: " + *tappedButton);
        if (tappedButton == BTN_GET_SCORE) saveScoreWithMultiply();
    } else if (args.type == "hourly_coins") {
        GetDailyGift(static_cast<int>(std::trunc(args.amount)));
    }
}

// Called by MyKorvelManager when an interstitial has stood in for a video. "daily_gift" is worth 1
// coin, which is below the amount that opens the login screen, and "get_extra_score" takes the
// same path as a video watched for the score. Other reasons are only remembered and logged.
void ZANDAR::onDisplayInterstitialAsRewarded(const std::string& rewardType) {
    todoAfterLogin = "onDisplayInterstitialAsRewarded";
    myRewardType = rewardType;
    Log::Info("onDisplayInterstitialAsRewarded: " + rewardType);
    if (rewardType == "daily_gift")
        GetDailyGift(1);
    else if (rewardType == "get_extra_score")
        saveScoreWithMultiply();
}

void ZANDAR::failedToShowRewardedVideo() {
    // Kept on purpose: the portal's log line ("the video is not there").
    Log::Info("ZandarLog: video amade nis");
}

void ZANDAR::getLoginStatus(const std::string& status) {
    Log::Info("response is: " + status);
    Log::Info("todoAfterLogin is: " + *todoAfterLogin);
    if (!zandarConfig) zandarConfig = ZandarConfig{};
    zandarConfig->isUserLoggedIn = "true";
    // Resumed once: a later login must not give the same reward again.
    const std::string resume = todoAfterLogin;
    if (resume == "onRewardedVideoAdRewarded") {
        onRewardedVideoAdRewarded(mySender, myArgs);
    } else if (resume == "onDisplayInterstitialAsRewarded") {
        onDisplayInterstitialAsRewarded(myRewardType);
    } else if (resume == "onSaveScoreTapped") {
        onSaveScoreTapped();
    } else {
        Log::Info("testrdrg");
        InitializeZandarSDK();
    }
    todoAfterLogin->clear();
    if (btnLoginApp) btnLoginApp->sceneObject().SetActive(false);
}

engine::Routine ZANDAR::setScoreMethod(float duration) {
    co_await engine::Wait(duration);
}

// The message is taken by value so that the coroutine frame owns it. ShowMessage passes a
// temporary, and a reference to it could dangle once that call has ended. The text stays in
// statusMessage after the wait.
engine::Routine ZANDAR::showMessageMethod(float duration, std::string message) {
    statusMessage = std::move(message);
    co_await engine::Wait(duration);
}

void ZANDAR::ShowMessage(Status s) {
    showMessageCoroutine = StartRoutine(showMessageMethod(kMessageSeconds, StatusText(s)));
}

std::string ZANDAR::StatusText(Status s) {
    switch (s) {
        case Status::SavingScore:
            return Strings::Get("portal.savingScore");
        case Status::ScoreSaved:
            return Strings::Get("portal.scoreSaved");
        case Status::ScoreNotSaved:
            return Strings::Get("portal.scoreNotSaved");
        case Status::CoinsAdded:
            return Strings::Get("portal.coinsAdded");
        case Status::CoinsNotAdded:
            return Strings::Get("portal.coinsNotAdded");
    }
    return "";
}

}  // namespace harfriz
