/*
 * Turns JSON or a name into a material and back, and gives access to its properties by name. A
 * load starts in the field codec: an inline object is parsed into a fresh material, while a name
 * goes through the world's library if there is one, then to the built-in materials, then to a
 * file. The asset name set along the way decides how the material is saved: as that name, or
 * spelled out in full when it is empty.
 */
#include "platform/render/material.h"

#include "platform/runtime/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"

namespace furrow {

// The two names with members of their own never enter the map, so there is one place to read each
// from.
void Material::SetColor(std::string_view property, Color value) {
  if (property == "_Color") color = value;
  else if (property == "_EmissionColor") emissionColor = value;
  else colors.insert_or_assign(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
  if (property == "_Color") return color;
  if (property == "_EmissionColor") return emissionColor;
  auto it = colors.find(property);
  return it == colors.end() ? Color::White() : it->second;
}

// Tells an unset property from one set to white, which GetColor cannot; the two member colours
// count as present even when never assigned.
bool Material::HasColor(std::string_view property) const {
  return property == "_Color" || property == "_EmissionColor" || colors.count(property) > 0;
}

// Both names reach the same member, so a value set as "_Glossiness" reads back as "_Smoothness".
void Material::SetFloat(std::string_view property, float value) {
  if (property == "_Glossiness" || property == "_Smoothness") smoothness = value;
  else floats.insert_or_assign(std::string(property), value);
}

// The fallback plays no part for the two smoothness names, which have a value at any time.
float Material::GetFloat(std::string_view property, float fallback) const {
  if (property == "_Glossiness" || property == "_Smoothness") return smoothness;
  auto it = floats.find(property);
  return it == floats.end() ? fallback : it->second;
}

// Any name but "_WorkTex" means the main texture, here and in GetTexture.
void Material::SetTexture(std::string_view property, TexturePtr texture) {
  if (property == "_WorkTex") workTexture = std::move(texture);
  else mainTexture = std::move(texture);
}

TexturePtr Material::GetTexture(std::string_view property) const {
  return property == "_WorkTex" ? workTexture : mainTexture;
}

bool Material::isTransparent() const {
  return shader == ShaderKind::Transparent || shader == ShaderKind::UnlitTransparent ||
         shader == ShaderKind::Particle;
}

namespace {

// Four numbers are tried before three: [1, 0, 0, 0.5] keeps its alpha, [1, 0, 0] gets 1.
bool ReadColor(const Json& j, Color& out) {
  float f[4];
  if (JsonToFloats(j, f, 4)) out = {f[0], f[1], f[2], f[3]};
  else if (JsonToFloats(j, f, 3)) out = {f[0], f[1], f[2], 1};
  else return false;
  return true;
}

// Returns false only for a value of the wrong type. Null clears the texture, and a name that
// cannot be found is logged and replaced by white, so the rest of the material still loads.
bool ReadTexture(const Json& j, TexturePtr& out, const std::string& folder, const std::string& what) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string()) return false;
  std::string error;
  out = FindTexture(j.get<std::string>(), folder, error);
  if (!out) {
    log::Error(what + ": " + error + "; using a white texture");
    out = WhiteTexture();
  }
  return true;
}

// The position in the name table becomes the enum value, so the table must follow the order of the
// enumerators: "Transparent" at index 2 gives ShaderKind::Transparent. Case matters, and `out`
// stays as it was when nothing matches.
template <class E>
bool ReadEnum(const Json& j, E& out) {
  if (!j.is_string()) return false;
  const auto& names = EnumNames<E>::names;
  for (size_t i = 0; i < std::size(names); ++i)
    if (names[i] == j.get<std::string>()) {
      out = static_cast<E>(i);
      return true;
    }
  return false;
}

}  // namespace

// Keys that are absent leave their members alone. Reading stops at the first bad key with the
// earlier ones already applied, so callers here parse into a new material and drop it on failure.
bool ParseMaterial(const Json& desc, Material& m, const std::string& folder, std::string& error) {
  if (!desc.is_object()) {
    error = "expected a material name or object";
    return false;
  }
  for (auto it = desc.begin(); it != desc.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = it.value();
    bool ok = true;
    float f[2];
    if (IsNoteKey(key)) continue;
    // The comma expression assigns and then yields true, and && skips it when the type is wrong,
    // so a bad value changes nothing.
    if (key == "name") ok = v.is_string() && (m.name = v.get<std::string>(), true);
    else if (key == "shader") ok = ReadEnum(v, m.shader);
    else if (key == "vertexColors") ok = ReadEnum(v, m.vertexColors);
    else if (key == "color") ok = ReadColor(v, m.color);
    else if (key == "emissionColor") ok = ReadColor(v, m.emissionColor);
    else if (key == "mainTexture") ok = ReadTexture(v, m.mainTexture, folder, "material " + m.name);
    else if (key == "workTexture") ok = ReadTexture(v, m.workTexture, folder, "material " + m.name);
    else if (key == "mainTextureScale") ok = JsonToFloats(v, f, 2) && (m.mainTextureScale = {f[0], f[1]}, true);
    else if (key == "mainTextureOffset") ok = JsonToFloats(v, f, 2) && (m.mainTextureOffset = {f[0], f[1]}, true);
    else if (key == "smoothness") ok = JsonToFloat(v, m.smoothness);
    else if (key == "colors") {
      // `ok` is tested before each entry, so a value that is not an object, or the first bad
      // colour, ends the loop. Going through SetColor means "_Color" in here sets the member, not
      // a map entry.
      ok = v.is_object();
      for (auto c = v.begin(); ok && c != v.end(); ++c) {
        Color col;
        ok = ReadColor(c.value(), col);
        if (ok) m.SetColor(c.key(), col);
      }
    } else if (key == "floats") {
      ok = v.is_object();
      for (auto c = v.begin(); ok && c != v.end(); ++c) {
        float value;
        ok = JsonToFloat(c.value(), value);
        if (ok) m.SetFloat(c.key(), value);
      }
    } else {
      error = "unknown material property \"" + key + "\"";
      return false;
    }
    if (!ok) {
      error = "bad value for material property \"" + key + "\"";
      return false;
    }
  }
  return true;
}

// The name, work texture and property maps are written only when they hold something.
Json DescribeMaterial(const Material& m) {
  SaveContext ctx;
  Json out{{"shader", EnumName(m.shader)},
           {"color", FieldCodec<Color>::Save(m.color, ctx)},
           {"mainTexture", FieldCodec<TexturePtr>::Save(m.mainTexture, ctx)},
           {"mainTextureScale", FieldCodec<Vector2>::Save(m.mainTextureScale, ctx)},
           {"vertexColors", EnumName(m.vertexColors)},
           {"emissionColor", FieldCodec<Color>::Save(m.emissionColor, ctx)},
           {"smoothness", FloatToJson(m.smoothness)}};
  if (!m.name.empty()) out["name"] = m.name;
  if (m.workTexture) out["workTexture"] = FieldCodec<TexturePtr>::Save(m.workTexture, ctx);
  if (!m.colors.empty()) {
    Json& colors = out["colors"] = Json::object();
    for (const auto& [k, c] : m.colors) colors[k] = FieldCodec<Color>::Save(c, ctx);
  }
  if (!m.floats.empty()) {
    Json& floats = out["floats"] = Json::object();
    for (const auto& [k, v] : m.floats) floats[k] = FloatToJson(v);
  }
  return out;
}

// The asset name is set before the name is recognised; for an unknown name the new material is
// simply dropped.
MaterialPtr BuiltinMaterial(std::string_view name) {
  auto m = std::make_shared<Material>();
  m->name = m->assetName = std::string(name);
  std::string unused;
  if (name == "Default") return m;
  if (name == "Sprite" || name == "Line") {
    m->shader = ShaderKind::UnlitTransparent;
    return m;
  }
  if (name == "Particle") {
    m->shader = ShaderKind::Particle;
    m->mainTexture = FindTexture("Smoke", "", unused);
    return m;
  }
  // The skies of the day-night cycle: day, dawn and dusk, night.
  auto sky = [&](Color zenith, Color horizon, Color ground, float sun, float stars) {
    // Fills the `m` created above and returns it. Night passes sun size 0 and stars 1; the other
    // skies pass a positive sun size and no stars.
    m->shader = ShaderKind::Sky;
    m->SetColor("_SkyColor", zenith);
    m->SetColor("_HorizonColor", horizon);
    m->SetColor("_GroundColor", ground);
    m->SetColor("_Tint", Color::White());
    m->SetFloat("_SunSize", sun);
    m->SetFloat("_Stars", stars);
    return m;
  };
  if (name == "Sky" || name == "Sunny2 Skybox")
    return sky({0.32f, 0.52f, 0.85f}, {0.75f, 0.84f, 0.92f}, {0.36f, 0.36f, 0.33f}, 0.03f, 0);
  if (name == "DawnDusk Skybox")
    return sky({0.28f, 0.3f, 0.55f}, {0.95f, 0.6f, 0.38f}, {0.3f, 0.25f, 0.24f}, 0.05f, 0);
  if (name == "StarryNight Skybox")
    return sky({0.02f, 0.03f, 0.1f}, {0.08f, 0.1f, 0.22f}, {0.04f, 0.04f, 0.06f}, 0, 1);
  return nullptr;
}

// Built-in names win, so a file called Sky.json is not looked at. A name with a slash, a backslash
// or ".." is refused before it becomes part of a path.
MaterialPtr LoadNamedMaterial(std::string_view name, const std::string& folder, std::string& error) {
  if (MaterialPtr m = BuiltinMaterial(name)) return m;
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.find("..") != std::string_view::npos) {
    error = "bad material name \"" + std::string(name) + "\"";
    return nullptr;
  }
  const std::string path = folder + "/materials/" + std::string(name) + ".json";
  Json desc;
  if (!ReadJsonFile(path, desc, error)) return nullptr;
  auto m = std::make_shared<Material>();
  // Set before parsing so that texture errors can name the material. A "name" key in the file may
  // replace `name`, but `assetName` keeps the name it was looked up by, which is what Save writes.
  m->name = m->assetName = std::string(name);
  if (!ParseMaterial(desc, *m, folder, error)) {
    error = path + ": " + error;
    return nullptr;
  }
  return m;
}

// Entries are keyed by name alone, so the folder matters only until a name is first found.
// Failures are not stored, and the next call tries again.
MaterialPtr MaterialLibrary::Find(std::string_view name, const std::string& folder, std::string& error) {
  if (auto it = by_name_.find(name); it != by_name_.end()) return it->second;
  MaterialPtr m = LoadNamedMaterial(name, folder, error);
  if (m) by_name_.emplace(std::string(name), m);
  return m;
}

// Replaces an entry of the same name; holders of the old pointer keep the old material.
void MaterialLibrary::Add(MaterialPtr material) {
  if (material) by_name_.insert_or_assign(material->name, std::move(material));
}

// A named material is saved as its name alone, without any changes made to it since loading.
Json FieldCodec<MaterialPtr>::Save(const MaterialPtr& m, SaveContext&) {
  if (!m) return nullptr;
  if (!m->assetName.empty()) return m->assetName;
  return DescribeMaterial(*m);
}

// A bad inline object leaves `m` as it was, since it is assigned only after parsing succeeds; a
// name that fails to load leaves it null. Both report through the context.
void FieldCodec<MaterialPtr>::Load(MaterialPtr& m, const Json& j, LoadContext& ctx) {
  const std::string folder = ctx.world() ? ctx.world()->scenes().assetFolder() : std::string();
  std::string error;
  if (j.is_null()) {
    m.reset();
  } else if (j.is_string()) {
    MaterialLibrary* library = ctx.world() ? ctx.world()->Service<MaterialLibrary>() : nullptr;
    const std::string name = j.get<std::string>();
    m = library ? library->Find(name, folder, error) : LoadNamedMaterial(name, folder, error);
    if (!m) ctx.Fail(error);
  } else {
    auto fresh = std::make_shared<Material>();
    if (ParseMaterial(j, *fresh, folder, error)) m = fresh;
    else ctx.Fail(error);
  }
}

}  // namespace furrow
