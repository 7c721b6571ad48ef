// Killed at any moment, the game leaves coins, stars and progress in step: a writer process
// (the bot playing the shipped levels from the stored progress) is killed with SIGKILL at
// random times, and after each kill the save folder, read as the next start reads it, must
// agree with itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "board/AutoPlayer.h"
#include "board/LevelEndPage.h"
#include "board/WordMaker.h"
#include "engine/backend/headless/Harness.h"
#include "engine/platform/Paths.h"
#include "engine/scene/SceneManager.h"
#include "menus/LevelLoader.h"
#include "progress/GameClass.h"
#include "progress/ResourcesManager.h"
#include "progress/SessionData.h"
#include "progress/ShareResource.h"
#include "scenes/BoardAssembly.h"
#include "scenes/MenuScene.h"
#include "store/ORVEXAPI.h"
#include "tests/platform/TempDataFolder.h"

using namespace harfriz;
namespace fs = std::filesystem;

namespace {

// Plays on from the stored progress until killed, writing a byte to `frames` after every frame.
[[noreturn]] void Writer(const fs::path& folder, std::shared_ptr<SessionData> data, unsigned seed,
                         int frames) {
    engine::Harness::Options o;
    o.dataDir = folder;
    o.randomSeed = seed;
    engine::Harness h(o);
    engine::SceneManager::Register("Start", [] {});
    engine::SceneManager::Register("Menu", [data] { BuildMenuScene(data); });
    engine::SceneManager::Register("Game", [data] {
        BoardOptions b;
        b.datas = data;
        WordMaker* m = BuildBoard(b);
        engine::CreateObject("ResourcesManager")->AddComponent<ResourcesManager>();
        AttachLevelEnd(*m);
    });
    engine::SceneManager::Register(LevelLoader::kSceneName, BuildLevelLoaderScene);
    // The first level not yet done, as the menu would choose it.
    GameClass::currentChapter = 0;
    GameClass::currentLevel = 1;
    for (size_t c = 0; c < data->chapters.size(); ++c) {
        size_t l = 1;
        while (l < data->chapters[c].levels.size() &&
               data->IsDoneLevel(static_cast<int>(c), static_cast<int>(l)))
            ++l;
        if (l < data->chapters[c].levels.size()) {
            GameClass::currentChapter = static_cast<int>(c);
            GameClass::currentLevel = static_cast<int>(l);
            break;
        }
    }
    AutoPlayer* a = AutoPlayer::Begin(0);
    a->onLevel = nullptr;
    h.LoadScene("Game");
    for (;;) {
        h.Step(1.0f / 30);
        if (write(frames, "f", 1) != 1) _exit(1);
    }
}

// "" when the folder agrees with itself, else what does not.
std::string Disagreement(const SessionData& data) {
    int starSum = 0, prizes = 0;
    for (size_t c = 0; c < data.chapters.size(); ++c) {
        const auto& levels = data.chapters[c].levels;
        for (size_t l = 0; l < levels.size(); ++l) {
            const int ci = static_cast<int>(c), li = static_cast<int>(l);
            const int stars = SessionData::GetLevelStars(ci, li);
            starSum += stars;
            if (l == 0 || !data.IsDoneLevel(ci, li)) continue;
            prizes += levels[l].coinPrize;
            const std::string where = "level " + std::to_string(c) + "_" + std::to_string(l);
            if (stars != static_cast<int>(levels[l].chunks.size()))
                return where + " is done with " + std::to_string(stars) + " stars";
            if (l + 1 < levels.size() && data.IsLockLevel(ci, li + 1))
                return where + " is done, the next still locked";
        }
    }
    if (ResourcesManager::Stars() != starSum)
        return "star total " + std::to_string(ResourcesManager::Stars()) + ", levels hold " +
               std::to_string(starSum);
    // Extra words the bot happens to spell pay a bonus per full list: each found word has its
    // flag, the list holds those not yet paid for, and a bonus owed is not paid yet.
    int found = 0;
    for (const auto& item : nlohmann::json::parse(ORVEXAPI::GetDataPrefrences()))
        found += item["key"].get<std::string>().rfind("FoundExtra.", 0) == 0 ? 1 : 0;
    const int listed = static_cast<int>(nlohmann::json::parse(ORVEXAPI::GetString("Inventory", "[]")).size());
    const int paid = (found - listed) / 10 - ORVEXAPI::GetInt("ExtraWordsBonusPending", 0);
    const int coins = ORVEXAPI::GetInt("CoinCount", 0);
    const int expected = prizes + paid * Tunables::Shipped().extraWordCoins;
    if (coins != expected)
        return "coins " + std::to_string(coins) + ", prizes and bonuses " + std::to_string(expected);
    return "";
}

}  // namespace

TEST(SaveCrash, KilledAtRandomTheWalletAndProgressAgree) {
    harfriz_test::TempDataFolder folder;
    std::shared_ptr<SessionData> data = SessionData::LoadAsset();
    const engine::Harness::Options onFolder{.dataDir = folder.Path()};
    {
        engine::Harness first(onFolder);
        ORVEXAPI::SetBool("TutorialEnded", true);
        ORVEXAPI::SetBool("FirstLevelPrize", true);
    }

    std::mt19937 rng(20261224);
    // The kill comes after a random number of the writer's frames (a level takes about 150,
    // the loading screen included), so the points do not depend on the machine's speed.
    std::uniform_int_distribution<int> framesBeforeKill(20, 600);
    int kills = 0;
    const int runs = 20;
    for (int run = 0; run < runs; ++run) {
        int frames[2];
        ASSERT_EQ(pipe(frames), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(frames[0]);
            Writer(folder.Path(), data, static_cast<unsigned>(run + 1), frames[1]);
        }
        close(frames[1]);
        char buf[256];
        for (int seen = 0, target = framesBeforeKill(rng); seen < target;) {
            const ssize_t n = read(frames[0], buf, sizeof buf);
            if (n <= 0) break;
            seen += static_cast<int>(n);
        }
        kill(pid, SIGKILL);
        close(frames[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        kills += WIFSIGNALED(status) ? 1 : 0;

        // The next start: the store read afresh, a cut-short group finished. No engine runs
        // here while the writer is forked.
        engine::Harness next(onFolder);
        ASSERT_EQ(Disagreement(*data), "") << "after kill " << run + 1;
    }
    EXPECT_EQ(kills, runs);
    // The runs got somewhere: some levels were won and paid.
    engine::Harness last(onFolder);
    EXPECT_GT(ORVEXAPI::GetInt("CoinCount", 0), 0);
}
