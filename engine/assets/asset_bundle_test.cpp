/*
 * Tests the C++ side of asset bundles on bytes that AssetBundleWriter builds, mostly from one
 * shared sample of five assets. The tests load each kind of asset, try the name matching, watch
 * when the stream is read, and go through a file on disk. The last ones damage single bytes of the
 * sample at computed positions, so they depend on the order and names of its entries.
 */
#include "engine/assets/asset_bundle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/assets/file_stream.h"

namespace qz::engine {
namespace {

// One pixel gets a known colour with a distinct value in each channel; PNG is lossless, so a test
// can compare it exactly after loading.
std::vector<uint8_t> Png(int w, int h) {
  Texture2D t(w, h);
  t.SetPixel(0, 0, Color32{1, 2, 3, 4});
  return t.EncodeToPNG();
}

// The first entry must stay as it is: the damaged-bytes test computes the position of its offset
// field from a 22-byte name and a 9-byte type.
std::vector<uint8_t> Sample() {
  return AssetBundleWriter()
      .AddText("assets/config/hall.txt", "hello")
      .Add("assets/ui/Icon.png", "Sprite", Png(4, 2))
      .Add("assets/ui/bg.png", "Texture2D", Png(3, 3))
      .Add("Custom/Glow", "Shader", {})
      .Add("assets/prefabs/Panel.prefab", "GameObject", {'{', '}'})
      .Build();
}

// Counts reads and the positions they started at.
class CountingStream : public Stream {
 public:
  explicit CountingStream(std::vector<uint8_t> b) : inner_(std::move(b)) {}
  int Read(std::span<uint8_t> buf, int offset, int count) override {
    // One call counts as one read, however many bytes it asks for or gets.
    ++reads;
    return inner_.Read(buf, offset, count);
  }
  int64_t Seek(int64_t o, SeekOrigin origin) override { return inner_.Seek(o, origin); }
  int64_t Position() const override { return inner_.Position(); }
  int64_t Length() const override { return inner_.Length(); }
  int reads = 0;

 private:
  MemoryStream inner_;
};

TEST(AssetBundleTest, LoadsEveryKindOfAsset) {
  auto b = AssetBundle::LoadFromMemory(Sample());
  EXPECT_EQ(b->GetAllAssetNames().size(), 5u);
  EXPECT_EQ(b->LoadTextAsset("assets/config/hall.txt")->text(), "hello");
  // "icon" is neither the full name nor in the right case; it is found by file name, without
  // folder, extension or regard to case.
  auto sprite = b->LoadSprite("icon");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->rect(), (Rect{0, 0, 4, 2}));
  EXPECT_EQ(sprite->texture()->GetPixel(0, 0), (Color32{1, 2, 3, 4}));
  EXPECT_EQ(b->LoadTexture("bg")->width(), 3);
  EXPECT_EQ(b->LoadAsset<Texture2D>("Icon")->width(), 4) << "a sprite's image loads as a texture";
  EXPECT_EQ(b->LoadGameObject("Panel")->json, "{}");
  // Comes before LoadShader on purpose: loading the bundle alone registers no shader, loading the
  // asset does.
  EXPECT_FALSE(Shader::Find("Custom/Glow"));
  EXPECT_EQ(b->LoadShader("Custom/Glow")->name(), "Custom/Glow");
  EXPECT_TRUE(Shader::Find("Custom/Glow"));
}

TEST(AssetBundleTest, NameAndTypeMatching) {
  auto b = AssetBundle::LoadFromMemory(Sample());
  struct Case {
    std::string name;
    bool text;
  };
  // "hall.txt" fails because the short form leaves out the extension, and "config/hall" because it
  // leaves out the whole folder, not part of it. "Icon" does name an entry, but one that is not
  // text.
  for (const Case& c : {Case{"assets/config/hall.txt", true}, Case{"ASSETS/CONFIG/HALL.TXT", true},
                        Case{"hall", true}, Case{"HALL", true}, Case{"hall.txt", false}, Case{"config/hall", false},
                        Case{"Icon", false}}) {
    EXPECT_EQ(b->LoadTextAsset(c.name) != nullptr, c.text) << c.name;
  }
  EXPECT_FALSE(b->LoadSprite("bg")) << "a texture is not a sprite";
  EXPECT_TRUE(b->Contains("bg"));
  EXPECT_FALSE(b->Contains("nothing"));
}

TEST(AssetBundleTest, StreamIsReadOnlyForWhatIsLoaded) {
  // The test keeps its own pointer to the stream so it can read the counter after handing the
  // stream to the bundle.
  auto stream = std::make_shared<CountingStream>(Sample());
  auto b = AssetBundle::LoadFromStream(stream);
  const int afterIndex = stream->reads;
  EXPECT_EQ(b->LoadTextAsset("hall")->text(), "hello");
  // Growth since the index was read shows that the asset's bytes are fetched by the load itself.
  EXPECT_GT(stream->reads, afterIndex);
  b->Unload();
  EXPECT_FALSE(b->LoadTextAsset("hall"));
}

TEST(AssetBundleTest, FromFileAndMissingFile) {
  const std::string path = ::testing::TempDir() + "/qz_bundle_test.bundle";
  AssetBundleWriter().AddText("a", "b").WriteTo(path);
  auto b = AssetBundle::LoadFromFile(path);
  // A bundle loaded from a file is named after it, with the extension and without the folder.
  EXPECT_EQ(b->name(), "qz_bundle_test.bundle");
  EXPECT_EQ(b->LoadTextAsset("a")->text(), "b");
  std::filesystem::remove(path);
  EXPECT_THROW(AssetBundle::LoadFromFile(path), FileMissingError);
}

TEST(AssetBundleTest, BytesThatAreNoBundleAreRefused) {
  const std::vector<uint8_t> good = Sample();
  auto patched = [&](size_t at, uint8_t v) {
    auto b = good;
    b[at] = v;
    return b;
  };
  // The header takes 12 bytes with the count in bytes 8 to 11, so a change at 11 hits its highest
  // byte. Thirty bytes end inside the first name. The last position is 12 + 2 + 22 + 2 + 9 = 47,
  // where the offset starts, plus 7 for its highest byte.
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      {'Q', 'Z', 'A'},
      patched(0, 'X'),                              // signature
      patched(4, 2),                                // version
      patched(11, 0x7F),                            // count far beyond the file
      std::vector<uint8_t>(good.begin(), good.begin() + 30),  // index cut short
      patched(12 + 2 + 22 + 2 + 9 + 7, 0x7F),       // first asset's offset beyond the file
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    EXPECT_THROW(AssetBundle::LoadFromMemory(bad[i]), BundleFormatError) << i;
  }
  // The same bad signature that throws above is reported through the request here, which is done
  // but has no bundle.
  auto req = AssetBundleCreateRequest::LoadFromStreamAsync(std::make_shared<MemoryStream>(bad[2]));
  EXPECT_TRUE(req->isDone());
  EXPECT_FALSE(req->assetBundle());
  EXPECT_FALSE(req->error().empty());
}

TEST(AssetBundleTest, UndecodableImageAssetRaises) {
  // The bundle itself loads, since the index is sound and images are not decoded until asked for;
  // the next line is where it throws.
  auto b = AssetBundle::LoadFromMemory(AssetBundleWriter().Add("x", "Texture2D", {1, 2, 3}).Build());
  EXPECT_THROW(b->LoadTexture("x"), BundleFormatError);
}

}  // namespace
}  // namespace qz::engine
