/*
 * Plays a level by stepping the game scene with a bot and condenses the runs into one report line.
 * SolveLevel calls PlayOnce once per seed; each call builds its own harness, sets up the scene,
 * steps frames until the game quits or a time limit passes, and fills a SeedRun. LevelReport::Line
 * then folds the runs into minimums, maximums and a list of failures. The chapter, level and
 * current board are reached through static members, so runs must follow one another rather than
 * overlap.
 */
#include "Solver.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "board/AutoPlayer.h"
#include "board/LevelEndPage.h"
#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/backend/headless/Harness.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "progress/GameClass.h"
#include "progress/ResourcesManager.h"
#include "scenes/BoardAssembly.h"
#include "store/ORVEXAPI.h"

namespace harfriz::levels {

namespace {

// Height is the y of the topmost live cell plus 1, so a cell at y 0 counts as 1 and gaps beneath a
// cell are included. Cells marked as destroyed do not count.
int TallestColumn(const WordMaker& m) {
    int tallest = 0;
    for (const WordCell* c : m.currentCells)
        if (c && !c->IsDestroy)
            tallest = std::max(tallest, static_cast<int>(c->transform().position().y) + 1);
    return tallest;
}

// Rows at the same local y form one line, so the number of distinct y values is the number of
// lines: rows at 0, 0 and -1.5 make two.
int AnswerLines(const WordMaker& m) {
    std::set<float> ys;
    for (const auto& row : m.listAnswerPack)
        if (row) ys.insert(row->transform().localPosition().y);
    return static_cast<int>(ys.size());
}

std::string Range(float lo, float hi, const char* format) {
    char a[32], b[32];
    std::snprintf(a, sizeof a, format, static_cast<double>(lo));
    std::snprintf(b, sizeof b, format, static_cast<double>(hi));
    // Compares the printed text, not the numbers: 12.31 and 12.34 under "%.1f" both read "12.3"
    // and are shown once, while 12.3 and 12.4 give "12.3-12.4".
    return std::string(a) == b ? a : std::string(a) + "-" + b;
}

}  // namespace

SeedRun PlayOnce(std::shared_ptr<SessionData> data, int chapter, int level, unsigned seed) {
    engine::Harness::Options options;
    options.randomSeed = seed;
    engine::Harness h(options);
    // The lambda holds its own shared_ptr copy, so the data lives as long as the registered scene
    // builder. It only runs once the scene loads, after the chapter and level below have been set.
    engine::SceneManager::Register("Game", [data] {
        BoardOptions o;
        o.datas = data;
        WordMaker* m = BuildBoard(o);
        engine::CreateObject("ResourcesManager")->AddComponent<ResourcesManager>();
        AttachLevelEnd(*m);
    });
    ORVEXAPI::SetBool("TutorialEnded", true);
    GameClass::currentChapter = chapter;
    GameClass::currentLevel = level;

    SeedRun run;
    run.seed = seed;
    const auto& lv = data->chapters[static_cast<size_t>(chapter)].levels[static_cast<size_t>(level)];
    run.maxStars = static_cast<int>(lv.chunks.size());

    AutoPlayer* bot = AutoPlayer::Begin(1);
    bot->onLevel = nullptr;
    h.LoadScene("Game");
    // The clock ends the level by itself; the margin covers the end page and a stuck bot.
    const float limit = static_cast<float>(lv.time) + 10;
    float played = 0;
    // `played` counts game time, not real time. A 60 second level stops after 70 game seconds,
    // about 2100 frames at 30 per second.
    while (!h.engine().quitRequested() && played < limit) {
        h.Step(kSolveFrameSeconds);
        played += kSolveFrameSeconds;
        if (h.engine().input().pointerUp) ++run.moves;
        // There may be no board in a given frame. The figures are sampled every frame and only the
        // largest kept, since cells disappear during play and each chunk has its own answer list.
        if (const WordMaker* m = WordMaker::p) {
            run.tallestColumn = std::max(run.tallestColumn, TallestColumn(*m));
            run.answerLines = std::max(run.answerLines, AnswerLines(*m));
            run.seconds = m->Timer;
        }
    }
    // A run cut off by the limit may have no result; `won` then stays false and `seconds` keeps
    // the last board timer read above.
    if (!bot->results.empty()) {
        run.won = bot->results.front().won;
        run.seconds = bot->results.front().seconds;
    }
    // Read before returning, while this run's harness and its save store still exist.
    run.stars = SessionData::GetLevelStars(chapter, level);
    return run;
}

LevelReport SolveLevel(std::shared_ptr<SessionData> data, int chapter, int level, int seeds) {
    LevelReport r;
    r.chapter = chapter;
    r.level = level;
    r.levelTime = static_cast<float>(
        data->chapters[static_cast<size_t>(chapter)].levels[static_cast<size_t>(level)].time);
    for (int s = 1; s <= seeds; ++s)
        r.runs.push_back(PlayOnce(data, chapter, level, static_cast<unsigned>(s)));
    return r;
}

// With no runs this is true, as all_of is for an empty range.
bool LevelReport::allStars() const {
    return std::all_of(runs.begin(), runs.end(), [](const SeedRun& s) { return s.allStars(); });
}

std::string LevelReport::Line(const SessionData& data) const {
    const auto& lv = data.chapters[static_cast<size_t>(chapter)].levels[static_cast<size_t>(level)];
    // The minimums start far above real values so that the first run replaces them. `won` counts
    // seeds that took every star, which is stricter than SeedRun::won.
    int won = 0, minStars = 1 << 30, maxMoves = 0, minMoves = 1 << 30, tallest = 0, lines = 0;
    float minTime = 1e30f, maxTime = 0;
    std::string failed;
    for (const SeedRun& s : runs) {
        won += s.allStars();
        minStars = std::min(minStars, s.stars);
        minMoves = std::min(minMoves, s.moves);
        maxMoves = std::max(maxMoves, s.moves);
        minTime = std::min(minTime, s.seconds);
        maxTime = std::max(maxTime, s.seconds);
        tallest = std::max(tallest, s.tallestColumn);
        lines = std::max(lines, s.answerLines);
        if (!s.allStars()) {
            char buf[96];
            // Failures read like "seed 2: 3 of 4 stars; seed 5: 1 of 4 stars, not finished".
            std::snprintf(buf, sizeof buf, "%sseed %u: %d of %d stars%s", failed.empty() ? "" : "; ", s.seed,
                          s.stars, s.maxStars, s.won ? "" : ", not finished");
            failed += buf;
        }
    }
    const int maxStars = runs.empty() ? 0 : runs.front().maxStars;
    std::string out = "chapter " + std::to_string(chapter + 1) + ", level " + std::to_string(level + 1) +
                      " \"" + lv.title + "\": " + (allStars() ? "won" : "NOT WON") + " with every star on " +
                      std::to_string(won) + " of " + std::to_string(runs.size()) + " seeds";
    // Leaving here keeps the untouched starting minimums out of the text.
    if (runs.empty()) return out;
    out += ", stars " +
           (minStars == maxStars ? std::to_string(maxStars)
                                 : std::to_string(minStars) + "-" + std::to_string(maxStars)) +
           " of " + std::to_string(maxStars) + ", moves " +
           Range(static_cast<float>(minMoves), static_cast<float>(maxMoves), "%.0f") + ", time " +
           Range(minTime, maxTime, "%.1f") + " of " + Range(levelTime, levelTime, "%.0f") + " s" +
           ", tallest column " + std::to_string(tallest) + ", answer lines " + std::to_string(lines);
    if (!failed.empty()) out += " (" + failed + ")";
    return out;
}

}  // namespace harfriz::levels
