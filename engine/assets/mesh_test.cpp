/*
 * Pins down a mesh's rules through its public calls: when bounds are computed, how normals follow
 * the triangle winding, which changes are refused, and how per-vertex channels follow the vertex
 * count. Three of the tests start from the same quad. Its vertices go in before its triangles,
 * because indices are checked against the vertices present. Refusals arrive as
 * std::invalid_argument.
 */
#include "engine/assets/mesh.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace qz::engine {
namespace {

// One unit quad in the x-z plane, front up (+y), as two triangles.
Mesh Quad() {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
  m.SetTriangles({0, 1, 2, 0, 2, 3});
  return m;
}

TEST(MeshTest, BoundsHoldEveryVertexAndFollowTrianglesButNotABareVertexChange) {
  Mesh m = Quad();
  EXPECT_EQ(m.bounds(), Bounds({0.5f, 0, 0.5f}, {1, 0, 1})) << "setting triangles computes the bounds";
  // There are still four vertices, so the stored triangles stay valid and the change is accepted.
  m.SetVertices({{-2, 1, 0}, {0, 0, 3}, {1, -1, 1}, {1, 0, 0}});
  EXPECT_EQ(m.bounds(), Bounds({0.5f, 0, 0.5f}, {1, 0, 1})) << "vertices alone leave them until asked";
  m.RecalculateBounds();
  // The extremes come from different vertices: the lowest x from the first, the lowest y from the
  // third, the highest z from the second.
  EXPECT_EQ(m.bounds().min(), Vector3(-2, -1, 0));
  EXPECT_EQ(m.bounds().max(), Vector3(1, 1, 3));
  Mesh empty;
  empty.RecalculateBounds();
  EXPECT_EQ(empty.bounds(), Bounds());
}

TEST(MeshTest, NormalsFollowTheWindingPerIndexEvenForTinyTriangles) {
  Mesh m = Quad();
  m.RecalculateNormals();
  ASSERT_EQ(m.normals().size(), 4u);
  for (const Vector3& n : m.normals()) EXPECT_EQ(n, Vector3(0, 1, 0));

  // The same quad twice at one place, the copy wound the other way: each index keeps its own
  // normal (a two-sided card), and a vertex of no triangle gets zero.
  Mesh two;
  const float s = 1e-4f;  // cross products of 1e-8: far below the vectors' own normalisation cut-off
  two.SetVertices({{0, 0, 0}, {0, 0, s}, {s, 0, s}, {0, 0, 0}, {0, 0, s}, {s, 0, s}, {5, 5, 5}});
  two.SetTriangles({0, 1, 2, 3, 5, 4});
  two.RecalculateNormals();
  // If normals were summed by position instead of by index, the up and down faces would cancel to
  // zero here.
  EXPECT_EQ(two.normals()[0], Vector3(0, 1, 0));
  EXPECT_EQ(two.normals()[4], Vector3(0, -1, 0));
  EXPECT_EQ(two.normals()[6], Vector3::zero);
}

TEST(MeshTest, RefusedChangesLeaveTheMeshAsItWas) {
  struct Case {
    const char* what;
    void (*change)(Mesh&);
    const char* message_start;
  } cases[] = {
      {"fewer vertices than referenced", [](Mesh& m) { m.SetVertices({{0, 0, 0}}); }, "Mesh.vertices is too small."},
      {"uv of another count", [](Mesh& m) { m.SetUv({{0, 0}}); }, "Mesh.uv is out of bounds."},
      {"normals of another count", [](Mesh& m) { m.SetNormals({{0, 1, 0}}); }, "Mesh.normals is out of bounds."},
      {"index past the vertices", [](Mesh& m) { m.SetTriangles({0, 1, 4}); }, "Failed setting triangles."},
      {"negative index", [](Mesh& m) { m.SetTriangles({0, -1, 2}); }, "Failed setting triangles."},
      {"not whole triangles", [](Mesh& m) { m.SetTriangles({0, 1}); }, "Failed setting triangles."},
  };
  // Each case starts from a fresh quad, so one change cannot influence the next.
  for (const auto& c : cases) {
    Mesh m = Quad();
    try {
      c.change(m);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const std::invalid_argument& e) {
      // A search that may start only at position 0 matches nothing but a prefix, so the rest of
      // the message is free to vary.
      EXPECT_EQ(std::string(e.what()).rfind(c.message_start, 0), 0u) << c.what << ": " << e.what();
    }
    // A setter that stored its input before checking it would be caught here: the first case would
    // leave one vertex, not four.
    EXPECT_EQ(m.vertexCount(), 4) << c.what;
    EXPECT_EQ(m.triangles().size(), 6u) << c.what;
    EXPECT_TRUE(m.uv().empty()) << c.what;
  }
}

TEST(MeshTest, ChannelsFollowANewVertexCount) {
  Mesh m;
  m.SetVertices({{0, 0, 0}, {1, 0, 0}});
  m.SetUv({{0.25f, 0.5f}, {1, 1}});
  // Growing from two vertices to three keeps both uv entries and fills the third with zero.
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  ASSERT_EQ(m.uv().size(), 3u);
  EXPECT_EQ(m.uv()[0], Vector2(0.25f, 0.5f));
  EXPECT_EQ(m.uv()[2], Vector2(0, 0));
  EXPECT_TRUE(m.normals().empty()) << "an empty channel stays empty";
  m.Clear();
  EXPECT_EQ(m.vertexCount(), 0);
  EXPECT_TRUE(m.uv().empty());
}

}  // namespace
}  // namespace qz::engine
