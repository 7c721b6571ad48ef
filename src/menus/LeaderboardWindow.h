// The leaderboard window: this week's board of the backend ("main" board, week period), with
// the player's own row marked. Opening it first sends the words the player has won since the
// last time (the "leaderBoardScore" count) to the week's board, then reads the board back.
// Without a backend ("backend.url" empty), or when it cannot be reached, the window says so
// in a sentence instead of rows; an empty board invites the player to win a level.
//
// The game portal's companion app shows the portal's own boards: OpenCompanionApp starts it,
// or opens its store page when it is missing ("store.pagePrefix" followed by the package id).
#pragma once

#include <string>

#include "menus/Window.h"
#include "store/OrvexTypes.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace harfriz {

class LeaderboardSlot;

class LeaderboardWindow : public Window {
  public:
    enum class State { Closed, Loading, Rows, Empty, NotConfigured, Unreachable };
    static constexpr const char* kBoardTag = "main";
    // Save-store key: the "leaderBoardScore" count already added to a week's board.
    static constexpr const char* kSentScoreKey = "leaderboard.sentScore";

    engine::Ref<engine::Animator> _animator;
    engine::Ref<LeaderboardSlot> slot;  // the row template (inactive), cloned into `container`
    engine::Ref<engine::SceneObject> container;
    engine::Ref<engine::SceneObject> waitObject;
    engine::Ref<engine::ui::Text> nicknameTxt;
    engine::Ref<engine::SceneObject> tutHand;
    engine::Ref<engine::SceneObject> inMenu_tutHand;
    engine::Ref<engine::ui::Text> messageTxt;   // why there are no rows
    engine::Ref<engine::SceneObject> retryBTN;  // shown when the backend could not be reached

    // Logs, opens the window and loads the week's board.
    void Show();
    // Loads the board again (the retry button).
    void Refresh();
    // Closes by the window convention ("show" false on `_animator`); a reply still on its
    // way is then ignored.
    void CloseButton();
    void OpenCompanionApp();

    State state() const { return state_; }
    // The rows shown, in order.
    const std::vector<LeaderboardRow>& rows() const { return rows_; }
    static bool BackendConfigured();

    void CustomAwake() override {}
    void Start() override {}
    void ChangeNickname() {}
    void RefreshNickname();
    void anim_OnClosed() override {}

    // A ready-made window under `parent` (a canvas): title, the player's name, the row list
    // with its row template, the waiting and message texts, retry and close, hidden.
    static LeaderboardWindow* Build(engine::Transform* parent);

  private:
    void LoadBoard(int request);
    void ShowResult(const LeaderboardResult& result);
    void ShowMessage(State state, const std::string& text);
    void ClearRows();

    State state_ = State::Closed;
    int request_ = 0;  // replies of an earlier opening are ignored
    std::vector<LeaderboardRow> rows_;
};

}  // namespace harfriz
