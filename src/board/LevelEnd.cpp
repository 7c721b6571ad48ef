// Chunk and level end, as far as the board needs them to be played through: the next chunk
// 1.2 s after a chunk is finished, the level's end after the last one, and the time-out.
// Stars, the coin prize, the end page and the progress records come with the level timer.
#include "board/WordMaker.h"
#include "engine/core/Routine.h"
#include "store/ORVEXAPI.h"

namespace harfriz {

engine::Routine WordMaker::ChunkComplete() {
    if (static_cast<size_t>(CurrentChunkIndex) + 1 < Chunks.size()) {
        co_await engine::Wait(1.2f);
        ++CurrentChunkIndex;
        LoadChunk(CurrentChunkIndex);
    } else {
        ORVEXAPI::SetBool("TutorialEnded", true);
        OnGameEnd();
    }
}

void WordMaker::OnGameEnd() { end = true; }

engine::Routine WordMaker::TimeOut() {
    end = true;
    if (finishPage) finishPage->SetActive(true);
    co_await engine::NextFrame();
}

}  // namespace harfriz
