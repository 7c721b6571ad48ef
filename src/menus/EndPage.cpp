/*
 * Builds the page shown at the end of a level as an inactive tree and hands back pointers to the
 * parts its caller has to switch, fill or listen to. The win and lose looks occupy the same place
 * on the panel and nothing here hides either, so the caller must show one group and hide the
 * other. CentredRow closes the gaps when some stars are switched off, and a short clip on the root
 * brings the page in.
 */
#include "menus/EndPage.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/MenuStyle.h"
#include "text/Strings.h"

namespace harfriz::menus {

namespace ui = engine::ui;
using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Vector2;

namespace {

// Positions of `count` items `gap` apart, centred on 0, right to left.
float RowX(int i, int count, float gap) {
    // With a gap of 170, three items stand at 170, 0 and -170, and two at 85 and -85.
    return (static_cast<float>(count - 1) / 2 - static_cast<float>(i)) * gap;
}

}  // namespace

// Counts the active children again every frame, so switching a star on or off needs no call here.
// With five stars of which two are active, those two move to 85 and -85. Each child keeps its own
// height.
void CentredRow::LateUpdate() {
    std::vector<engine::Transform*> shown;
    for (engine::Transform* c : transform().children())
        if (c->sceneObject().activeSelf()) shown.push_back(c);
    int n = static_cast<int>(shown.size());
    for (int i = 0; i < n; ++i) {
        auto& r = ui::RequireRect(shown[static_cast<size_t>(i)]->sceneObject());
        r.SetAnchoredPosition({RowX(i, n, gap), r.anchoredPosition().y});
    }
}

EndPage BuildEndPage(engine::Transform* canvas, int maxStars) {
    engine::World::BuildScope scope(engine::Engine::Get().world());
    EndPage e;
    e.root = Fill("FinishPage", canvas);
    Dimmer(&e.root->transform());
    ui::Image* panel = Panel("Panel", &e.root->transform(), {900, 1120});
    engine::Transform* p = &panel->transform();

    auto look = [&](const std::string& name, const std::string& title, const std::string& line,
                    engine::Color colour) {
        engine::SceneObject* o = Box(name, p, {820, 300}, {0, 360});
        Label("Title", &o->transform(), title, 92, {800, 140}, {0, 60}, colour);
        ui::Text* sub = Label("Line", &o->transform(), line, 44, {780, 130}, {0, -80});
        sub->SetLineSpacing(1.15f);
        return o;
    };
    e.winParts.push_back(look("Win", Strings::Get("end.winTitle"), Strings::Get("end.win"), Palette::Teal));
    e.loseParts.push_back(
        look("Lose", Strings::Get("end.loseTitle"), Strings::Get("end.lose"), Palette::Orange));

    // Zero or a negative count still gives one star, so the row has a width and the star list is
    // never empty.
    int n = std::max(1, maxStars);
    engine::SceneObject* row = Box("Stars", p, {170.0f * static_cast<float>(n), 150}, {0, 90});
    // Must equal the gap given to RowX in the loop below, or the stars would jump when the row
    // first lays itself out.
    row->AddComponent<CentredRow>()->gap = 170;
    for (int i = 0; i < n; ++i) {
        engine::SceneObject* s =
            Box("ResultStar" + std::to_string(i + 1), &row->transform(), {150, 150}, {RowX(i, n, 170), 0});
        auto* img = s->AddComponent<ui::Image>(Art::Star);
        img->SetPreserveAspect(true);
        img->SetRaycastTarget(false);
        e.stars.push_back(s);
    }

    // Coins won: shown for a win (a time-out pays nothing).
    engine::SceneObject* coins = Box("Coins", p, {420, 110}, {0, -90});
    auto* icon = Box("Icon", &coins->transform(), {90, 90}, {75, 0})->AddComponent<ui::Image>(Art::Coin);
    icon->SetRaycastTarget(false);
    e.coinsText =
        Label("CoinsText", &coins->transform(), Strings::Number(0), 64, {200, 100}, {-65, 0}, Palette::Navy);
    e.winParts.push_back(coins);

    e.nextButton =
        PillButton("NextButton", p, Art::ButtonGreen, Strings::Get("end.next"), {560, 140}, {0, -270});
    // Retry covers x from -20 to 280 and menu from -350 to -50, which leaves 30 between them.
    e.retryButton =
        PillButton("RetryButton", p, Art::ButtonRed, Strings::Get("button.retry"), {300, 120}, {130, -440});
    e.menuButton =
        PillButton("MenuButton", p, Art::ButtonRed, Strings::Get("end.menu"), {300, 120}, {-200, -440});

    // A gentle entrance each time the page is shown.
    AnimationClip in("FinishPageIn", 0.3f);
    // The panel grows from 85% to full size in 0.3 s while the page turns opaque in 0.2 s, so the
    // last part of the growth is seen at full strength. The "Panel" path must match the name given
    // to the panel above.
    AnimationCurve grow({{0, 0.85f, 0, 0}, {0.3f, 1, 0, 0}});
    in.Track("Panel", AnimatedProperty::ScaleX, grow)
        .Track("Panel", AnimatedProperty::ScaleY, grow)
        .Track(AnimatedProperty::GroupAlpha, AnimationCurve::Linear(0, 0, 0.2f, 1));
    e.root->AddComponent<engine::Animation>()->AddClip(std::move(in));
    e.root->SetActive(false);
    return e;
}

}  // namespace harfriz::menus
