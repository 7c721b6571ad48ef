// The board's side of a new extra word: its letters fly from the board to the extra-words
// button, the button bumps, and the window's count follows when the letters arrive.
#include "board/ExtraWordsWindow.h"
#include "board/SeperateLetterUI.h"
#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/anim/Animation.h"
#include "engine/core/Routine.h"
#include "progress/BoardText.h"

namespace harfriz {

void WordMaker::MakeAndAnimateExtraWord(const CellList& wordCells) {
    if (extraWordSeperateLetter) {
        engine::Transform* parent = extraWordEndPos ? &extraWordEndPos->transform() : nullptr;
        for (WordCell* cell : wordCells) {
            if (!cell) continue;
            engine::SceneObject* o = extraWordSeperateLetter->Instantiate(parent);
            auto* letter = o ? o->GetComponent<SeperateLetterUI>() : nullptr;
            if (!letter) continue;
            const engine::Transform& from = cell->textMesh ? cell->textMesh->transform() : cell->transform();
            letter->Animate(from.position(), from.lossyScale());
            letter->animateFade = true;
            std::u16string t = boardtext::ToU16(cell->text());
            letter->SetText(t.empty() ? u' ' : t[0]);
        }
    }
    StartRoutine(AnimateExtraWordButtunAsync());
}

engine::Routine WordMaker::AnimateExtraWordButtunAsync() {
    if (engine::SceneObject* b = extraUiButton.get())
        if (auto* a = b->GetComponent<engine::Animation>()) a->Play();
    co_await engine::Wait(1);
    if (ExtraWordsWindow* w = extraWordWindow.get()) w->UpdateUI();
}

void WordMaker::ShowExtraWord() {
    if (ExtraWordsWindow* w = extraWordWindow.get()) w->Show();
}

}  // namespace harfriz
