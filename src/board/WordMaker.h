// The board controller of the game scene: loads the chosen level, lays each chunk's words
// out as a board of letter cells, follows the player's drags, checks the words, keeps the
// board compacted, builds the answer list and the letter tiles, and marks the words that
// can be spelled now. One per game scene, reachable as WordMaker::p.
//
// Board geometry: every cell stands on a world position with whole-number x and y and
// z = 0; after every compaction the occupied x values are consecutive and each column fills
// y = 0, 1, 2, ... without holes. Positions are compared exactly.
//
// Random draws (engine::Random) are taken exactly in the order the operations below take
// them: the first level of the first chapter reseeds with 100 so that its chunk order and
// board come out the same on every run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/scene/Prefab.h"
#include "progress/SessionData.h"

namespace engine {
class SpriteRenderer;
class VideoPlayer;
class ParticleSystem;
namespace ui {
class Text;
class Image;
}  // namespace ui
}  // namespace engine

namespace harfriz {

class WordCell;
class WordCellAnimated;
class WordAnswerPack;
class CurrentWordShower;
class ExtraWordsWindow;
class BoardKeys;

class WordMaker : public engine::Behaviour {
  public:
    using CellList = std::vector<WordCell*>;
    using Clip = std::shared_ptr<const engine::AudioClip>;
    template <class T>
    using Ref = engine::Ref<T>;

    // ---- fields, in the game's declaration order ----
    static inline engine::PerEngine<WordMaker*> p{"WordMaker.p", nullptr};
    std::shared_ptr<const engine::Prefab> sampleCell;          // a WordCell template
    std::shared_ptr<const engine::Prefab> sampleCellAnimated;  // a WordCellAnimated template
    std::vector<std::string> words;       // the chunk's target words after the ye substitution
    std::vector<std::string> foundWords;  // target words found in this chunk
    Ref<CurrentWordShower> currentWordShower;
    Ref<engine::SpriteRenderer> bg, bgBlur;
    Ref<engine::VideoPlayer> videoPlayer;
    Ref<engine::SceneObject> finishPage;
    Ref<engine::ParticleSystem> Firework;
    std::string yeFrom, yeTo;
    Ref<engine::ui::Text> timerText, rewardStarsText, endGameStarsText;
    Ref<engine::ui::Image> timerSlider;
    std::vector<Ref<engine::SceneObject>> levelStars, result_levelStars;
    Ref<engine::ui::Text> totalCoinPrizeTxt;
    Ref<engine::SceneObject> answersPackRoot;
    std::shared_ptr<const engine::Prefab> wordAnswerPackPrefab;  // a WordAnswerPack template
    Ref<engine::ui::Text> levelNo, levelTitle;
    std::shared_ptr<SessionData> datas;
    std::shared_ptr<const engine::Prefab> extraWordSeperateLetter;  // a SeperateLetterUI template
    Ref<engine::SceneObject> extraWordEndPos;
    Ref<ExtraWordsWindow> extraWordWindow;
    Ref<engine::SceneObject> extraUiButton;
    Ref<engine::SceneObject> shopWindow;
    Ref<engine::SceneObject> reArrangeBTN, magnifierBTN, lightBTN;
    Ref<engine::SceneObject> tutorialHand, tutorialHand02, firstTutorial;
    int seed = 0;
    std::vector<Clip> sounds;
    Clip winSound;
    Clip selectLetterSound, currectSound, wrongSound;
    Clip magnifierSound, reArrangeSound, lightSound, noPowerUpSound;
    std::vector<SessionData::Chunk> Chunks;  // the level's chunks in playing order
    int CurrentChunkIndex = 0;
    Ref<engine::ui::Text> RearrangeCostText, LightCostText, MagnifierCostText;
    std::vector<Ref<engine::SceneObject>> active_endWin, active_endLose;
    CellList selectedWords;
    float Timer = 0;
    bool isTutorialMode = false;
    int level = 0, chapter = 0;
    float LevelTime = 0;
    std::vector<WordAnswerPack*> listAnswerPack, wordAnswerPacks;
    float AnswersLineLength = 7;
    std::vector<WordCellAnimated*> wordcellAnimatedList;
    Ref<engine::Behaviour> scapeWindow;
    bool isStart = false;
    bool end = false;
    float timeSpeed = 1;
    bool endedTouch = false;
    engine::Vector3 fingerStartPos{};
    int currentWordLetterCount = 0;
    bool showTutHandFlag = false;
    int TotalCoinPrize = 0;
    std::vector<CellList> verticalColums, horizontralColums;
    CellList currentCells;  // the board, in placement order; owns the cells
    // Shown while paused, over the board and the answer list.
    Ref<engine::SceneObject> pausePlate;
    // Play from the keyboard or a game controller (the cursor and its runs).
    Ref<BoardKeys> boardKeys;
    // A tile counts as landed this close to its cell (world units).
    static constexpr float kLandedDistance = 0.1f;

    // ---- engine hooks (WordMaker.cpp; Update, the frame step, in WordMakerLevel.cpp) ----
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // ---- level and chunk (WordMaker.cpp) ----
    // Loads the level GameClass names and its first chunk. Bad level data, or a load that
    // stops part way, is logged as an error, told to the player in the message dialog, and
    // leaves the level unstarted (empty, nothing to win).
    void LoadLevelData();
    void LoadChunk(int chunkIndex);
    void RefreshWords();
    // The first chunk of the first level teaches the reading direction: its first word is
    // laid out to be spelled by a right-to-left drag (tried up to kDirectionLayoutTries
    // layouts, all drawn from the reseeded generator).
    bool TeachesDirection() const;
    static constexpr int kDirectionLayoutTries = 64;
    // The cells of the chunk's first word on one row, first letter rightmost, in letter
    // order; empty when the board holds no such run.
    CellList FirstWordRightToLeft() const;

    // ---- placement (WordMakerPlacement.cpp) ----
    void SetCells(const std::vector<std::string>& _words);
    WordCell* FindHieghtsInColum(float x) const;
    WordCell* FindConflict(const WordCell* cell) const;
    void VerticalOpen(const WordCell* cell);
    void HorizontalOpen(const WordCell* cell);

    // ---- gravity and compaction (WordMakerGravity.cpp) ----
    void RemoveWordCells(const CellList& cells);
    void ApplyHorizontalGravity();
    void ApplyVerticalGravity();
    WordCell* FindFirstDownestInColum(const WordCell* cell) const;
    void MakeVerticalAndHorizontalList();

    // ---- selection and word check (WordMakerSelection.cpp) ----
    void OnSelectStart();
    void OnSelectDrag();
    engine::Routine OnSelectEnd();
    // The straight run a drag pressed at `from` and held at `to` selects (world positions).
    // The keyboard's runs are built by it too, so keys and drags always agree.
    CellList RunBetween(engine::Vector3 from, engine::Vector3 to) const;
    // Makes `run` the selection: the cells' flags, the selection sound, the current word.
    void ShowSelection(CellList run);
    // Forgets the selection without judging it (a run cancelled from the keyboard).
    void DropSelection();
    bool CheckWord();
    // The target word that equals `s` once its spaces are removed; null when none.
    const std::string* Contains(const std::string& s) const;

    // ---- answer list (WordMakerAnswerList.cpp) ----
    void MakeAnswersPack();
    void HighLightPossibleWordPacks(int d);
    bool Contains(CellList& allCells, WordAnswerPack* pack);
    void ReArangeRemainWordsFree();

    // ---- hints (WordMakerHints.cpp), started by the scene's hint buttons ----
    // A hint that would find nothing to mark is refused (the button's refusal animation
    // and noPowerUpSound) and costs nothing. Otherwise each is paid with one unit of its
    // stock, else with coins; a player who can afford neither gets the refusal and
    // (except for MagnifierHelp2) the question whether to watch a video that pays the
    // price; once that video has paid, the hint is bought and used at once.
    // The magnifier: marks the first unmarked cell, in letter order, of the first possible
    // word (canFound and not found) on the cells where it can be read now.
    void MagnifierHelp();
    // The magnifier by code: marks the first unmarked cell laid out for a possible word
    // (codes word + "0", "1", ...); an index without an existing cell is skipped.
    void MagnifierHelp2();
    // The light: reveals the first unmarked slot of the first possible word not yet found.
    void LightHelp();
    // The paid rearrange: lays the remaining words out again and marks the possible words
    // of the new board at once, so no mark points at a vanished cell.
    void ReArangeRemainWords();
    // Plays one of `sounds` at random.
    void Tashvigh();

    // ---- letter tiles (WordMakerTiles.cpp) ----
    void MakeAnimatedCells();

    // ---- extra words (WordMakerExtra.cpp) ----
    // The spelled letters fly from their cells to extraWordEndPos; the button bumps.
    void MakeAndAnimateExtraWord(const CellList& wordCells);
    // Bumps extraUiButton, then refreshes the window's count a second later.
    engine::Routine AnimateExtraWordButtunAsync();
    // The extra-words button: opens the window.
    void ShowExtraWord();

    // ---- level clock and end (WordMakerLevel.cpp) ----
    // The stars this play of the level has earned so far (chunks finished in time), shown
    // beside the level's stars as "earned/stars of the level".
    int GetStarScore() const;
    // The stars of the level GameClass selects ("Star_" + chapter + "_" + level).
    int LevelStars() const;
    void SetLevelStars(int stars);
    // The last chunk is finished: prize, records, end page after 2 s.
    void OnGameEnd();
    engine::Routine TimeOut();
    engine::Routine GameEndAsync();
    // Waits `time` seconds, then calls `action` twice in a row.
    engine::Routine RunAction(std::function<void()> action, float time);
    void UpdateEndGamePage();
    // The end page's buttons and the back-key dialog.
    void NextLevel();
    void ResetGame();
    // Pause stops the clock and covers the board with pausePlate, so that it cannot be
    // studied while the clock stands.
    void SetPause();
    void SetUnPause();
    void GoToMenu();
    // The clock as shown: whole minutes and seconds of max(remaining, 0), neither padded.
    static std::string ClockText(float remaining);

    // ---- tutorial (WordMakerTutorial.cpp) ----
    void TutorialStart();

    // The first chunk's tiles have landed on the board; the clock counts from then on.
    bool boardLanded() const { return clockStarted_; }

    // Whether the chunk-complete rule has already run for the chunk being played.
    bool chunkCompleted() const { return completedChunk_ == CurrentChunkIndex; }

  private:
    // ---- level start and the frame step's drag input (WordMaker.cpp) ----
    void StartLevel(int chapter, int level);
    void FailLevelLoad(const std::string& why);
    void DispatchInput();
    // The pointer in world coordinates, through the main camera at a depth of 10.
    static engine::Vector3 PointerWorld();
    void PlayFx(const Clip& clip, float volume, float pitch);
    // Destroys every cell of the board and forgets the lines and the selection.
    void ClearBoard();

    // ---- the back-key dialog, the heads-up display, the chunk's end (WordMakerLevel.cpp) ----
    void BackKey();
    void UpdateHud();
    // Whether the level clock counts this frame (paused time aside).
    bool ClockRuns() const;
    // Every letter tile of the chunk has dropped onto its cell.
    bool TilesLanded() const;
    // Runs once per completed chunk: the next chunk after 1.2 s, or the level's end.
    engine::Routine ChunkComplete();

    // ---- placement (WordMakerPlacement.cpp) ----
    WordCell* MakeCell(const std::string& letter, std::string code, engine::Vector3 pos);

    // ---- selection (WordMakerSelection.cpp) ----
    void WrongFeedback();

    // ---- hints (WordMakerHints.cpp) ----
    struct HintPayment;
    // Refuses, pays and uses the hint; false when it was not used. `offerVideo`: a player
    // without the coins is asked about a video.
    bool UseHint(const HintPayment& hint, bool offerVideo);
    void RefuseHint(const HintPayment& hint);
    void OfferVideo(const HintPayment& hint, int price);
    bool MagnifierTarget(bool use);
    bool MagnifierByCodeTarget(bool use);
    bool LightTarget(bool use);
    bool RearrangeTarget(bool use);

    // ---- working state ----
    int completedChunk_ = -1;
    bool clockStarted_ = false;  // the first chunk's tiles have landed: the clock may run
    int starsThisPlay_ = 0;
    engine::Ref<engine::Behaviour> hintQuestion_;  // the open video question, if any
    CellList lineScratch_;                         // the working line of the highlight pass
    // Sorting space of gravity and the line lists: each cell with its position.
    struct Placed {
        float x, y;
        WordCell* cell;
    };
    std::vector<Placed> placedScratch_;
    std::vector<std::pair<float, float>> columnTops_;  // (x, next free y)
    std::vector<float> columnXs_;
};

}  // namespace harfriz
