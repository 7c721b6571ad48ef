/*
 * Builds one answer row and updates its look. Init comes first, since it creates the letter slots
 * and sizes the backgrounds from the letter count. The setters then record where the word lies on
 * the board and switch the highlight, and CurrectAnimate pairs slots with board cells by index to
 * show the word as found.
 */
#include "board/WordAnswerPack.h"

#include "board/SeperateLetterUI.h"
#include "board/WordCell.h"
#include "engine/anim/Animation.h"
#include "presentation/Farsi.h"
#include "progress/BoardText.h"

namespace harfriz {

using engine::Vector3;

void WordAnswerPack::Init(const std::string& w) {
    transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    word = w;
    wordFix = boardtext::RemoveSpaces(word);
    fixLetters_.clear();
    for (char16_t u : boardtext::ToU16(wordFix)) fixLetters_.push_back(boardtext::UnitToU8(u));
    // Shaped for display; inner spaces kept.
    std::string shown = Farsi::ToFarsi(std::string(boardtext::Trim(word)));
    if (completeWord) completeWord->text = shown;
    if (completeWordShadow) completeWordShadow->text = shown;

    // Slots are centred on x = 0 and run right to left: 4 letters spaced 0.5 apart stand at 0.75,
    // 0.25, -0.25 and -0.75.
    const float n = static_cast<float>(fixLetters_.size());
    const float s = seprateLetterSpaces;
    float x = s * (n - 1) * 0.5f;
    engine::Transform* slots = seperateView ? &seperateView->transform() : &transform();
    for (char16_t u : boardtext::ToU16(word)) {
        if (u == u' ') continue;  // no slot and no gap
        engine::SceneObject* o = seperateLetterPrefab ? seperateLetterPrefab->Instantiate(slots) : nullptr;
        SeperateLetterUI* slot = o ? o->GetComponent<SeperateLetterUI>() : nullptr;
        if (!slot) continue;
        o->transform().SetLocalPosition({x, 0, 0});
        slot->SetText(u);
        letters.push_back(slot);
        x -= s;  // the first letter sits at the right end
    }

    // For 4 letters at 0.5 this gives a width of about 2.3 and a fullLength of 1.6; the
    // backgrounds keep their heights.
    const float width = s * n / 0.9f + 0.08f;
    if (bgRound) bgRound->size = {width, bgRound->size.y};
    if (bgComplete) bgComplete->size = {width, bgComplete->size.y};
    fullLength = s * n * 0.8f;
    if (completeView) completeView->SetActive(false);
    if (seperateView) seperateView->SetActive(true);
}

void WordAnswerPack::SetCanFound(bool b, const std::string& place) {
    canFound = b;
    if (bgRound) bgRound->sceneObject().SetActive(b);
    foundPlace = place;
}

void WordAnswerPack::SetCurrectWords(const std::vector<WordCell*>& cc) {
    currectWords.clear();
    for (WordCell* c : cc) currectWords.emplace_back(c);
}

void WordAnswerPack::CurrectAnimate(const std::vector<WordCell*>& cells) {
    found = true;
    // Slot k takes cell k, so the cells must come first letter first; the shorter list ends the
    // pairing.
    for (size_t k = 0; k < letters.size() && k < cells.size(); ++k) {
        engine::Transform* t = cells[k]->textMesh ? &cells[k]->textMesh->transform() : &cells[k]->transform();
        letters[k]->Animate(t->position(), t->lossyScale());
    }
    if (auto* a = GetComponent<engine::Animation>()) a->Play("WordAnswerTrue");
}

}  // namespace harfriz
