// Holds the mesh an object shows (drawn by its MeshRenderer).
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
