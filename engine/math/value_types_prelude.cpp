// The Lua side of the value types: the prelude that defines them, run once per VM.
#include "engine/math/value_types_prelude.h"

namespace qz::engine::lua_values {

// Builds, in one Lua chunk, the metatables, class tables and arithmetic of the script-side value
// types. A local helper creates the linked tables for a type and records them in the table the
// chunk returns; the sections then fill those tables in. Reads of derived members go through
// getters, calls on a value go through methods, and calls on the class reach plain functions or
// statics. The later sections build on the earlier ones: Rect makes Vector2 values, while
// Quaternion, Ray and Plane use Vector3 helpers. The chunk assigns no global, so its results reach
// scripts only through the returned table.
const char* const kPrelude = R"lua(-- The script-facing value types: tables with one shared metatable per type. Returns, per type
-- name, {meta, class, methods, getters, setters, statics} so that the host can add members
-- written in C++ and push values with the right metatable.
local setmetatable, getmetatable, rawset, type, error, tostring, select =
  setmetatable, getmetatable, rawset, type, error, tostring, select
local sqrt, acos, abs, floor, min, max, pi = math.sqrt, math.acos, math.abs, math.floor, math.min, math.max, math.pi
local format = string.format
local EPSILON = 1e-5
local EPSILON2 = EPSILON * EPSILON
local RAD2DEG = 180 / pi

local types = {}

local function define(name)
  local mt = { __name = name }
  local methods, getters, setters, statics = {}, {}, {}, {}
  mt.__index = function(t, k)
    local g = getters[k]
    if g ~= nil then return g(t) end
    return methods[k]
  end
  mt.__newindex = function(t, k, v)
    local s = setters[k]
    if s == nil then
      error(format("cannot set '%s' of %s: no such writable member", tostring(k), name), 2)
    end
    s(t, v)
  end
  local cls = {}
  setmetatable(cls, {
    __name = name,
    __call = function(_, a, b, c, d) return cls.New(a, b, c, d) end,
    -- Value statics (zero, one, white...) are made fresh on every read.
    __index = function(_, k)
      local g = statics[k]
      if g ~= nil then return g() end
      return nil
    end,
  })
  types[name] = { meta = mt, class = cls, methods = methods, getters = getters, setters = setters, statics = statics }
  return cls, mt, methods, getters, setters, statics
end

local function num(v, what, fn)
  if v == nil then return 0.0 end
  if type(v) ~= "number" then
    error(format("%s: %s must be a number, got %s", fn, what, type(v)), 3)
  end
  return v + 0.0
end

-- Raised by a constructor for its first argument that is neither nil nor a number.
local function badArgs(fn, names, ...)
  for i = 1, select("#", ...) do
    local v = select(i, ...)
    if v ~= nil and type(v) ~= "number" then
      error(format("%s: %s must be a number, got %s", fn, names[i], type(v)), 3)
    end
  end
end
local XYZW = { "x", "y", "z", "w" }
local RGBA = { "r", "g", "b", "a" }

local function clamp01(t)
  if t < 0 then return 0 elseif t > 1 then return 1 end
  return t
end

------------------------------------------------------------------------------------------------
-- Vector3
local V3, V3mt, V3m, V3g, V3s, V3st = define("Vector3")
local function new3(x, y, z) return setmetatable({ x = x, y = y, z = z }, V3mt) end
function V3.New(x, y, z)
  x, y, z = x or 0, y or 0, z or 0
  if type(x) ~= "number" or type(y) ~= "number" or type(z) ~= "number" then badArgs("Vector3.New", XYZW, x, y, z) end
  return setmetatable({ x = x + 0.0, y = y + 0.0, z = z + 0.0 }, V3mt)
end
V3st.zero = function() return new3(0.0, 0.0, 0.0) end
V3st.one = function() return new3(1.0, 1.0, 1.0) end
V3st.up = function() return new3(0.0, 1.0, 0.0) end
V3st.down = function() return new3(0.0, -1.0, 0.0) end
V3st.left = function() return new3(-1.0, 0.0, 0.0) end
V3st.right = function() return new3(1.0, 0.0, 0.0) end
V3st.forward = function() return new3(0.0, 0.0, 1.0) end
V3st.back = function() return new3(0.0, 0.0, -1.0) end
V3st.kEpsilon = function() return EPSILON end

local function mag3(a) return sqrt(a.x * a.x + a.y * a.y + a.z * a.z) end
local function norm3(a)
  local m = mag3(a)
  if m > EPSILON then return new3(a.x / m, a.y / m, a.z / m) end
  return new3(0, 0, 0)
end
local function dot3(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end

V3g.magnitude = mag3
V3g.sqrMagnitude = function(a) return a.x * a.x + a.y * a.y + a.z * a.z end
V3g.normalized = norm3
function V3m.Set(a, x, y, z)
  a.x, a.y, a.z = num(x, "x", "Set"), num(y, "y", "Set"), num(z, "z", "Set")
end
function V3m.Normalize(a)
  local n = norm3(a)
  a.x, a.y, a.z = n.x, n.y, n.z
end
function V3m.Scale(a, b) a.x, a.y, a.z = a.x * b.x, a.y * b.y, a.z * b.z end

V3.Magnitude = mag3
V3.SqrMagnitude = V3g.sqrMagnitude
V3.Normalize = norm3
V3.Dot = dot3
function V3.Cross(a, b)
  return new3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x)
end
function V3.Distance(a, b)
  local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
  return sqrt(dx * dx + dy * dy + dz * dz)
end
function V3.LerpUnclamped(a, b, t)
  return new3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t)
end
function V3.Lerp(a, b, t) return V3.LerpUnclamped(a, b, clamp01(t)) end
function V3.Scale(a, b) return new3(a.x * b.x, a.y * b.y, a.z * b.z) end
function V3.Max(a, b) return new3(max(a.x, b.x), max(a.y, b.y), max(a.z, b.z)) end
function V3.Min(a, b) return new3(min(a.x, b.x), min(a.y, b.y), min(a.z, b.z)) end
function V3.Angle(a, b)
  local d = sqrt((a.x * a.x + a.y * a.y + a.z * a.z) * (b.x * b.x + b.y * b.y + b.z * b.z))
  if d < 1e-15 then return 0 end
  local c = dot3(a, b) / d
  if c > 1 then c = 1 elseif c < -1 then c = -1 end
  return acos(c) * RAD2DEG
end
function V3.ClampMagnitude(v, maxLength)
  local sq = v.x * v.x + v.y * v.y + v.z * v.z
  if sq > maxLength * maxLength then
    local f = maxLength / sqrt(sq)
    return new3(v.x * f, v.y * f, v.z * f)
  end
  return new3(v.x, v.y, v.z)
end
function V3.MoveTowards(a, b, maxDelta)
  local dx, dy, dz = b.x - a.x, b.y - a.y, b.z - a.z
  local sq = dx * dx + dy * dy + dz * dz
  if sq == 0 or (maxDelta >= 0 and sq <= maxDelta * maxDelta) then return new3(b.x, b.y, b.z) end
  local f = maxDelta / sqrt(sq)
  return new3(a.x + dx * f, a.y + dy * f, a.z + dz * f)
end
function V3.Project(v, onNormal)
  local sq = dot3(onNormal, onNormal)
  if sq < 1e-15 then return new3(0, 0, 0) end
  local f = dot3(v, onNormal) / sq
  return new3(onNormal.x * f, onNormal.y * f, onNormal.z * f)
end

V3mt.__add = function(a, b) return new3(a.x + b.x, a.y + b.y, a.z + b.z) end
V3mt.__sub = function(a, b) return new3(a.x - b.x, a.y - b.y, a.z - b.z) end
V3mt.__unm = function(a) return new3(-a.x, -a.y, -a.z) end
V3mt.__mul = function(a, b)
  if type(b) == "number" then return new3(a.x * b, a.y * b, a.z * b) end
  if type(a) == "number" then return new3(b.x * a, b.y * a, b.z * a) end
  error("Vector3 * Vector3 is not defined (use Vector3.Scale, Dot or Cross)", 2)
end
V3mt.__div = function(a, b)
  if type(b) ~= "number" then error("a Vector3 can only be divided by a number", 2) end
  return new3(a.x / b, a.y / b, a.z / b)
end
V3mt.__eq = function(a, b)
  if getmetatable(a) ~= V3mt or getmetatable(b) ~= V3mt then return false end
  local dx, dy, dz = a.x - b.x, a.y - b.y, a.z - b.z
  return dx * dx + dy * dy + dz * dz < EPSILON2
end
V3mt.__tostring = function(a) return format("(%.2f, %.2f, %.2f)", a.x, a.y, a.z) end

------------------------------------------------------------------------------------------------
-- Vector2
local V2, V2mt, V2m, V2g, V2s, V2st = define("Vector2")
local function new2(x, y) return setmetatable({ x = x, y = y }, V2mt) end
function V2.New(x, y)
  x, y = x or 0, y or 0
  if type(x) ~= "number" or type(y) ~= "number" then badArgs("Vector2.New", XYZW, x, y) end
  return setmetatable({ x = x + 0.0, y = y + 0.0 }, V2mt)
end
V2st.zero = function() return new2(0.0, 0.0) end
V2st.one = function() return new2(1.0, 1.0) end
V2st.up = function() return new2(0.0, 1.0) end
V2st.down = function() return new2(0.0, -1.0) end
V2st.left = function() return new2(-1.0, 0.0) end
V2st.right = function() return new2(1.0, 0.0) end
V2st.kEpsilon = function() return EPSILON end

local function mag2(a) return sqrt(a.x * a.x + a.y * a.y) end
local function norm2(a)
  local m = mag2(a)
  if m > EPSILON then return new2(a.x / m, a.y / m) end
  return new2(0, 0)
end
V2g.magnitude = mag2
V2g.sqrMagnitude = function(a) return a.x * a.x + a.y * a.y end
V2g.normalized = norm2
function V2m.Set(a, x, y) a.x, a.y = num(x, "x", "Set"), num(y, "y", "Set") end
function V2m.Normalize(a)
  local n = norm2(a)
  a.x, a.y = n.x, n.y
end
function V2m.Scale(a, b) a.x, a.y = a.x * b.x, a.y * b.y end
function V2.Dot(a, b) return a.x * b.x + a.y * b.y end
function V2.Distance(a, b)
  local dx, dy = a.x - b.x, a.y - b.y
  return sqrt(dx * dx + dy * dy)
end
function V2.LerpUnclamped(a, b, t) return new2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t) end
function V2.Lerp(a, b, t) return V2.LerpUnclamped(a, b, clamp01(t)) end
function V2.Scale(a, b) return new2(a.x * b.x, a.y * b.y) end
function V2.Max(a, b) return new2(max(a.x, b.x), max(a.y, b.y)) end
function V2.Min(a, b) return new2(min(a.x, b.x), min(a.y, b.y)) end
function V2.Angle(a, b)
  local d = sqrt((a.x * a.x + a.y * a.y) * (b.x * b.x + b.y * b.y))
  if d < 1e-15 then return 0 end
  local c = (a.x * b.x + a.y * b.y) / d
  if c > 1 then c = 1 elseif c < -1 then c = -1 end
  return acos(c) * RAD2DEG
end
function V2.ClampMagnitude(v, maxLength)
  local sq = v.x * v.x + v.y * v.y
  if sq > maxLength * maxLength then
    local f = maxLength / sqrt(sq)
    return new2(v.x * f, v.y * f)
  end
  return new2(v.x, v.y)
end
function V2.MoveTowards(a, b, maxDelta)
  local dx, dy = b.x - a.x, b.y - a.y
  local sq = dx * dx + dy * dy
  if sq == 0 or (maxDelta >= 0 and sq <= maxDelta * maxDelta) then return new2(b.x, b.y) end
  local f = maxDelta / sqrt(sq)
  return new2(a.x + dx * f, a.y + dy * f)
end

V2mt.__add = function(a, b) return new2(a.x + b.x, a.y + b.y) end
V2mt.__sub = function(a, b) return new2(a.x - b.x, a.y - b.y) end
V2mt.__unm = function(a) return new2(-a.x, -a.y) end
V2mt.__mul = function(a, b)
  if type(b) == "number" then return new2(a.x * b, a.y * b) end
  if type(a) == "number" then return new2(b.x * a, b.y * a) end
  return new2(a.x * b.x, a.y * b.y)  -- component-wise, as the engine's Vector2 has it
end
V2mt.__div = function(a, b)
  if type(b) == "number" then return new2(a.x / b, a.y / b) end
  return new2(a.x / b.x, a.y / b.y)
end
V2mt.__eq = function(a, b)
  if getmetatable(a) ~= V2mt or getmetatable(b) ~= V2mt then return false end
  local dx, dy = a.x - b.x, a.y - b.y
  return dx * dx + dy * dy < EPSILON2
end
V2mt.__tostring = function(a) return format("(%.2f, %.2f)", a.x, a.y) end

------------------------------------------------------------------------------------------------
-- Vector4
local V4, V4mt, V4m, V4g, V4s, V4st = define("Vector4")
local function new4(x, y, z, w) return setmetatable({ x = x, y = y, z = z, w = w }, V4mt) end
function V4.New(x, y, z, w)
  x, y, z, w = x or 0, y or 0, z or 0, w or 0
  if type(x) ~= "number" or type(y) ~= "number" or type(z) ~= "number" or type(w) ~= "number" then
    badArgs("Vector4.New", XYZW, x, y, z, w)
  end
  return setmetatable({ x = x + 0.0, y = y + 0.0, z = z + 0.0, w = w + 0.0 }, V4mt)
end
V4st.zero = function() return new4(0.0, 0.0, 0.0, 0.0) end
V4st.one = function() return new4(1.0, 1.0, 1.0, 1.0) end
local function dot4(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
local function norm4(a)
  local m = sqrt(dot4(a, a))
  if m > EPSILON then return new4(a.x / m, a.y / m, a.z / m, a.w / m) end
  return new4(0, 0, 0, 0)
end
V4g.magnitude = function(a) return sqrt(dot4(a, a)) end
V4g.sqrMagnitude = function(a) return dot4(a, a) end
V4g.normalized = norm4
function V4m.Set(a, x, y, z, w)
  a.x, a.y, a.z, a.w = num(x, "x", "Set"), num(y, "y", "Set"), num(z, "z", "Set"), num(w, "w", "Set")
end
function V4m.Normalize(a)
  local n = norm4(a)
  a.x, a.y, a.z, a.w = n.x, n.y, n.z, n.w
end
V4.Dot = dot4
V4.Normalize = norm4
function V4.Distance(a, b) return sqrt(dot4(a - b, a - b)) end
function V4.LerpUnclamped(a, b, t)
  return new4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
end
function V4.Lerp(a, b, t) return V4.LerpUnclamped(a, b, clamp01(t)) end
function V4.Scale(a, b) return new4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w) end
function V4.Max(a, b) return new4(max(a.x, b.x), max(a.y, b.y), max(a.z, b.z), max(a.w, b.w)) end
function V4.Min(a, b) return new4(min(a.x, b.x), min(a.y, b.y), min(a.z, b.z), min(a.w, b.w)) end
V4mt.__add = function(a, b) return new4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w) end
V4mt.__sub = function(a, b) return new4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w) end
V4mt.__unm = function(a) return new4(-a.x, -a.y, -a.z, -a.w) end
V4mt.__mul = function(a, b)
  if type(b) == "number" then return new4(a.x * b, a.y * b, a.z * b, a.w * b) end
  if type(a) == "number" then return new4(b.x * a, b.y * a, b.z * a, b.w * a) end
  error("Vector4 * Vector4 is not defined (use Vector4.Scale or Dot)", 2)
end
V4mt.__div = function(a, b)
  if type(b) ~= "number" then error("a Vector4 can only be divided by a number", 2) end
  return new4(a.x / b, a.y / b, a.z / b, a.w / b)
end
V4mt.__eq = function(a, b)
  if getmetatable(a) ~= V4mt or getmetatable(b) ~= V4mt then return false end
  local dx, dy, dz, dw = a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w
  return dx * dx + dy * dy + dz * dz + dw * dw < EPSILON2
end
V4mt.__tostring = function(a) return format("(%.2f, %.2f, %.2f, %.2f)", a.x, a.y, a.z, a.w) end

------------------------------------------------------------------------------------------------
-- Quaternion (Euler, AngleAxis, LookRotation, interpolation and eulerAngles come from the host)
local Q, Qmt, Qm, Qg, Qs, Qst = define("Quaternion")
local function newq(x, y, z, w) return setmetatable({ x = x, y = y, z = z, w = w }, Qmt) end
function Q.New(x, y, z, w)
  if x == nil and y == nil and z == nil and w == nil then return newq(0.0, 0.0, 0.0, 1.0) end
  x, y, z, w = x or 0, y or 0, z or 0, w or 0
  if type(x) ~= "number" or type(y) ~= "number" or type(z) ~= "number" or type(w) ~= "number" then
    badArgs("Quaternion.New", XYZW, x, y, z, w)
  end
  return newq(x + 0.0, y + 0.0, z + 0.0, w + 0.0)
end
Qst.identity = function() return newq(0.0, 0.0, 0.0, 1.0) end
Qst.kEpsilon = function() return 1e-6 end
local function dotq(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
Q.Dot = dotq
function Q.Inverse(q)
  local n = dotq(q, q)
  if n == 0 then return newq(q.x, q.y, q.z, q.w) end
  return newq(-q.x / n, -q.y / n, -q.z / n, q.w / n)
end
function Qm.Set(q, x, y, z, w)
  q.x, q.y, q.z, q.w = num(x, "x", "Set"), num(y, "y", "Set"), num(z, "z", "Set"), num(w, "w", "Set")
end
Qs.eulerAngles = function(q, e)
  local r = Q.Euler(e)
  q.x, q.y, q.z, q.w = r.x, r.y, r.z, r.w
end
Qmt.__mul = function(a, b)
  if getmetatable(b) == Qmt then
    return newq(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
  end
  if type(b) == "table" and getmetatable(b) == V3mt then
    -- v + w t + u x t with t = 2 (u x v), u the vector part.
    local ux, uy, uz, w = a.x, a.y, a.z, a.w
    local tx, ty, tz = 2 * (uy * b.z - uz * b.y), 2 * (uz * b.x - ux * b.z), 2 * (ux * b.y - uy * b.x)
    return new3(b.x + w * tx + (uy * tz - uz * ty), b.y + w * ty + (uz * tx - ux * tz),
      b.z + w * tz + (ux * ty - uy * tx))
  end
  error("a Quaternion can only multiply a Quaternion or a Vector3", 2)
end
Qmt.__eq = function(a, b)
  if getmetatable(a) ~= Qmt or getmetatable(b) ~= Qmt then return false end
  return dotq(a, b) > 1 - 1e-6
end
Qmt.__tostring = function(q) return format("(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w) end

------------------------------------------------------------------------------------------------
-- Color
local C, Cmt, Cm, Cg, Cs, Cst = define("Color")
local function newc(r, g, b, a) return setmetatable({ r = r, g = g, b = b, a = a }, Cmt) end
function C.New(r, g, b, a)
  r, g, b, a = r or 0, g or 0, b or 0, a or 1
  if type(r) ~= "number" or type(g) ~= "number" or type(b) ~= "number" or type(a) ~= "number" then
    badArgs("Color.New", RGBA, r, g, b, a)
  end
  return newc(r + 0.0, g + 0.0, b + 0.0, a + 0.0)
end
Cst.white = function() return newc(1.0, 1.0, 1.0, 1.0) end
Cst.black = function() return newc(0.0, 0.0, 0.0, 1.0) end
Cst.red = function() return newc(1.0, 0.0, 0.0, 1.0) end
Cst.green = function() return newc(0.0, 1.0, 0.0, 1.0) end
Cst.blue = function() return newc(0.0, 0.0, 1.0, 1.0) end
Cst.yellow = function() return newc(1.0, 235 / 255, 4 / 255, 1.0) end
Cst.cyan = function() return newc(0.0, 1.0, 1.0, 1.0) end
Cst.magenta = function() return newc(1.0, 0.0, 1.0, 1.0) end
Cst.gray = function() return newc(0.5, 0.5, 0.5, 1.0) end
Cst.grey = Cst.gray
Cst.clear = function() return newc(0.0, 0.0, 0.0, 0.0) end
Cg.grayscale = function(c) return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b end
Cg.maxColorComponent = function(c) return max(c.r, c.g, c.b) end
function C.LerpUnclamped(x, y, t)
  return newc(x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t)
end
function C.Lerp(x, y, t) return C.LerpUnclamped(x, y, clamp01(t)) end
Cmt.__add = function(x, y) return newc(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a) end
Cmt.__sub = function(x, y) return newc(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a) end
Cmt.__mul = function(x, y)
  if type(y) == "number" then return newc(x.r * y, x.g * y, x.b * y, x.a * y) end
  if type(x) == "number" then return newc(y.r * x, y.g * x, y.b * x, y.a * x) end
  return newc(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a)
end
Cmt.__div = function(x, d)
  if type(d) ~= "number" then error("a Color can only be divided by a number", 2) end
  return newc(x.r / d, x.g / d, x.b / d, x.a / d)
end
Cmt.__eq = function(x, y)
  if getmetatable(x) ~= Cmt or getmetatable(y) ~= Cmt then return false end
  local dr, dg, db, da = x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a
  return dr * dr + dg * dg + db * db + da * da < EPSILON2
end
Cmt.__tostring = function(c) return format("RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a) end

------------------------------------------------------------------------------------------------
-- Color32 (bytes 0..255)
local C32, C32mt, C32m, C32g, C32s, C32st = define("Color32")
-- Nearest integer, halves to the even one (as the host converts), clamped to 0..255.
local function byte(v, what)
  v = num(v, what, "Color32.New")
  local f = floor(v)
  local d = v - f
  if d > 0.5 or (d == 0.5 and f % 2 == 1) then f = f + 1 end
  if f < 0 then return 0 elseif f > 255 then return 255 end
  return floor(f)  -- an integer
end
local function newc32(r, g, b, a) return setmetatable({ r = r, g = g, b = b, a = a }, C32mt) end
function C32.New(r, g, b, a) return newc32(byte(r, "r"), byte(g, "g"), byte(b, "b"), byte(a, "a")) end
function C32.LerpUnclamped(x, y, t)
  local function mix(p, q)
    local v = p + (q - p) * t
    v = v < 0 and -floor(-v) or floor(v)  -- truncated like the engine's byte cast
    return v % 256
  end
  return newc32(mix(x.r, y.r), mix(x.g, y.g), mix(x.b, y.b), mix(x.a, y.a))
end
function C32.Lerp(x, y, t) return C32.LerpUnclamped(x, y, clamp01(t)) end
C32mt.__eq = function(x, y)
  if getmetatable(x) ~= C32mt or getmetatable(y) ~= C32mt then return false end
  return x.r == y.r and x.g == y.g and x.b == y.b and x.a == y.a
end
C32mt.__tostring = function(c)
  return format("RGBA(%d, %d, %d, %d)", floor(c.r), floor(c.g), floor(c.b), floor(c.a))
end

------------------------------------------------------------------------------------------------
-- Rect
local R, Rmt, Rm, Rg, Rs, Rst = define("Rect")
local function newr(x, y, w, h) return setmetatable({ x = x, y = y, width = w, height = h }, Rmt) end
function R.New(x, y, w, h)
  if type(x) == "table" then  -- Rect(position, size)
    return newr(x.x, x.y, y.x, y.y)
  end
  return newr(num(x, "x", "Rect.New"), num(y, "y", "Rect.New"), num(w, "width", "Rect.New"),
    num(h, "height", "Rect.New"))
end
Rst.zero = function() return newr(0.0, 0.0, 0.0, 0.0) end
function R.MinMaxRect(xmin, ymin, xmax, ymax) return newr(xmin, ymin, xmax - xmin, ymax - ymin) end
Rg.xMin = function(r) return r.x end
Rg.yMin = function(r) return r.y end
Rg.xMax = function(r) return r.x + r.width end
Rg.yMax = function(r) return r.y + r.height end
Rg.position = function(r) return new2(r.x, r.y) end
Rg.size = function(r) return new2(r.width, r.height) end
Rg.center = function(r) return new2(r.x + r.width / 2, r.y + r.height / 2) end
Rg.min = function(r) return new2(r.x, r.y) end
Rg.max = function(r) return new2(r.x + r.width, r.y + r.height) end
-- Moving one edge keeps the opposite one.
Rs.xMin = function(r, v)
  local xmax = r.x + r.width
  r.x = v
  r.width = xmax - v
end
Rs.yMin = function(r, v)
  local ymax = r.y + r.height
  r.y = v
  r.height = ymax - v
end
Rs.xMax = function(r, v) r.width = v - r.x end
Rs.yMax = function(r, v) r.height = v - r.y end
Rs.position = function(r, p) r.x, r.y = p.x, p.y end
Rs.size = function(r, s) r.width, r.height = s.x, s.y end
Rs.center = function(r, c) r.x, r.y = c.x - r.width / 2, c.y - r.height / 2 end
function Rm.Set(r, x, y, w, h) r.x, r.y, r.width, r.height = x, y, w, h end
function Rm.Contains(r, p, allowInverse)
  local x0, x1, y0, y1 = r.x, r.x + r.width, r.y, r.y + r.height
  if allowInverse then
    if x0 > x1 then x0, x1 = x1, x0 end
    if y0 > y1 then y0, y1 = y1, y0 end
  end
  return p.x >= x0 and p.x < x1 and p.y >= y0 and p.y < y1
end
function Rm.Overlaps(r, o)
  return o.x + o.width > r.x and o.x < r.x + r.width and o.y + o.height > r.y and o.y < r.y + r.height
end
Rmt.__eq = function(a, b)
  if getmetatable(a) ~= Rmt or getmetatable(b) ~= Rmt then return false end
  return a.x == b.x and a.y == b.y and a.width == b.width and a.height == b.height
end
Rmt.__tostring = function(r)
  return format("(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", r.x, r.y, r.width, r.height)
end

------------------------------------------------------------------------------------------------
-- Ray: origin and a unit direction
local Ray, Raymt, Raym = define("Ray")
function Ray.New(origin, direction)
  return setmetatable({ origin = new3(origin.x, origin.y, origin.z), direction = norm3(direction) }, Raymt)
end
function Raym.GetPoint(r, d)
  local o, v = r.origin, r.direction
  return new3(o.x + v.x * d, o.y + v.y * d, o.z + v.z * d)
end
Raymt.__tostring = function(r) return format("Origin: %s, Dir: %s", tostring(r.origin), tostring(r.direction)) end

------------------------------------------------------------------------------------------------
-- Plane: the points p with Dot(normal, p) + distance == 0 (Raycast comes from the host)
local P, Pmt, Pm = define("Plane")
function P.New(a, b, c)
  if c ~= nil then  -- three points: normal = Normalize(Cross(b - a, c - a))
    local n = norm3(V3.Cross(b - a, c - a))
    return setmetatable({ normal = n, distance = -dot3(n, a) }, Pmt)
  end
  local n = norm3(a)
  if type(b) == "number" then return setmetatable({ normal = n, distance = b + 0.0 }, Pmt) end
  return setmetatable({ normal = n, distance = -dot3(n, b) }, Pmt)
end
function Pm.GetDistanceToPoint(pl, p) return dot3(pl.normal, p) + pl.distance end
function Pm.GetSide(pl, p) return dot3(pl.normal, p) + pl.distance > 0 end
function Pm.ClosestPointOnPlane(pl, p)
  local d = dot3(pl.normal, p) + pl.distance
  local n = pl.normal
  return new3(p.x - n.x * d, p.y - n.y * d, p.z - n.z * d)
end
function Pm.Flip(pl)
  pl.normal = -pl.normal
  pl.distance = -pl.distance
end
Pmt.__tostring = function(pl) return format("(normal:%s, distance:%.2f)", tostring(pl.normal), pl.distance) end

return types
)lua";

}  // namespace qz::engine::lua_values
