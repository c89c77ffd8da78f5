#pragma once
// The textures we generate in code instead of shipping image files. Each is tileable where it
// covers ground, and deterministic: the same name always gives the same pixels.
#include <string_view>
#include <vector>
#include <string>

#include "platform/render/texture.h"

namespace furrow::procedural {

// A new texture of that built-in name, or nullptr when the name is not built in.
TexturePtr Generate(std::string_view name);
std::vector<std::string> Names();
bool IsBuiltin(std::string_view name);

}  // namespace furrow::procedural
