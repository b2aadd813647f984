/*
 * Checks VertexHelper directly, without an engine or a VM. The tests cover the conversion between
 * indexed quads and triangle streams, the vertex channels with their defaults, and the point at
 * which a bad index is reported.
 */
#include "engine/ui/vertex_helper.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/math_test_support.h"

namespace qz::engine {
namespace {

UIVertex At(float x, float y) {
  UIVertex v;
  v.position = Vector3(x, y, 0);
  return v;
}

TEST(VertexHelperTest, AQuadIsTwoTrianglesAndStreamsAsSixVertices) {
  VertexHelper vh;
  vh.AddVert(At(9, 9));  // one vertex before the quad: the quad's indices start at 1
  vh.AddUIVertexQuad({At(0, 0), At(0, 1), At(1, 1), At(1, 0)});
  EXPECT_EQ(vh.currentVertCount(), 5);
  // The quad's own indices 0, 1, 2, 2, 3, 0 are each shifted by the one vertex added before it.
  EXPECT_EQ(vh.indices(), (std::vector<int>{1, 2, 3, 3, 4, 1}));
  const auto stream = vh.GetUIVertexStream();
  ASSERT_EQ(stream.size(), 6u);
  const Vector3 expected[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(stream[i].position, expected[i]) << i;

  // And back: one vertex per entry, triangles in order.
  VertexHelper back;
  back.AddUIVertexTriangleStream(stream);
  // Shared corners are not merged again: the quad's four vertices return as six, indexed simply in
  // order.
  EXPECT_EQ(back.currentVertCount(), 6);
  EXPECT_EQ(back.indices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(back.GetUIVertexStream().size(), 6u);
}

TEST(VertexHelperTest, VerticesCarryEveryChannelAndCanBeRewritten) {
  VertexHelper vh;
  vh.AddVert(Vector3(1, 2, 3), Color32{1, 2, 3, 4}, Vector4(0.5f, 0.25f), Vector4(1, 1), Vector4(2, 2), Vector4(3, 3),
             Vector3(0, 1, 0), Vector4(0, 0, 1, 1));
  vh.AddVert(Vector3(4, 5, 6), Color32{9, 9, 9, 9}, Vector4(1, 0));
  UIVertex v = vh.PopulateUIVertex(0);
  EXPECT_EQ(v.color, (Color32{1, 2, 3, 4}));
  EXPECT_EQ(v.uv0, Vector4(0.5f, 0.25f));
  EXPECT_EQ(v.uv2, Vector4(2, 2));
  EXPECT_EQ(v.uv3, Vector4(3, 3));
  EXPECT_EQ(v.normal, Vector3(0, 1, 0));
  const UIVertex plain = vh.PopulateUIVertex(1);
  EXPECT_EQ(plain.normal, Vector3(0, 0, -1)) << "the default normal faces the viewer";
  EXPECT_EQ(plain.tangent, Vector4(1, 0, 0, -1));
  // v is a copy, so this changes nothing in the helper until SetUIVertex writes it back, here over
  // the second vertex.
  v.position.x = 42;
  vh.SetUIVertex(v, 1);
  EXPECT_EQ(vh.PopulateUIVertex(1).position.x, 42);
  // Two vertices make 0 and 1 the valid indices, so 2 is the first one past the end.
  EXPECT_THROW(vh.PopulateUIVertex(2), std::out_of_range);
  EXPECT_THROW(vh.SetUIVertex(v, -1), std::out_of_range);
  vh.Clear();
  EXPECT_EQ(vh.currentVertCount(), 0);
  EXPECT_EQ(vh.currentIndexCount(), 0);
}

TEST(VertexHelperTest, ATriangleNamingAMissingVertexIsRefused) {
  VertexHelper vh;
  vh.AddVert(At(0, 0));
  // Accepted although only vertex 0 exists; the error appears when the triangle is read by either
  // call below.
  vh.AddTriangle(0, 0, 3);
  UiMesh mesh;
  EXPECT_THROW(vh.FillMesh(mesh), std::out_of_range);
  EXPECT_THROW(vh.GetUIVertexStream(), std::out_of_range);
  VertexHelper partial;
  partial.AddUIVertexTriangleStream({At(0, 0), At(1, 0), At(1, 1), At(2, 2)});
  // Four entries give 4 / 3 * 3 = 3 indices, and the fourth vertex stays in the list unused.
  EXPECT_EQ(partial.currentIndexCount(), 3) << "a trailing vertex makes no triangle";
}

}  // namespace
}  // namespace qz::engine
