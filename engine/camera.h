// Camera: a component that maps between world space, the viewport and the screen.
//
// The camera sits at its object's world position and looks along its world forward (+Z), with its
// up as the screen's up; the object's scale plays no part. It draws to the whole screen
// (pixelRect = (0, 0, Screen width, Screen height), aspect = width / height).
//
// Spaces: screen points are pixels from the bottom-left corner; viewport points are the same with
// the pixel rectangle as (0, 0)..(1, 1). In both, z is the depth in world units in front of the
// camera (along its forward), so ScreenToWorldPoint((x, y, d)) is the point at depth d seen at
// pixel (x, y) and WorldToScreenPoint gives the depth back in z.
//   orthographic (the default): the view is 2 * orthographicSize high and aspect times that wide
//     at every depth;
//   perspective: at depth d it is 2 * d * tan(fieldOfView / 2) high (fieldOfView vertical, in
//     degrees), so depth 0 is the camera's own position whatever the pixel; a world point at depth
//     0 has no screen position and maps to the middle of the viewport; a point behind the camera
//     (negative depth) maps mirrored, with its negative depth in z.
// ScreenPointToRay starts on the near clip plane: orthographic along forward, perspective from the
// camera's position through the pixel.
//
// Camera::main() is the first enabled camera on an active object, in object creation order (there
// are no tags). Main thread only.
#pragma once

#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/math/vector3.h"

namespace qz::engine {

class Camera : public Component {
 public:
  // Scene fields (names as scene files and scripts give them).
  bool orthographic = true;
  float orthographicSize = 5.0f;  // half the view's height, in world units
  float fieldOfView = 60.0f;      // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;             // drawing order among cameras

  // Adds "Camera" with its scene fields to the component registry.
  static void RegisterComponent();
  // The checks that scene files and scripts share: `v` back, or std::invalid_argument naming the
  // field ("Camera.orthographicSize must be above 0").
  static float CheckFinite(float v, const char* field);
  static float CheckOrthographicSize(float v);
  static float CheckFieldOfView(float v);

  // Whole screen.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // z of `screen` is ignored.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  // The first enabled camera on an active object (creation order), null when there is none.
  static Handle<Camera> main();
  // Every enabled camera on an active object, in creation order.
  static std::vector<Handle<Camera>> allCameras();
  // The last enabled camera on an active object named `name`, null when there is none.
  static Handle<Camera> LastNamed(std::string_view name);

 private:
  // Camera-space point (x right, y up, z depth) <-> viewport.
  Vector3 ViewToViewport(Vector3 view) const;
  Vector3 ViewportToView(Vector3 viewport) const;
};

}  // namespace qz::engine
