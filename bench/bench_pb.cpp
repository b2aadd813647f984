// "pb" from scripts: encode + decode of a 1 KiB message with 30 mixed fields through the Lua
// module, against the same work done in C++ on the dynamic message alone (fields set and read by
// reflection with descriptors looked up once). The ratio is the cost of walking and building the
// Lua tables.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <lua.hpp>

#include "bench/bench_main.h"
#include "binding/modules/pb_module.h"
#include "binding/modules/schema_pool.h"

namespace {

namespace pb = google::protobuf;

// Both benchmarks load this text. The dynamic benchmark's loops rely on the numbering running in
// blocks of one kind: 1-10 integers, 11-16 strings, 17-20 doubles, 21-22 floats. Moving a field to
// another number means changing those loops and the order of the arrays in Values.
const char* kSchema = R"(
syntax = "proto3";
package bench;
enum Level { LEVEL_NONE = 0; BRONZE = 1; SILVER = 2; GOLD = 3; }
message Seat { int32 index = 1; string nick = 2; int64 chips = 3; }
message Table {
  int32 room = 1; int32 table_id = 2; int64 owner = 3; int64 created = 4; uint32 flags = 5;
  uint64 session = 6; sint32 delta = 7; sint64 balance = 8; fixed32 crc = 9; int32 round = 10;
  string name = 11; string notice = 12; string rules = 13; string host = 14; string region = 15;
  string token = 16;
  double rate = 17; double tax = 18; double bonus = 19; double score = 20;
  float speed = 21; float volume = 22;
  bool locked = 23; bool ranked = 24;
  Level level = 25;
  bytes blob = 26;
  Seat dealer = 27;
  repeated int32 cards = 28;
  repeated Seat seats = 29;
  repeated string tags = 30;
}
)";

// Run once as a chunk whose single argument, `...`, is the schema text. It leaves three globals
// behind: msg, size (the encoded length) and roundtrip, which the timed loop calls. The numbers
// and strings in msg must stay equal to those the dynamic benchmark sets, or the ratio compares
// different work.
const char* kLuaSetup = R"lua(
local pb = require "pb"
assert(pb.loadtext(..., "bench.proto"))
local long = string.rep("x", 100)
msg = {
  room = 12, table_id = 3456, owner = 9000000001, created = 1798761600, flags = 0x55, session = 77777777777,
  delta = -42, balance = -123456789, crc = 0xdeadbeef, round = 9,
  name = long, notice = long, rules = long, host = "game-17.example", region = "cn-east", token = long,
  rate = 0.25, tax = 0.05, bonus = 12.5, score = 98765.4321, speed = 1.5, volume = 0.75,
  locked = true, ranked = true, level = "GOLD", blob = string.rep("\1\2\3\4", 91),
  dealer = { index = 1, nick = "dealer", chips = 500000 },
  cards = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 },
  seats = { { index = 1, nick = "east", chips = 1000 }, { index = 2, nick = "south", chips = 2000 },
            { index = 3, nick = "west", chips = 3000 }, { index = 4, nick = "north", chips = 4000 } },
  tags = { "fast", "ranked", "vip" },
}
size = #pb.encode("bench.Table", msg)
function roundtrip()
  return pb.decode("bench.Table", pb.encode("bench.Table", msg))
end
)lua";

void BM_PbLuaRoundTrip(benchmark::State& state) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  // The final 0 registers the module for require without making a global of it. The call still
  // leaves the module on the stack, hence the pop.
  luaL_requiref(L, "pb", qz::lua::modules::OpenPb, 0);
  lua_pop(L, 1);
  if (luaL_loadstring(L, kLuaSetup) != LUA_OK) std::abort();
  lua_pushstring(L, kSchema);
  if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
    // The message is a string owned by the Lua state, so it has to be handed over before
    // lua_close.
    state.SkipWithError(lua_tostring(L, -1));
    lua_close(L);
    return;
  }
  lua_getglobal(L, "size");
  state.counters["bytes"] = static_cast<double>(lua_tointeger(L, -1));
  lua_pop(L, 1);
  for (auto _ : state) {
    lua_getglobal(L, "roundtrip");
    // One result is requested, so the decoded table is really returned; popping it keeps the stack
    // level from one iteration to the next and leaves the table to Lua's collector, whose work
    // falls inside the timing.
    if (lua_pcall(L, 0, 1, 0) != LUA_OK) std::abort();
    lua_pop(L, 1);
  }
  state.SetItemsProcessed(state.iterations());
  lua_close(L);
}
// Registered without arguments, so the reported name is the bare function name, which the cost
// goal looks up. Adding an Arg would append a suffix and the goal would no longer find its run.
BENCHMARK(BM_PbLuaRoundTrip);

// The C++ baseline: the same values, set into and read back from dynamic messages.
struct Values {
  // Position i belongs to field number i + 1, so -42 at index 6 goes to field 7, delta.
  std::vector<int64_t> ints{12, 3456, 9000000001, 1798761600, 0x55, 77777777777, -42, -123456789, 0xdeadbeef, 9};
  std::vector<std::string> strings{std::string(100, 'x'), std::string(100, 'x'), std::string(100, 'x'),
                                   "game-17.example", "cn-east", std::string(100, 'x')};
  // The first four go to the double fields 17-20, the last two to the float fields 21 and 22.
  std::vector<double> doubles{0.25, 0.05, 12.5, 98765.4321, 1.5, 0.75};
  std::string blob;
  Values() {
    // 91 pieces of 4 bytes give 364 bytes, as string.rep builds on the Lua side. Appending a
    // literal stops at a zero byte, and this one holds none.
    for (int i = 0; i < 91; ++i) blob += "\1\2\3\4";
  }
};

// Reflection setters must match the field's C++ type, not its schema type: sint32 arrives here as
// INT32 and fixed32 as UINT32. The crc value exceeds the int32 range, so it travels as int64 and
// is narrowed only in the UINT32 case. A field of another type ends the program.
void SetScalar(pb::Message& m, const pb::FieldDescriptor* f, int64_t v) {
  const pb::Reflection* r = m.GetReflection();
  switch (f->cpp_type()) {
    case pb::FieldDescriptor::CPPTYPE_INT32: r->SetInt32(&m, f, static_cast<int32_t>(v)); break;
    case pb::FieldDescriptor::CPPTYPE_INT64: r->SetInt64(&m, f, v); break;
    case pb::FieldDescriptor::CPPTYPE_UINT32: r->SetUInt32(&m, f, static_cast<uint32_t>(v)); break;
    case pb::FieldDescriptor::CPPTYPE_UINT64: r->SetUInt64(&m, f, static_cast<uint64_t>(v)); break;
    default: std::abort();
  }
}

int64_t GetScalar(const pb::Message& m, const pb::FieldDescriptor* f) {
  const pb::Reflection* r = m.GetReflection();
  switch (f->cpp_type()) {
    case pb::FieldDescriptor::CPPTYPE_INT32: return r->GetInt32(m, f);
    case pb::FieldDescriptor::CPPTYPE_INT64: return r->GetInt64(m, f);
    case pb::FieldDescriptor::CPPTYPE_UINT32: return r->GetUInt32(m, f);
    case pb::FieldDescriptor::CPPTYPE_UINT64: return static_cast<int64_t>(r->GetUInt64(m, f));
    default: std::abort();
  }
}

// field(n) counts from zero in declaration order, unlike the field numbers used for the outer
// message: field(0) is index, whose number is 1.
void FillSeat(pb::Message& seat, int index, const std::string& nick, int64_t chips) {
  const pb::Descriptor* d = seat.GetDescriptor();
  const pb::Reflection* r = seat.GetReflection();
  r->SetInt32(&seat, d->field(0), index);
  r->SetString(&seat, d->field(1), nick);
  r->SetInt64(&seat, d->field(2), chips);
}

void ReadSeat(const pb::Message& seat, std::vector<int64_t>& ints, std::vector<std::string>& strings) {
  const pb::Descriptor* d = seat.GetDescriptor();
  const pb::Reflection* r = seat.GetReflection();
  ints.push_back(r->GetInt32(seat, d->field(0)));
  strings.push_back(r->GetString(seat, d->field(1)));
  ints.push_back(r->GetInt64(seat, d->field(2)));
}

void BM_PbDynamicRoundTrip(benchmark::State& state) {
  qz::lua::modules::SchemaPool pool;
  if (!pool.LoadText(kSchema, "bench.proto").ok) std::abort();
  const pb::Descriptor* type = pool.FindMessage("bench.Table");
  const pb::Message* prototype = pool.Prototype(type);
  // 31 slots let a field number serve directly as the index; slot 0 stays null and is not used.
  std::vector<const pb::FieldDescriptor*> fields(31);
  for (int number = 1; number <= 30; ++number) fields[number] = type->FindFieldByNumber(number);
  auto field = [&fields](int number) { return fields[number]; };
  const Values v;
  const pb::EnumValueDescriptor* gold = field(25)->enum_type()->FindValueByName("GOLD");
  const char* nicks[] = {"east", "south", "west", "north"};
  std::vector<int64_t> ints;
  std::vector<std::string> strings;
  std::vector<double> doubles;
  for (auto _ : state) {
    // Declared outside the inner block so that the bytes outlive the message they came from. That
    // message is destroyed before parsing starts, and its destruction is part of the timed work.
    std::string bytes;
    {
      std::unique_ptr<pb::Message> m(prototype->New());
      const pb::Reflection* r = m->GetReflection();
      for (int i = 0; i < 10; ++i) SetScalar(*m, field(i + 1), v.ints[i]);
      for (int i = 0; i < 6; ++i) r->SetString(m.get(), field(11 + i), v.strings[i]);
      for (int i = 0; i < 4; ++i) r->SetDouble(m.get(), field(17 + i), v.doubles[i]);
      // Floats sit after the four doubles: for i = 1, field 22 takes doubles[5], 0.75.
      for (int i = 0; i < 2; ++i) r->SetFloat(m.get(), field(21 + i), static_cast<float>(v.doubles[4 + i]));
      r->SetBool(m.get(), field(23), true);
      r->SetBool(m.get(), field(24), true);
      r->SetEnum(m.get(), field(25), gold);
      r->SetString(m.get(), field(26), v.blob);
      FillSeat(*r->MutableMessage(m.get(), field(27)), 1, "dealer", 500000);
      for (int i = 1; i <= 20; ++i) r->AddInt32(m.get(), field(28), i);
      for (int i = 0; i < 4; ++i) FillSeat(*r->AddMessage(m.get(), field(29)), i + 1, nicks[i], 1000 * (i + 1));
      for (const char* tag : {"fast", "ranked", "vip"}) r->AddString(m.get(), field(30), tag);
      m->SerializePartialToString(&bytes);
    }
    std::unique_ptr<pb::Message> back(prototype->New());
    if (!back->ParsePartialFromString(bytes)) std::abort();
    const pb::Reflection* r = back->GetReflection();
    // Clearing keeps the vectors' capacity, so later iterations do not pay for growing them again.
    ints.clear();
    strings.clear();
    doubles.clear();
    for (int i = 0; i < 10; ++i) ints.push_back(GetScalar(*back, field(i + 1)));
    for (int i = 0; i < 6; ++i) strings.push_back(r->GetString(*back, field(11 + i)));
    for (int i = 0; i < 4; ++i) doubles.push_back(r->GetDouble(*back, field(17 + i)));
    for (int i = 0; i < 2; ++i) doubles.push_back(r->GetFloat(*back, field(21 + i)));
    ints.push_back(r->GetBool(*back, field(23)));
    ints.push_back(r->GetBool(*back, field(24)));
    strings.push_back(r->GetEnum(*back, field(25))->name());
    strings.push_back(r->GetString(*back, field(26)));
    ReadSeat(r->GetMessage(*back, field(27)), ints, strings);
    // The repeated counts come from the parsed message: 20 cards, 4 seats and 3 tags. With the
    // fields above, each pass ends with 42 integers, 16 strings and 6 doubles.
    for (int i = 0; i < r->FieldSize(*back, field(28)); ++i) ints.push_back(r->GetRepeatedInt32(*back, field(28), i));
    for (int i = 0; i < r->FieldSize(*back, field(29)); ++i) ReadSeat(r->GetRepeatedMessage(*back, field(29), i), ints, strings);
    for (int i = 0; i < r->FieldSize(*back, field(30)); ++i) strings.push_back(r->GetRepeatedString(*back, field(30), i));
    benchmark::DoNotOptimize(ints.data());
    benchmark::DoNotOptimize(strings.data());
    benchmark::DoNotOptimize(doubles.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PbDynamicRoundTrip);

}  // namespace

// Under load the ratio ranges from 1.5 to 2.9 from run to run, so the goal stays at 3.
QZ_BENCH_COST_GOAL(pb_lua_vs_dynamic_message, "BM_PbLuaRoundTrip", "BM_PbDynamicRoundTrip", "<=", 3.0);
// Stays outside the unnamed namespace, since it defines main. The goal above registers during
// static initialisation, before main runs the benchmarks and prints the ratio; a goal that falls
// short does not change the exit code.
QZ_BENCH_MAIN();
