// The bridge to the game portal's SDK (a Java library reached through the engine's Java
// bridge): initialises it at start and keeps the configuration it returns, adapts the
// portal buttons to the player's region, opens the portal's login screen, sends portal
// coins and scores, and opens the portal's companion app. Log lines of its own carry the
// prefix "ZandarLog: ".
//
// SDK calls (a new handle of kSdkClass for every operation, the application context first):
// initSdk(ctx, GAMENAME) -> ZandarConfig JSON; openLoginScreen(ctx, GAMENAME), answered
// later through getLoginStatus on the main thread; addScore(ctx, GAMENAME, score, versionCode,
// 0) and addCoins(ctx, GAMENAME, coins) -> AddScoreResponse JSON.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/JavaBridge.h"
#include "online/ZandarConfig.h"

namespace engine::ui {
class Button;
}

namespace harfriz {

// Kept on purpose: the game-portal bridge keeps the name scene data knows it by (docs/NAMES.md).
class ZANDAR : public engine::Behaviour {
  public:
    // ---- per-instance fields ----
    std::string GAMENAME = "plume";
    std::string BTN_GET_COIN = "btn_get_coin";
    std::string BTN_GET_SCORE = "btn_get_score";
    AddScoreResponse addScoreResponse;
    engine::RoutineHandle setScoreCoroutine, showMessageCoroutine;
    engine::Ref<engine::ui::Button> btnGetCoin, btnVisitAd, btnRetry, btnClose, btnHelp, btnCloseHelp,
        btnLoginApp, btnInstallZandar, btnCloseInstallPanel;
    engine::Ref<engine::SceneObject> helpPanel, installZandarPanel;
    // The status text the last operation chose (the portal shows none itself).
    std::string statusMessage;

    // ---- class-level fields ----
    static inline engine::PerEngine<engine::Ref<ZANDAR>> p{"ZANDAR.p"};
    static inline engine::PerEngine<std::optional<ZandarConfig>> zandarConfig{"ZANDAR.zandarConfig"};
    static constexpr const char* packageName = "tr.com.mirabex.zandarcore.HandleJobs";
    static constexpr const char* kCompanionPackage = "com.mirabex.vostrel";
    static inline engine::PerEngine<std::string> tappedButton{"ZANDAR.tappedButton"};
    static inline engine::PerEngine<std::string> todoAfterLogin{"ZANDAR.todoAfterLogin"};
    static inline engine::PerEngine<std::string> myRewardType{"ZANDAR.myRewardType"};
    static inline engine::PerEngine<std::weak_ptr<engine::ads::FullScreenAd>> mySender{"ZANDAR.mySender"};
    static inline engine::PerEngine<engine::ads::Reward> myArgs{"ZANDAR.myArgs"};
    static inline engine::PerEngine<int> collectCoins{"ZANDAR.collectCoins", 0};
    static inline engine::PerEngine<int> _coins{"ZANDAR._coins", 0};
    static inline engine::PerEngine<int> _highscore{"ZANDAR._highscore", 0};
    static inline engine::PerEngine<bool> getCoinFlag{"ZANDAR.getCoinFlag", false};
    static inline engine::PerEngine<bool> loginCanceld{"ZANDAR.loginCanceld", false};

    static int coins() { return _coins; }
    static int highscore() { return _highscore; }

    void OnCreate() override;
    void Start() override;

    void InitializeZandarSDK();
    void showZandarLogin();
    void LoginGame() { showZandarLogin(); }
    void OpenHelp();
    void CloseHelp();
    void DisplayAdPopup();
    void onWatchAdAndSaveScoreTapped() { tappedButton = BTN_GET_SCORE; }
    void onWatchAdAndGetCoinTapped() { tappedButton = BTN_GET_COIN; }
    void onSaveScoreTapped();
    void onCloseTapped() {}
    void saveScoreWithMultiply();
    void saveScoreWithoutMultiply() {}
    void saveScoreInLeaderBoard(double score);
    void decreaseOrIncreaseAndSaveCoins(int cost, const std::string& mode);
    void GetDailyGift(int gift);
    void increaseCoinsByVisitAds(int coins);
    bool UseCoin(int val);
    void CollectCoin();
    int getVersionCode();
    void showInstallPanel();
    void installZandar();
    void hideInstallPanel();
    void closeInstallHelpPanel();
    void onRewardedVideoAdRewarded(const std::weak_ptr<engine::ads::FullScreenAd>& sender,
                                   const engine::ads::Reward& args);
    void onDisplayInterstitialAsRewarded(const std::string& rewardType);
    void failedToShowRewardedVideo();
    // Called by the SDK once a login completes.
    void getLoginStatus(const std::string& status);
    engine::Routine setScoreMethod(float duration);
    engine::Routine showMessageMethod(float duration, std::string message);

    // Whether the last configuration says the player is logged in (exactly "true").
    static bool LoggedIn();

    // The status texts, Persian (visual order) under "Asia/Tehran", English elsewhere.
    enum class Status { SavingScore, ScoreSaved, ScoreNotSaved, CoinsAdded, CoinsNotAdded };
    static std::string StatusText(Status s);

  private:
    static engine::java::ObjectRef Activity();
    static engine::java::Value Context();
    static engine::java::ObjectRef NewHandle();
    void ShowMessage(Status s);
    void ReloadScene();
    void SetButtonImage(engine::ui::Button* button, const std::string& name);
};

}  // namespace harfriz
