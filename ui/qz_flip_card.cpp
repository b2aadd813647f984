/*
 * Bends a flat grid mesh around a cylinder as the pointer drags across a card, and puts textures
 * on its materials. Awake builds or takes over the mesh and looks up the camera; Update then runs
 * one of two pointer modes, and both turn the drag into two local points for FoldStep. FoldStep
 * computes each shape from the flat vertices in _ver, which stay unchanged, and counts the bent
 * ones in vCount. On release the flat shape returns, and in screen mode that count decides whether
 * the card turns over.
 */
#include "ui/qz_flip_card.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/assets/material.h"
#include "engine/assets/mesh_filter.h"
#include "engine/assets/renderer.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/math/color.h"
#include "engine/math/math_util.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene_object.h"
#include "engine/transform.h"

namespace Tools {

using qz::engine::BoxCollider;
using qz::engine::Camera;
using qz::engine::Engine;
using qz::engine::Input;
using qz::engine::Log;
using qz::engine::MeshFilter;
using qz::engine::Renderer;
using qz::engine::Vector2;

namespace {

constexpr float kHalfPi = qz::engine::math::kPi / 2.0f;
constexpr float kPi = qz::engine::math::kPi;
// The slope used in place of a vertical one.
constexpr float kNearlyVertical = 1.5707973f;

// The drag slope as the effect has always written it to the log (seven significant digits).
std::string SlopeText(float k) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(k));
  return buf;
}

// Returns a reference into the list, valid while the list is not changed. The negative test comes
// first, so the cast to an unsigned size sees only numbers from 0 up.
const std::shared_ptr<qz::engine::Texture2D>& Pick(const QZFlipCard::TextureList& list, int index, const char* field,
                                                    const char* what) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    throw std::out_of_range(std::string("QZFlipCard.setCardPoint: ") + what + " " + std::to_string(index) +
                            " is outside " + field + " (" + std::to_string(list.size()) + " textures)");
  }
  return list[static_cast<std::size_t>(index)];
}

}  // namespace

// All lookups and checks come before the first write, so a bad index or an empty slot cannot leave
// the card with a new face and old symbols.
void QZFlipCard::setCardPoint(int cardType, int cardPoint) {
  auto renderer = GetComponent<Renderer>();
  if (!renderer) throw std::runtime_error("QZFlipCard.setCardPoint: the card has no Renderer");
  if (renderer->sharedMaterials().size() < 3) {
    throw std::runtime_error("QZFlipCard.setCardPoint: the card's Renderer has " +
                             std::to_string(renderer->sharedMaterials().size()) + " materials, 3 are needed");
  }
  const auto& face = Pick(TcardType, cardType, "TcardType", "card type");
  const auto& up = Pick(TcardPoint_up, cardPoint, "TcardPoint_up", "card point");
  const auto& down = Pick(TcardPoint_down, cardPoint, "TcardPoint_down", "card point");
  auto materials = renderer->materials();
  // Checks the three slots in a loop of its own; testing each just before its write would change
  // material 0 before an empty slot 2 is noticed.
  for (int i = 0; i < 3; ++i) {
    if (!materials[static_cast<std::size_t>(i)]) {
      throw std::runtime_error("QZFlipCard.setCardPoint: material " + std::to_string(i) + " of the card is empty");
    }
  }
  materials[0]->SetMainTexture(face);
  materials[1]->SetMainTexture(up);
  materials[2]->SetMainTexture(down);
  // Types outside 0 to 3 skip the tint, so a card shown as type 1 and then as type 4 keeps its
  // red.
  if (cardType == 0 || cardType == 1 || cardType == 2 || cardType == 3) {
    const qz::engine::Color colour = cardType <= 1 ? qz::engine::Color(1, 0, 0, 1) : qz::engine::Color(0, 0, 0, 1);
    materials[1]->SetColor(colour);
    materials[2]->SetColor(colour);
  }
}

// Lays the front's vertices first and an equal block for the back after them, one unit apart and
// centred on the origin. A 10 x 14 card has 140 per side, 280 in all, with x from -4.5 to 4.5 and
// z from -6.5 to 6.5.
void QZFlipCard::BuildGrid() {
  // One column or row would have no cell to draw and would make the uv divisor below 0.
  if (x_count < 2 || z_count < 2) {
    throw std::invalid_argument("QZFlipCard: x_count and z_count must be at least 2 (they are " +
                                std::to_string(x_count) + " and " + std::to_string(z_count) + ")");
  }
  const float X = static_cast<float>(x_count - 1) / 2.0f;
  const float Z = static_cast<float>(z_count - 1) / 2.0f;
  const std::size_t n = static_cast<std::size_t>(x_count) * static_cast<std::size_t>(z_count);
  _ver.assign(2 * n, Vector3());
  _uv.assign(2 * n, Vector2());
  const float cols = static_cast<float>(x_count - 1), rows = static_cast<float>(z_count - 1);
  for (std::int32_t i = 0; i < z_count; ++i) {
    for (std::int32_t j = 0; j < x_count; ++j) {
      const std::size_t k = static_cast<std::size_t>(i) * static_cast<std::size_t>(x_count) + static_cast<std::size_t>(j);
      const Vector3 v(static_cast<float>(j) - X, 0.0f, static_cast<float>(i) - Z);
      _ver[k] = v;
      // The back repeats the position as a vertex of its own, because its uv differs and its
      // normal must point the other way.
      _ver[n + k] = v;
      // The texture holds both sides next to each other: the front runs over u from 0 to 0.5, the
      // back from 1 down to 0.5, so they agree at the last column.
      const float u = 0.5f * static_cast<float>(j) / cols, w = static_cast<float>(i) / rows;
      _uv[k] = Vector2(u, w);
      _uv[n + k] = Vector2(1.0f - u, w);
    }
  }
  const std::size_t half = 6 * static_cast<std::size_t>(x_count - 1) * static_cast<std::size_t>(z_count - 1);
  _tri.assign(2 * half, 0);
  const auto N = static_cast<std::int32_t>(n);
  std::size_t at = 0;
  for (std::int32_t r = 1; r < z_count; ++r) {
    for (std::int32_t c = 1; c < x_count; ++c) {
      // The four corners of one cell. In a 10-column grid the first cell has a = 0, b = 1, d = 10,
      // e = 11: the front gets 0, 10, 11 and 0, 11, 1, and the back the same triangles in reverse
      // winding, shifted by the vertices of one side.
      const std::int32_t a = (r - 1) * x_count + c - 1, b = a + 1, d = r * x_count + c - 1, e = d + 1;
      const std::int32_t front[6] = {a, d, e, a, e, b};
      const std::int32_t back[6] = {a + N, e + N, d + N, a + N, b + N, e + N};
      for (int q = 0; q < 6; ++q) {
        _tri[at + static_cast<std::size_t>(q)] = front[q];
        _tri[half + at + static_cast<std::size_t>(q)] = back[q];
      }
      at += 6;
    }
  }
  // Corners in order from low x, high z: v1 and v2 on the high z edge, v3 and v4 on the low one.
  // FoldStep derives the roll direction from this order, so it must not change alone.
  v1 = Vector3(-X, 0, Z);
  v2 = Vector3(X, 0, Z);
  v3 = Vector3(X, 0, -Z);
  v4 = Vector3(-X, 0, -Z);
}

void QZFlipCard::Awake() {
  auto filter = GetComponent<MeshFilter>();
  if (is_createMesh) {
    BuildGrid();
    if (!filter) throw std::runtime_error("QZFlipCard: the card has no MeshFilter");
    auto mesh = std::make_shared<qz::engine::Mesh>();
    mesh->SetVertices(_ver);
    mesh->SetUv(_uv);
    mesh->SetTriangles(_tri);
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    _mesh = mesh;
    filter->SetMesh(mesh);
    if (auto box = GetComponent<BoxCollider>()) {
      // Cells are one unit wide, so the collider measures one less than the counts: 10 x 14 points
      // give 9 by 13.
      box->size = Vector3(static_cast<float>(x_count - 1), 0.02f, static_cast<float>(z_count - 1));
    } else {
      Log::Warning("QZFlipCard: " + name() + " has no BoxCollider; card mode cannot find the card");
    }
  } else if (filter) {
    _mesh = filter->mesh();
    _ver = _mesh->vertices();
  }
  // Looked up once at wake. Giving cameraName another value later does not search again.
  _camera = Camera::LastNamed(cameraName);
  if (!_camera) Log::Warning("QZFlipCard: no camera named \"" + cameraName + "\"; the card ignores the pointer");
}

// Needs a mesh, which both callers check first. Normals are recomputed with each shape so that the
// lighting follows the bend.
void QZFlipCard::ShowVertices(std::vector<Vector3> vertices) {
  _mesh->SetVertices(std::move(vertices));
  _mesh->RecalculateBounds();
  _mesh->RecalculateNormals();
  if (auto filter = GetComponent<MeshFilter>()) filter->SetMesh(_mesh);
}

// The by-value parameter receives a copy, so _ver remains the flat base for the next fold.
void QZFlipCard::FlatReset() {
  if (_mesh) ShowVertices(_ver);
}

// p1 lies on the fold line and p0 on the side that rolls up. Both are in the card's plane, and the
// callers skip drags without a change in z.
void QZFlipCard::FoldStep(Vector3 p0, Vector3 p1) {
  if (!_mesh) return;
  // 1-2. Drag slope.
  float k = (p0.z - p1.z) / (p0.x == p1.x ? 0.000001f : (p0.x - p1.x));
  // A drag along x would need a vertical fold line, which z = f x + g cannot express. Raising the
  // slope to 0.00001 gives a steep but finite line, f about -100000.
  if (k > -0.00001f && k < 0.00001f) k = 0.00001f;
  Log::Info("mLx:" + SlopeText(k));
  // 3. Fold line z = f x + g through p1, perpendicular to the drag.
  const float phi = std::atan(k);
  const float f = (phi > -0.000001f && phi < 0.000001f) ? std::tan(kNearlyVertical) : std::tan(phi + kHalfPi);
  const float g = p1.z - f * p1.x;
  const auto below = [f, g](const Vector3& q) { return q.z < f * q.x + g; };
  // Comparing with p0's own side lets the same code serve drags in both directions.
  const bool p0Below = below(p0);
  const auto sameSide = [&](const Vector3& q) { return below(q) == p0Below; };
  const float lineAngle = std::atan(f);
  const float a = lineAngle == 0.0f ? std::tan(kNearlyVertical) : std::tan(lineAngle + kHalfPi);
  // Distance from q to the fold line, through the foot of the perpendicular, whose slope is a.
  // With f = -1, g = 0, a = 1 and q at x = 1, z = 1, the foot is at x = 0 and the distance is
  // about 1.41.
  const auto dist = [f, g, a](const Vector3& q) {
    const float x = (q.z - a * q.x - g) / (f - a);
    return (q - Vector3(x, 0.0f, f * x + g)).magnitude();
  };
  // 4. Farthest corner on p0's side.
  Vector3 vmax;
  float best = 0.0f;
  bool found = false;
  for (const Vector3& c : {v1, v2, v3, v4}) {
    if (!sameSide(c)) continue;
    const float dc = dist(c);
    if (!found || dc > best) {
      vmax = c;
      best = dc;
      found = true;
    }
  }
  // 5.
  off_dis = dist(vmax) - (p1 - p0).magnitude();
  vCount = 0;
  // 6. Bend: lift onto the cylinder, then flat on top past half a turn.
  const float psi = std::atan(f);
  // (sx, sz) is the unit normal of the fold line, pointing from the farthest corner across the
  // card. For a level line and v1 it is (0, -1), towards lower z.
  const float sx = (vmax == v3 || vmax == v4) ? -std::sin(psi) : std::sin(psi);
  const float sz = (vmax == v1 || vmax == v2) ? -std::cos(psi) : std::cos(psi);
  // A radius that is not positive curls nothing: the band slides flat (m / 0 is past half a
  // turn), and no NaN from a negative zero or a NaN radius reaches the mesh.
  const float radius = R > 0.0f ? R : 0.0f;
  std::vector<Vector3> out;
  out.reserve(_ver.size());
  for (const Vector3& v : _ver) {
    // m is how far a vertex reaches into the bent band, which is as wide as the drag is long. With
    // the farthest corner 5 from the line and a drag of 3, off_dis is 2: a vertex 4 away gets m =
    // 2, one 1 away stays flat.
    const float m = sameSide(v) ? dist(v) - off_dis : 0.0f;
    if (!(m > 0.0f)) {
      out.push_back(v);
      continue;
    }
    // m / radius is the angle rolled so far; less a quarter turn, it starts at the cylinder's
    // lowest point. With R = 1, m = 0 gives no lift and no shift, and m = 1.57 gives a height of 1
    // and a shift of 0.57.
    const float alpha = m / radius - kHalfPi;
    float h, delta;
    if (alpha < kHalfPi) {
      h = radius + radius * std::sin(alpha);
      delta = m - radius * std::cos(alpha);
    } else {
      // Past half a turn the sheet lies flat at the cylinder's top. Both branches agree where they
      // meet: at m = pi x R each gives height 2R and shift pi x R, so the surface has no step.
      h = 2.0f * radius;
      delta = 2.0f * m - kPi * radius;
    }
    out.push_back(v + Vector3(delta * sx, h, delta * sz));
    ++vCount;
  }
  // 7.
  ShowVertices(std::move(out));
}

void QZFlipCard::Update() {
  const Camera* cam = _camera.Get();
  if (cam == nullptr || !_mesh) return;
  if (is_screne) {
    ScreenModeStep(*cam);
  } else {
    CardModeStep(*cam);
  }
}

void QZFlipCard::ScreenModeStep(const Camera& cam) {
  const Input& in = Engine::Get().input();
  qz::engine::Transform& t = gameObject()->transform();
  const auto pointer = [&] {
    Vector3 screen = in.mousePosition();
    // The distance between camera and card, scaled by speed, serves as the depth at which the
    // screen point is turned into a world point.
    screen.z += (t.position() - cam.gameObject()->transform().position()).magnitude() * speed;
    return t.InverseTransformPoint(cam.ScreenToWorldPoint(screen));
  };
  if (in.GetMouseButtonDown(0)) {
    start_moust = pointer();
    is_moust = true;
    vCount = 0;  // a press that never folds must not turn the card over with an older drag's count
  }
  if (in.GetMouseButton(0) && is_moust) {
    enter_moust = pointer();
    if (enter_moust != start_moust && enter_moust.z != start_moust.z) {
      Vector3 c;
      if (start_moust.x < 0) {
        c = start_moust.z < 0 ? v4 : v1;
      } else {
        c = start_moust.z < 0 ? v3 : v2;
      }
      // Shifts the whole drag so that it starts at the chosen corner. A press at (-4, -6) on a 10
      // x 14 card picks v4 at (-4.5, -6.5), and the pointer's later positions move by the same
      // half unit.
      const Vector3 q = enter_moust + (c - start_moust);
      FoldStep(Vector3(c.x, 0, c.z), Vector3(q.x, 0, q.z));
    }
  }
  if (in.GetMouseButtonUp(0)) {
    FlatReset();
    is_moust = false;
    // vCount counts front and back, hence the factor 2. For 10 x 14 it is 2 x 138 = 276, so at
    // least 277 of the 280 vertices must have been bent. The 64-bit cast comes before the products
    // to keep large counts from overflowing. FlatReset leaves vCount alone, so the count of the
    // last fold is still there.
    const std::int64_t threshold = 2 * (static_cast<std::int64_t>(x_count) * z_count * 99 / 100);
    if (vCount > threshold) {
      FlatReset();
      is_moust = false;
      t.SetEulerAngles(Vector3(0, 0, 180));
      is_screne = false;
    }
  }
}

void QZFlipCard::CardModeStep(const Camera& cam) {
  const Input& in = Engine::Get().input();
  qz::engine::RaycastHit hit;
  const qz::engine::Ray ray = cam.ScreenPointToRay(in.mousePosition());
  // The ray's hit has to be this very object; a hit on another object counts as leaving the card.
  const bool onCard = qz::engine::Physics::Raycast(ray, hit, kRayDistance) && hit.collider &&
                      hit.collider->gameObject() == gameObject();
  if (!onCard) {
    FlatReset();
    is_moust = false;
    return;
  }
  const qz::engine::Transform& t = gameObject()->transform();
  const Vector3 local = t.InverseTransformPoint(hit.point);
  if (in.GetMouseButtonDown(0)) {
    start_moust = local;
    is_moust = true;
    vCount = 0;
  }
  if (in.GetMouseButton(0) && is_moust) {
    enter_moust = local;
    // Here the fold starts at the pressed point itself, not at a corner, and a release only
    // flattens the card without turning it over.
    if (enter_moust != start_moust && enter_moust.z != start_moust.z) FoldStep(start_moust, enter_moust);
  }
  if (in.GetMouseButtonUp(0)) {
    FlatReset();
    is_moust = false;
  }
}

}  // namespace Tools
