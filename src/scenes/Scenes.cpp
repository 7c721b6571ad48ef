/*
 * Registers the scene table with the engine and chooses which scene opens first. Registration
 * follows the table's order and BuildIndexOf counts in the same table, so an index is right only
 * while both use that one order, and RegisterScenes has to run before StartGame. StartGame checks
 * the shipped data, then opens either a chosen level, passed on through GameClass, or the start
 * scene. The failures it handles are logged and returned as false before a scene is activated.
 */
#include "scenes/Scenes.h"

#include "board/AutoPlayer.h"
#include "board/NeverWords.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "progress/GameClass.h"
#include "progress/ShareResource.h"
#include "scenes/GameData.h"
#include "scenes/GameScene.h"
#include "scenes/OnlineServices.h"
#include "scenes/SceneList.h"
#include "scenes/StartupClock.h"
#include "text/Strings.h"

namespace harfriz {

namespace {

int BuildIndexOf(const std::string& name) {
    const auto& list = SceneList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string Plural(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string CheckLevelChoice(const SessionData& data, int chapter, int level) {
    // Numbers in messages count from 1, as on the command line.
    const size_t chapters = data.chapters.size();
    // The chapter is checked before the level because it indexes the list the level is checked
    // against. With two chapters, index 2 is refused as "there is no chapter 3".
    if (chapter < 0 || static_cast<size_t>(chapter) >= chapters)
        return "there is no chapter " + std::to_string(chapter + 1) + ": the level data (" + data.source +
               ") has " + Plural(chapters, "chapter", "chapters");
    const size_t levels = data.chapters[static_cast<size_t>(chapter)].levels.size();
    if (level < 0 || static_cast<size_t>(level) >= levels)
        return "chapter " + std::to_string(chapter + 1) + " has no level " + std::to_string(level + 1) +
               ": it has " + Plural(levels, "level", "levels");
    return {};
}

bool StartGame(const StartOptions& options) {
    // Bad shipped data (the tunables, the string tables and the ui.* settings, the never-words
    // list) stops the game here, with the file, the entry and the problem, rather than a level
    // later playing with defaults.
    auto refuse = [](const std::exception& e) {
        // Returns false so that each catch below can log and leave in one statement.
        engine::Log::Error(std::string("cannot start: ") + e.what());
        return false;
    };
    try {
        // These calls are made for the errors they throw; their results are not used here.
        Tunables::Shipped();
        Strings::Check();
        NeverWords::Shipped();
    } catch (const TunablesError& e) {
        return refuse(e);
    } catch (const StringsError& e) {
        return refuse(e);
    } catch (const NeverWordsError& e) {
        return refuse(e);
    }
    // The autoplayer is made before any scene, so its frame step comes before the board's.
    if (options.autoplayLevels > 0) AutoPlayer::Begin(options.autoplayLevels);
    // Setting either option is enough to enter, but both are needed to pass: chapter 0 with level
    // left at -1 is refused as "chapter 1 has no level 0".
    if (options.chapter >= 0 || options.level >= 0) {
        std::shared_ptr<SessionData> data;
        try {
            data = GameData();
        } catch (const LevelDataError& e) {
            engine::Log::Error(std::string("cannot open a level: ") + e.what());
            return false;
        }
        if (std::string problem = CheckLevelChoice(*data, options.chapter, options.level); !problem.empty()) {
            engine::Log::Error("cannot open chapter " + std::to_string(options.chapter + 1) + ", level " +
                               std::to_string(options.level + 1) + ": " + problem);
            return false;
        }
        // Set before the scene is activated, so the choice is in place when the game scene is
        // built.
        GameClass::currentChapter = options.chapter;
        GameClass::currentLevel = options.level;
        StartupClock::Begin();
        engine::SceneManager::Activate(BuildIndexOf(kGameScene));
        return true;
    }
    StartupClock::Begin();
    engine::SceneManager::Activate(0);
    return true;
}

void RegisterScenes() {
    RegisterDesktopStandIns();
    // Keep the table's order here; the indices passed to Activate depend on it.
    for (const SceneEntry& e : SceneList()) engine::SceneManager::Register(e.name, e.build);
}

}  // namespace harfriz
