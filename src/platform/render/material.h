#pragma once
// Materials: how a surface is shaded. One material may be shared by many renderers; changing
// it (a field's main texture, the day sky's "_Tint") changes every one of them.
//
// Scene data gives a material inline, as an object:
//   {"shader": "Standard", "color": [1, 1, 1], "mainTexture": "Grass", "mainTextureScale": [8, 8],
//    "vertexColors": "Blend", "workTexture": "PlowedSoil", "emissionColor": [0, 0, 0],
//    "smoothness": 0.2, "colors": {"_Tint": [1, 1, 1]}, "floats": {"_SunSize": 0.04}}
// or by name: "Night Sky" is the shared material of assets/materials/Night Sky.json (the same
// fields), or a built-in one ("Default", "Sprite", "Particle", "Line", "Sky", and the skies of
// the day: "Sunny2 Skybox", "DawnDusk Skybox", "StarryNight Skybox").
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/render/texture.h"

namespace furrow {

enum class ShaderKind {
  Standard,          // lit, opaque
  Unlit,             // colour and texture only, opaque
  Transparent,       // lit, alpha blended
  UnlitTransparent,  // sprites, lines, UI-like quads in the world
  Particle,          // soft particles, alpha blended, no depth writes, lit by the scene's light
  Sky,               // drawn behind everything: a gradient from "_GroundColor" over "_HorizonColor" to "_SkyColor"
};
FURROW_ENUM_NAMES(ShaderKind, "Standard", "Unlit", "Transparent", "UnlitTransparent", "Particle", "Sky");

// How a mesh's vertex colours take part.
enum class VertexColorMode {
  None,      // ignored
  Multiply,  // albedo × vertex colour
  Blend,     // worked ground: the main texture where the colour is black, `workTexture` tinted
             // by the colour where it is lit; a mesh without colours shows all unworked
};
FURROW_ENUM_NAMES(VertexColorMode, "None", "Multiply", "Blend");

class Material {
 public:
  std::string name;
  // Set when the material came by name (built-in or a file); it is written back as that name,
  // so copies of an object keep sharing it.
  std::string assetName;
  ShaderKind shader = ShaderKind::Standard;
  Color color = Color::White();
  TexturePtr mainTexture;
  Vector2 mainTextureScale{1, 1};
  Vector2 mainTextureOffset{0, 0};
  VertexColorMode vertexColors = VertexColorMode::None;
  TexturePtr workTexture;
  Color emissionColor = Color::Black();
  float smoothness = 0.2f;
  // Further named properties the shaders read ("_Tint", "_SkyColor", "_HorizonColor",
  // "_GroundColor", "_SunSize", "_Stars", ...).
  std::map<std::string, Color, std::less<>> colors;
  std::map<std::string, float, std::less<>> floats;

  // Named access: "_Color" is `color`, "_EmissionColor" is `emissionColor`; others go to `colors`.
  void SetColor(std::string_view property, Color value);
  Color GetColor(std::string_view property) const;  // white for an unset property
  bool HasColor(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property, float fallback = 0) const;
  // "_MainTex" is `mainTexture`, "_WorkTex" is `workTexture`.
  void SetTexture(std::string_view property, TexturePtr texture);
  TexturePtr GetTexture(std::string_view property) const;

  bool isTransparent() const;
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
};

using MaterialPtr = std::shared_ptr<Material>;

// Reads a material description (the object form above) into `out`. Missing textures are
// logged and shown white; a malformed value fails with `error` naming the property.
bool ParseMaterial(const Json& desc, Material& out, const std::string& asset_folder, std::string& error);
Json DescribeMaterial(const Material& m);

// The built-in material of that name, as a new copy; nullptr when there is none.
MaterialPtr BuiltinMaterial(std::string_view name);

// Shared named materials of one world (set as a world service by the presenters). Without the
// service, each reference to a named material gets its own copy.
class MaterialLibrary {
 public:
  // The shared material of that name: built-in, or <asset_folder>/materials/<name>.json.
  MaterialPtr Find(std::string_view name, const std::string& asset_folder, std::string& error);
  void Add(MaterialPtr material);
  void Clear() { by_name_.clear(); }

 private:
  std::map<std::string, MaterialPtr, std::less<>> by_name_;
};

// A named material without a library: a fresh copy each time.
MaterialPtr LoadNamedMaterial(std::string_view name, const std::string& asset_folder, std::string& error);

template <>
struct FieldCodec<MaterialPtr> {
  static Json Save(const MaterialPtr& m, SaveContext&);
  static void Load(MaterialPtr& m, const Json& j, LoadContext& ctx);
};

}  // namespace furrow
