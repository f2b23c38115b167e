#pragma once
// The render shapes belong to the renderer.

#include "Renderer/MatShape.h"
#include "Renderer/Shape.h"
