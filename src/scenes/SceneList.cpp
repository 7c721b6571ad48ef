#include "scenes/SceneList.h"

namespace harfriz {

const std::vector<SceneEntry>& SceneList() {
    static const std::vector<SceneEntry> list = {
        {"Start", BuildStartScene},
    };
    return list;
}

}  // namespace harfriz
