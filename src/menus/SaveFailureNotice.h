// Tells the player, once per run, that progress cannot be saved and where: the first write
// of the save store or the preferences that did not reach the disk (engine::StorageFailures)
// raises the message dialog. Play goes on from memory meanwhile. One sits on the dialog
// canvas of every scene that raises dialogs.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace harfriz {

class SaveFailureNotice : public engine::Behaviour {
  public:
    void Update() override;
    // The dialog's message for a folder that cannot be written.
    static std::string Message(const std::string& where);
};

}  // namespace harfriz
