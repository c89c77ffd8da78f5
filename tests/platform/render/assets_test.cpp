// Textures, sprites and materials as scene data names them: our PNGs read back the right way
// up, a missing picture is logged and shown white, named materials are shared (also by
// copies of an object), and inline materials carry their named colours such as "_Tint".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/material.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_components.h"
#include "platform/render/sprite.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "support/temp_dir.h"

namespace furrow::test {
namespace {

// Goes through a real file so that the writer and the reader must agree on row order. The buffer's
// first row is y = 0, the bottom: if just one side flipped the rows, (0, 0) would read blue
// instead of red.
TEST(Textures, PngRoundTripKeepsRowsBottomUp) {
  TempDir dir;
  // 2 × 2: red, green on the bottom row; blue, white on the top.
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  std::string error;
  ASSERT_TRUE(SavePng(dir.File("tiny.png"), 2, 2, rgba, error)) << error;
  TexturePtr t = LoadPng(dir.File("tiny.png"), error);
  ASSERT_NE(t, nullptr) << error;
  EXPECT_EQ(t->GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(t->GetPixel(1, 0), Color(0, 1, 0, 1));
  EXPECT_EQ(t->GetPixel(0, 1), Color(0, 0, 1, 1));
  // The texture is named after its file, without folder or extension.
  EXPECT_EQ(t->name(), "tiny");
}

// Generated textures are painted on first read, whichever way it comes, and always alike.
TEST(Textures, GeneratedPixelsAreMadeOnFirstReadTheSameEveryTime) {
  // Each name is generated twice, because a texture has just one first read: one copy spends it on
  // GetPixel, the other on pixels(). Both must end up with the same bytes.
  for (const std::string& name : procedural::Names()) {
    TexturePtr by_pixel = procedural::Generate(name), by_buffer = procedural::Generate(name);
    ASSERT_TRUE(by_pixel && by_buffer) << name;
    EXPECT_EQ(by_pixel->width(), by_buffer->width()) << name;
    const int x = by_pixel->width() / 2, y = by_pixel->height() / 2;
    const Color c = by_pixel->GetPixel(x, y);  // the first read of this one
    const std::vector<uint8_t>& px = by_buffer->pixels();
    // Four bytes a pixel, RGBA, with no padding between rows.
    ASSERT_EQ(px.size(), static_cast<size_t>(by_buffer->width() * by_buffer->height() * 4)) << name;
    EXPECT_EQ(by_buffer->GetPixel(x, y), c) << name;
    EXPECT_EQ(by_pixel->pixels(), px) << name;
  }
  EXPECT_EQ(procedural::Generate("White")->GetPixel(1, 1), Color::White());
  // An unknown name gives null, not a blank or white texture.
  EXPECT_EQ(procedural::Generate("NoSuchTexture"), nullptr);
}

TEST(Textures, BadFilesAndNamesAreRefused) {
  TempDir dir;
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before LoadPng opens it.
  std::ofstream(dir.File("broken.png")) << "not a picture";
  std::string error;
  EXPECT_EQ(LoadPng(dir.File("broken.png"), error), nullptr);
  EXPECT_NE(error.find("broken.png"), std::string::npos);
  // A name with a path separator or an empty one gives null and a message. The error is cleared
  // each round, or the message from the round before would satisfy the check.
  for (const char* name : {"../secret", "a/b", ""}) {
    error.clear();
    EXPECT_EQ(FindTexture(name, dir.path().string(), error), nullptr) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

// Builds a small asset folder on disk and points a world at it, so that the tests resolve names
// through the same folder and library as a scene load.
class SceneAssets : public testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderComponents();
    std::filesystem::create_directories(dir_.path() / "scenes");
    std::filesystem::create_directories(dir_.path() / "materials");
    std::filesystem::create_directories(dir_.path() / "textures");
    std::ofstream(dir_.path() / "scenes" / "scenes.json") << R"({"scenes": ["A"]})";
    std::ofstream(dir_.path() / "materials" / "Day Sky.json")
        << R"({"shader": "Sky", "colors": {"_SkyColor": [0.2, 0.4, 0.8], "_Tint": [1, 1, 1]}})";
    std::string error;
    SavePng((dir_.path() / "textures" / "Stripes.png").string(), 1, 1, {10, 20, 30, 255}, error);
    ASSERT_TRUE(world_.scenes().SetAssetFolder(dir_.path().string(), &error)) << error;
    // Handed over by address: the library stays the fixture's, so a test can query the very
    // instance that the loads filled.
    world_.SetService(&library_);
  }
  // Takes just the object array and wraps it in the scene's outer braces. The object must be
  // called "Thing"; without it, or without a MeshRenderer on it, the result is null, so callers
  // assert on it first. The check inside is an EXPECT because gtest's ASSERT macros need a
  // function returning void.
  MeshRenderer* Load(const std::string& objects) {
    std::string error;
    EXPECT_TRUE(world_.scenes().LoadFromJson(nlohmann::json::parse("{\"objects\": " + objects + "}"), "A", &error)) << error;
    SceneObject* obj = world_.FindByName("Thing");
    return obj ? obj->GetComponent<MeshRenderer>() : nullptr;
  }

  // Declared first and so destroyed last: the folder outlives the world and the library that use
  // it.
  TempDir dir_;
  World world_;
  MaterialLibrary library_;
};

TEST_F(SceneAssets, InlineMaterialsReadTexturesAndNamedColours) {
  MeshRenderer* r = Load(R"([{"name": "Thing", "components": [{"type": "MeshRenderer", "fields": {"material": {
      "shader": "Transparent", "mainTexture": "Stripes", "mainTextureScale": [4, 2],
      "vertexColors": "Blend", "workTexture": "Soil", "colors": {"_Tint": [0.5, 0.25, 1]}}}}]}])");
  ASSERT_NE(r, nullptr);
  const Material& m = *r->material;
  EXPECT_EQ(m.shader, ShaderKind::Transparent);
  // The stored bytes 10, 20, 30 come back as fractions of 255.
  EXPECT_EQ(m.mainTexture->GetPixel(0, 0), Color(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1));
  EXPECT_EQ(m.mainTextureScale, Vector2(4, 2));
  EXPECT_EQ(m.vertexColors, VertexColorMode::Blend);
  // The fixture writes no picture called "Soil", yet the name still resolves.
  EXPECT_EQ(m.workTexture->name(), "Soil");
  // The scene gives three components; the missing alpha becomes 1.
  EXPECT_EQ(m.GetColor("_Tint"), Color(0.5f, 0.25f, 1, 1));
  EXPECT_TRUE(m.isTransparent());
}

// A missing picture doesn't fail the load, which Load itself checks; the material gets the shared
// white texture, compared here by pointer.
TEST_F(SceneAssets, AMissingPictureIsLoggedAndShownWhite) {
  LogCapture log;
  MeshRenderer* r = Load(R"([{"name": "Thing", "components": [{"type": "MeshRenderer", "fields": {"material": {
      "mainTexture": "NoSuchPicture"}}}]}])");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->material->mainTexture, WhiteTexture());
  EXPECT_TRUE(log.Contains("NoSuchPicture"));
}

TEST_F(SceneAssets, NamedMaterialsAreSharedAlsoByCopies) {
  MeshRenderer* r = Load(R"([{"name": "Thing", "components": [{"type": "MeshRenderer", "fields": {"material": "Day Sky"}}]}])");
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->material, nullptr);
  EXPECT_EQ(r->material->shader, ShaderKind::Sky);
  SceneObject* copy = world_.scenes().Instantiate(r->sceneObject());
  ASSERT_NE(copy, nullptr);
  // Compares pointers: the copy refers to the same material rather than to an equal one.
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->material, r->material);
  // The day-night cycle tints the shared sky: every user sees it.
  r->material->SetColor("_Tint", {0.1f, 0.2f, 0.3f});
  std::string error;
  // Looking the name up again returns the tinted instance. A fresh read of the file would give the
  // white _Tint written in SetUp.
  EXPECT_EQ(library_.Find("Day Sky", dir_.path().string(), error)->GetColor("_Tint"), Color(0.1f, 0.2f, 0.3f));
}

// Stricter than for a picture: the whole load returns false and the error names the material. It
// calls LoadFromJson directly, as Load expects success.
TEST_F(SceneAssets, AnUnknownMaterialNameFailsTheLoad) {
  LogCapture log;
  std::string error;
  EXPECT_FALSE(world_.scenes().LoadFromJson(nlohmann::json::parse(
      R"({"objects": [{"name": "Thing", "components": [{"type": "MeshRenderer", "fields": {"material": "Nope"}}]}]})"),
      "A", &error));
  EXPECT_NE(error.find("Nope"), std::string::npos);
}

TEST(Sprites, ANameGivesOneSharedSpriteAndADescriptionItsRectangle) {
  std::string error;
  SpritePtr a = FindSprite("Dot", "", error), b = FindSprite("Dot", "", error);
  ASSERT_NE(a, nullptr);
  // Pointer equality: the second lookup returns the first sprite.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->uv(), Rect(0, 0, 1, 1));
  SpritePtr panel = FindSprite("RoundedPanel", "", error);
  EXPECT_TRUE(panel->hasBorder());
  LoadContext ctx(nullptr);
  SpritePtr part;
  // The rectangle is in pixels and uv() in fractions of the texture: 128 becomes 0.5 and 64
  // becomes 0.25, so the texture is 256 pixels each way.
  FieldCodec<SpritePtr>::Load(part, nlohmann::json::parse(R"({"texture": "Checker", "rect": [0, 128, 64, 64]})"), ctx);
  ASSERT_FALSE(ctx.failed()) << ctx.error();
  EXPECT_EQ(part->uv(), Rect(0, 0.5f, 0.25f, 0.25f));
}

}  // namespace
}  // namespace furrow::test
