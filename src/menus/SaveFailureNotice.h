// Tells the player, once per run, that progress cannot be saved and where: the first write
// of the save store or the preferences that did not reach the disk (engine::StorageFailures)
// raises the message dialog on the next frame. Play goes on from memory meanwhile. One sits
// in every scene (start, loading, menu, game), so the notice comes on whatever page is up;
// it counts as told once the player has closed it.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "menus/DialogueWindow.h"

namespace harfriz {

class SaveFailureNotice : public engine::Behaviour {
  public:
    void Update() override;
    // The dialog's message for a folder that cannot be written.
    static std::string Message(const std::string& where);

  private:
    engine::Ref<DialogueWindow> shown_;
};

}  // namespace harfriz
