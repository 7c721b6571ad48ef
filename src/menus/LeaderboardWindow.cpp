/*
 * Sends newly won words to the weekly board, reads the board back and shows it as rows or as a
 * message. Refresh starts each load and takes a new number from `request_`; that number travels
 * through SetScore, LoadBoard and their callbacks, and a reply whose number is no longer current
 * is dropped. Each load ends in ShowResult or ShowMessage, which set `state_` and switch the
 * waiting text, message and retry button to match. Rows are clones of an inactive template that
 * stays in the container.
 */
#include "menus/LeaderboardWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Prefab.h"
#include "engine/services/AndroidStandIns.h"
#include "engine/services/JavaBridge.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"
#include "menus/MenuStyle.h"
#include "online/LeaderboardSlot.h"
#include "online/ZANDAR.h"
#include "presentation/Farsi.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"
#include "text/Strings.h"

namespace harfriz {

namespace java = engine::java;
namespace ui = engine::ui;

namespace {

// ClearRows recognises clones by this name, so the template must never carry it, or it would be
// destroyed along with them.
constexpr const char* kRowName = "#";  // clones; the template keeps its own name

}  // namespace

bool LeaderboardWindow::BackendConfigured() {
    return !engine::Settings::GetString("backend.url").empty();
}

void LeaderboardWindow::Show() {
    engine::Log::Info("leader board window show ....");
    if (!_animator) _animator = FetchAnimator();
    BringToFront();
    // The window opens before the load begins, so the player sees the waiting text or a message
    // rather than a delay.
    Open(_animator.get());
    RefreshNickname();
    Refresh();
}

void LeaderboardWindow::RefreshNickname() {
    if (nicknameTxt) nicknameTxt->SetText(Farsi::ToFarsi(ORVEXAPI::nickname()));
}

void LeaderboardWindow::Refresh() {
    // Raising the number first makes replies still on their way to an earlier Refresh stale, even
    // if this call stops at the missing backend below.
    const int request = ++request_;
    // Old rows go before anything else, so they can't stay visible behind the waiting text or a
    // message.
    ClearRows();
    if (!BackendConfigured()) {
        ShowMessage(State::NotConfigured, Strings::Get("leaderboard.notConfigured"));
        return;
    }
    state_ = State::Loading;
    if (waitObject) waitObject->SetActive(true);
    if (messageTxt) messageTxt->sceneObject().SetActive(false);
    if (retryBTN) retryBTN->SetActive(false);

    // The words won since the last report go to this week's board first, so the player's row
    // is there and up to date.
    const int won = SaveRead::Int("leaderBoardScore", 0);
    const int sent = SaveRead::Int(kSentScoreKey, 0);
    // Nothing new to report: go straight to reading. This also covers a saved count that is lower
    // than the one already sent, which would otherwise give a negative score.
    if (won <= sent) {
        LoadBoard(request);
        return;
    }
    engine::Ref<LeaderboardWindow> self = this;
    // The rows show the score in tenths.
    ORVEXAPI::SetScore(kBoardTag, (won - sent) * 10, LeaderboardType::week, ScoreMode::Absolute,
                       [self, request, won](ORVEXAPI::Status s) {
                           // The Ref is tested first because the window may have been destroyed
                           // while the request was running; `request_` can't be read before that.
                           if (!self || self->request_ != request) return;
                           if (s.status != ResultStatus::Success) {
                               self->ShowMessage(State::Unreachable, Strings::Get("leaderboard.unreachable"));
                               return;
                           }
                           // Saved only after a successful send, so a failed one leaves the words
                           // to be reported by the next Refresh. It stores the captured `won`, not
                           // a fresh reading, so words won in the meantime still count as unsent.
                           ORVEXAPI::SetInt(kSentScoreKey, won);
                           self->LoadBoard(request);
                       });
}

void LeaderboardWindow::LoadBoard(int request) {
    engine::Ref<LeaderboardWindow> self = this;
    ORVEXAPI::GetLeaderboard(kBoardTag, LeaderboardType::week, [self, request](LeaderboardResult r) {
        // The same test as after SetScore: closing the window or starting another Refresh changes
        // `request_` and makes this reply stale.
        if (self && self->request_ == request) self->ShowResult(r);
    });
}

void LeaderboardWindow::ShowResult(const LeaderboardResult& result) {
    // A successful status without a row list is treated like a failure, which also keeps the
    // dereferences below valid.
    if (result.status.status != ResultStatus::Success || !result.rows) {
        ShowMessage(State::Unreachable, Strings::Get("leaderboard.unreachable"));
        return;
    }
    if (result.rows->empty()) {
        ShowMessage(State::Empty, Strings::Get("leaderboard.empty"));
        return;
    }
    if (waitObject) waitObject->SetActive(false);
    // Copied before the check for widgets, so rows() and state() report the result even when there
    // is no template or container to draw it with.
    rows_ = *result.rows;
    state_ = State::Rows;
    if (!slot || !container) return;
    for (size_t i = 0; i < rows_.size(); ++i) {
        LeaderboardSlot* row = engine::Instantiate(slot.get(), &container->transform());
        row->sceneObject().SetName(kRowName);
        // Bind receives the zero-based position in the list, so the first row gets 0.
        row->Bind(static_cast<int>(i), rows_[i]);
    }
}

// Serves the three outcomes without rows: no backend, unreachable, and an empty board.
void LeaderboardWindow::ShowMessage(State state, const std::string& text) {
    state_ = state;
    if (waitObject) waitObject->SetActive(false);
    if (messageTxt) {
        messageTxt->SetText(Farsi::ToFarsi(text));
        messageTxt->sceneObject().SetActive(true);
    }
    // Retry is offered for Unreachable alone and hidden for the other messages, so one left over
    // from an earlier failure disappears.
    if (retryBTN) retryBTN->SetActive(state == State::Unreachable);
}

void LeaderboardWindow::ClearRows() {
    // The data is cleared even without a container; only the scene objects need one.
    rows_.clear();
    if (!container) return;
    for (engine::Transform* c : container->transform().children())
        if (c->sceneObject().name() == kRowName) c->sceneObject().world().Destroy(&c->sceneObject());
}

void LeaderboardWindow::CloseButton() {
    // No request carries this new number, so replies still pending are ignored and can't fill a
    // closed window or change its state.
    ++request_;
    state_ = State::Closed;
    Close(_animator ? _animator.get() : FetchAnimator());
}

// Tries to start the installed app and returns on success. A missing activity, a null launch
// intent or a JavaError all fall through to the store page at the end.
void LeaderboardWindow::OpenCompanionApp() {
    try {
        java::ObjectRef activity =
            engine::Engine::Get().java().GetStatic(java::kPlayerClass, "currentActivity").AsObject();
        if (activity) {
            java::ObjectRef pm = java::Bridge::Call(activity, "getPackageManager").AsObject();
            java::Value intent =
                java::Bridge::Call(pm, "getLaunchIntentForPackage", {ZANDAR::kCompanionPackage});
            // getLaunchIntentForPackage gives null when the package isn't installed or has nothing
            // to launch.
            if (!intent.IsNull()) {
                java::Bridge::Call(activity, "startActivity", {intent});
                return;
            }
        }
    } catch (const java::JavaError& e) {
        // No way to start the app: the store page is the way to it.
        engine::Log::Warning(std::string("leader board window: ") + e.what());
    }
    engine::Application::OpenURL(engine::Settings::GetString("store.pagePrefix", "") +
                                 ZANDAR::kCompanionPackage);
}

namespace {

// One row: stripe, own-row highlight, rank (a trophy on the first), name and score.
std::shared_ptr<engine::Prefab> RowPrefab() {
    using namespace menus;
    return engine::Prefab::Make("LeaderboardSlot", [](engine::Transform* parent) {
        // The row reads from right to left: rank at x = 355, trophy at 300, name around 40 and
        // score at -300, within a width of 800 centred on 0.
        engine::SceneObject* row = Box("LeaderboardSlot", parent, {800, 104});
        engine::Transform* r = &row->transform();
        auto* slot = row->AddComponent<LeaderboardSlot>();
        engine::SceneObject* back = Fill("Back", r);
        back->AddComponent<ui::Image>()->SetColor({0.204f, 0.714f, 0.643f, 0.16f});
        // The stripe, highlight and badge are handed to the slot as objects, so that they can be
        // switched on and off per row.
        slot->back = back;
        engine::SceneObject* me = Fill("Me", r);
        auto* meImg = me->AddComponent<ui::Image>("art/row_chapter.svg");
        meImg->SetType(ui::ImageType::Sliced);
        meImg->SetSliceBorder({48, 48, 48, 48});
        meImg->SetColor({1.0f, 0.780f, 0.180f, 0.55f});
        slot->me = me;
        auto* badge = Box("Badge", r, {70, 70}, {300, 0})->AddComponent<ui::Image>("art/icon_trophy.svg");
        badge->SetPreserveAspect(true);
        slot->rankBadge = &badge->sceneObject();
        slot->rankTxt = Label("Rank", r, "", 44, {90, 80}, {355, 0});
        slot->nameTxt = Label("Name", r, "", 44, {440, 80}, {40, 0});
        slot->scoreTxt = Label("Score", r, "", 44, {180, 80}, {-300, 0}, Palette::Teal);
        for (ui::Text* t : row->GetComponentsInChildren<ui::Text>(true)) t->SetRaycastTarget(false);
        return row;
    });
}

}  // namespace

LeaderboardWindow* LeaderboardWindow::Build(engine::Transform* parent) {
    using namespace menus;
    engine::World::BuildScope scope(engine::Engine::Get().world());
    WindowShell<LeaderboardWindow> shell =
        BuildWindowShell<LeaderboardWindow>("LeaderboardWindow", parent, {920, 1500});
    engine::Transform* p = shell.panel;
    LeaderboardWindow* w = shell.window;
    engine::Ref<LeaderboardWindow> self = w;
    Label("Title", p, Strings::Get("leaderboard.title"), 68, {640, 110}, {0, 650}, Palette::Teal);
    w->nicknameTxt = Label("Nickname", p, "", 40, {700, 70}, {0, 560});

    ScrollList list = MakeScrollList(p, {860, 1080}, {0, -30}, 840);
    list.rows->padding = {20, 20, 14, 14};
    list.rows->spacing = 8;
    list.rows->controlChildWidth = false;
    list.rows->rowAlignment = ui::RowAlignment::Center;
    list.scroll->scrollSensitivity = 80;
    w->container = list.content;
    LeaderboardSlot* tmpl =
        RowPrefab()->Instantiate(&list.content->transform())->GetComponent<LeaderboardSlot>();
    // Kept inactive so that it never shows as a row of its own. It lives in the list's content
    // next to its clones and survives ClearRows because its name differs from kRowName.
    tmpl->sceneObject().SetActive(false);
    w->slot = tmpl;

    // The waiting text and the message share the position (0, 100). They don't overlap because
    // Refresh hides the message when it shows the waiting text, and ShowMessage does the reverse.
    w->waitObject =
        &Label("Wait", p, Strings::Get("leaderboard.wait"), 48, {760, 100}, {0, 100})->sceneObject();
    w->waitObject->SetActive(false);
    ui::Text* message = Label("Message", p, "", 46, {760, 300}, {0, 100});
    message->sceneObject().SetActive(false);
    w->messageTxt = message;
    ui::Button* retry =
        PillButton("Retry", p, Art::ButtonGreen, Strings::Get("button.retry"), {360, 130}, {0, -160});
    retry->onClick.AddListener([self] {
        // Retry goes to Refresh rather than LoadBoard, so a score that failed to send is tried
        // again too.
        if (self) self->Refresh();
    });
    retry->sceneObject().SetActive(false);
    w->retryBTN = &retry->sceneObject();

    ui::Button* close = IconButton("Close", p, Art::ButtonRed, Art::Close, 100, {-400, 660});
    close->onClick.AddListener([self] {
        if (self) self->CloseButton();
    });
    return w;
}

}  // namespace harfriz
