// The object model in one include, for code that makes and scripts objects: SceneObject,
// Transform, Component and Behaviour, each in its own header.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
