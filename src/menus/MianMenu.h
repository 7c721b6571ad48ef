// The menu scene's controller, as far as other scenes need it: the process-wide request
// to open the chapter list as soon as the menu starts (set when a level is left for the
// menu, consumed by the first menu start that sees it).
#pragma once

#include "engine/core/Object.h"

namespace harfriz {

class MianMenu : public engine::Behaviour {
public:
    static inline bool autoShowMap = false;
};

}  // namespace harfriz
