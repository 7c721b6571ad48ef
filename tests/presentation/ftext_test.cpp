/*
 * Checks that Persian text is kept in logical order but shown joined and in visual order. FText
 * does this for a label on its own object, while FAInputText repeats an input field's text,
 * shaped, in a separate label. The field mirror depends on order, since a step must run before the
 * field's changes reach the label.
 */
#include "presentation/FText.h"

#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "presentation/Farsi.h"

using namespace harfriz;

namespace {
const std::string kSalam = "\u0633\u0644\u0627\u0645";  // seen lam alef meem
const std::string kSalamShaped = "\u0645\uFEFC\uFEB3";  // visual order, joined, lam-alef ligature
}  // namespace

TEST(FTextTest, KeepsTheLogicalTextAndShowsItShaped) {
    engine::Harness h;
    engine::SceneObject* o = engine::CreateObject("label");
    auto* text = o->AddComponent<engine::ui::Text>();
    auto* f = o->AddComponent<FText>();
    f->SetText(kSalam + " 12");
    EXPECT_EQ(f->text(), kSalam + " 12");
    // The runs swap places for display, so the trailing number comes first, yet its digits stay
    // "12" and do not turn into "21".
    EXPECT_EQ(text->text(), "12 " + kSalamShaped);
    f->SetText("");
    EXPECT_EQ(text->text(), "");
}

TEST(FTextTest, WithoutALabelItOnlyKeepsTheText) {
    engine::Harness h;
    auto* f = engine::CreateObject("bare")->AddComponent<FText>();
    f->SetText(kSalam);
    EXPECT_EQ(f->text(), kSalam);
    EXPECT_EQ(f->label(), nullptr);
}

TEST(FAInputTextTest, MirrorsTheFieldShapedOnEveryChange) {
    engine::Harness h;
    engine::SceneObject* o = engine::CreateObject("input");
    auto* field = o->AddComponent<engine::ui::InputField>();
    auto* mirror = o->AddComponent<FAInputText>();
    auto* shown = engine::CreateObject("shown", &o->transform())->AddComponent<engine::ui::Text>();
    mirror->fixdText = shown;
    h.Step();  // start: wires itself to the field (iF found on its own object)
    EXPECT_EQ(mirror->iF.get(), field);
    field->SetText(kSalam);
    EXPECT_EQ(shown->text(), kSalamShaped);
    field->SetText("abc");
    EXPECT_EQ(shown->text(), "abc");
}
