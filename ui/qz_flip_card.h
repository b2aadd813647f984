// Tools::QZFlipCard: the card squeeze. A flat grid card in the object's local x-z plane whose part
// beyond a fold line rolls up around a cylinder of radius R while the player drags the primary
// pointer (mouse button 0), and falls flat again on release.
//
//   card mode (is_screne false): the pointer must be on the card's own collider (a ray from the
//     named camera, up to 1000 units); leaving it flattens the card and ends the drag;
//   screen mode (is_screne true): the pointer anywhere, projected to the card's depth; the drag
//     folds from the corner of the quarter where it was pressed, and a release after a fold that
//     bent more than 2 x floor(x_count x z_count x 99 / 100) vertices turns the card over (world
//     Euler angles (0, 0, 180)) and ends screen mode.
//
// Awake builds the two-sided grid mesh when is_createMesh is set (counts of at least 2, else a
// std::invalid_argument the engine logs), sizes the BoxCollider and finds the camera: the last
// enabled one on an active object named cameraName. Without that camera the card ignores the
// pointer (a warning says so at wake); without a mesh filter (or a mesh to take from it) it does
// likewise; without a collider card mode never finds the card, so it just stays flat.
//
// R must be above 0 for a curl; with any other R the bent band slides flat (never NaN).
// Every fold step starts from the flat vertices _ver, so nothing accumulates between frames, and
// writes "mLx:" and the drag slope to the engine log, as the effect always has.
//
// The object carries a MeshFilter, a Renderer with three materials (0 face, 1 upper point symbol,
// 2 lower point symbol) and a BoxCollider. Main-thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/mesh.h"
#include "engine/assets/texture2d.h"
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace Tools {

class QZFlipCard : public qz::engine::Component {
 public:
  using Vector3 = qz::engine::Vector3;
  using TextureList = std::vector<std::shared_ptr<qz::engine::Texture2D>>;

  // The ray length of card mode, in world units.
  static constexpr float kRayDistance = 1000.0f;

  // --- fields, in the effect's order (scripts see the ones the binding lists) ---
  std::string cameraName;
  qz::engine::Handle<qz::engine::Camera> _camera;
  std::int32_t x_count = 0;
  std::int32_t z_count = 0;
  bool is_createMesh = false;
  float R = 0.0f;
  float speed = 1.0f;
  TextureList TcardType;
  TextureList TcardPoint_up;
  TextureList TcardPoint_down;
  Vector3 v1, v2, v3, v4;
  std::vector<Vector3> _ver;
  std::vector<qz::engine::Vector2> _uv;
  std::vector<std::int32_t> _tri;
  std::shared_ptr<qz::engine::Mesh> _mesh;
  float off_dis = 0.0f;
  bool isOff = false;
  std::int32_t vCount = 0;
  bool is_moust = false;
  bool is_screne = false;
  Vector3 start_moust;
  Vector3 enter_moust;

  // Material 0 gets TcardType[cardType], 1 TcardPoint_up[cardPoint], 2 TcardPoint_down[cardPoint]
  // (the renderer's own material copies); card types 0 and 1 colour 1 and 2 red, 2 and 3 black,
  // others leave the colours. std::out_of_range for an index outside its array,
  // std::runtime_error for a missing renderer or one with fewer than three materials; nothing
  // changes then.
  void setCardPoint(int cardType, int cardPoint);

  void Awake() override;
  void Update() override;

  // The steps of the effect, for the component itself and for tests.
  // Builds the two-sided grid (vertices, uv, triangles, corners) into _ver/_uv/_tri.
  void BuildGrid();
  // Bends the card for a drag from p0 to p1 (local points); sets off_dis and vCount.
  void FoldStep(Vector3 p0, Vector3 p1);
  // The flat shape back on the mesh.
  void FlatReset();

 private:
  // Hands `vertices` to the mesh with bounds and normals recomputed, and the mesh to the filter.
  void ShowVertices(std::vector<Vector3> vertices);
  void ScreenModeStep(const qz::engine::Camera& cam);
  void CardModeStep(const qz::engine::Camera& cam);
};

}  // namespace Tools
