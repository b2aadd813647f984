// Meshes, mesh filters, renderer slots and visibility as scripts use them, through the VM.
#include <gtest/gtest.h>

#include "binding/lua_ref.h"
#include "engine/assets/assets_script_test_support.h"
#include "engine/assets/renderer.h"
#include "engine/assets/shader.h"
#include "engine/engine.h"
#include "engine/math/value_types_lua.h"

namespace qz::engine::testing {
namespace {

using MeshLuaTest = AssetsScriptTest;

// Lua lists count from 1 while the triangle values are vertex indices from 0, so normals[3] is the
// normal of vertex 2.
TEST_F(MeshLuaTest, AScriptBuildsAMeshAndReadsItsBoundsAndNormals) {
  Run(R"lua(
    local go = GameObject("Quad")
    local filter = go:AddComponent("MeshFilter")
    local m = Mesh()
    m.vertices = { Vector3(0, 0, 0), Vector3(0, 0, 2), Vector3(2, 0, 2), Vector3(2, 0, 0) }
    m.uv = { Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0) }
    m.triangles = { 0, 1, 2, 0, 2, 3 }
    m:RecalculateNormals()
    filter.mesh = m
    local back = go:GetComponent("MeshFilter").sharedMesh
    n = back.normals[3]
    size = back.bounds.size
    count = back.vertexCount
    local copy = back.vertices
    copy[1] = Vector3(9, 9, 9)
    untouched = back.vertices[1]
  )lua");
  // From vertex 0 the first triangle's edges are (0, 0, 2) and (2, 0, 2). Their cross product is
  // (0, 4, 0), which normalises to straight up.
  EXPECT_EQ(vm->Globals().Get<Vector3>("n"), Vector3(0, 1, 0));
  // The script never asks for the bounds to be recalculated: assigning the triangles has already
  // computed them.
  EXPECT_EQ(vm->Globals().Get<Vector3>("size"), Vector3(2, 0, 2));
  EXPECT_EQ(vm->Globals().Get<int>("count"), 4);
  EXPECT_EQ(vm->Globals().Get<Vector3>("untouched"), Vector3(0, 0, 0)) << "a list read is a copy";
}

// Three vertices allow indices 0 to 2, so the 3 is refused, and pcall turns the failure into false
// plus a message.
TEST_F(MeshLuaTest, ARefusedTriangleListIsTheScriptsError) {
  Run(R"lua(
    local m = Mesh()
    m.vertices = { Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 0, 1) }
    ok, err = pcall(function() m.triangles = { 0, 1, 3 } end)
    left = #m.triangles
  )lua");
  EXPECT_FALSE(vm->Globals().Get<bool>("ok"));
  EXPECT_NE(vm->Globals().Get<std::string>("err").find("Failed setting triangles. Some indices are referencing out of bounds vertices."),
            std::string::npos);
  EXPECT_EQ(vm->Globals().Get<int>("left"), 0);
}

// One material sits in all three slots, yet each slot gets a separate copy. The script's mats[2]
// is slot 1 on the C++ side.
TEST_F(MeshLuaTest, RendererSlotsAreOwnCopiesWithColourAndTexture) {
  auto go = Engine::Get().CreateObject("Card");
  auto r = go->AddComponent<MeshRenderer>();
  auto shared = std::make_shared<Material>(Shader::Find("Standard"), "Card");
  r->SetSharedMaterials({shared, shared, shared});
  Run(R"lua(
    local r = GameObject.Find("Card"):GetComponent("Renderer")
    local mats = r.materials
    count = #mats
    mats[2].color = Color(1, 0, 0, 1)
    mats[1].mainTexture = Texture2D(4, 2)
    again = r.materials[2].color
    width = r.materials[1].mainTexture.width
    sharedColour = r.sharedMaterials[2].color
    visible = r.isVisible
    centre = r.bounds.center
  )lua");
  EXPECT_EQ(vm->Globals().Get<int>("count"), 3);
  // Each read of r.materials builds a new table, but its entries are the renderer's own materials,
  // so a colour set through the first table shows in the second.
  EXPECT_EQ(vm->Globals().Get<Color>("again"), Color(1, 0, 0, 1));
  EXPECT_EQ(vm->Globals().Get<int>("width"), 4);
  EXPECT_EQ(vm->Globals().Get<Color>("sharedColour"), Color(1, 1, 1, 1)) << "the shared material is untouched";
  // The object has no mesh filter, so hasMesh() is false and no visibility pass can mark it
  // visible.
  EXPECT_FALSE(vm->Globals().Get<bool>("visible"));
  EXPECT_EQ(vm->Globals().Get<Vector3>("centre"), Vector3::zero);
}

}  // namespace
}  // namespace qz::engine::testing
