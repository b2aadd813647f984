/*
 * Drives the pb module from Lua scripts in a bare VM, so the checks use the same calls a script
 * would make. Run gives an empty string on success and the Lua error text otherwise, which is why
 * so many checks compare it with "". Most assertions sit inside the Lua chunks; C++ takes over
 * where raw bytes or error texts are compared. The fixture puts the schema texts into globals
 * without loading them, and each test then fills the pool through LoadTexts, pb.load or its own
 * pb.loadtext calls. Each test has its own fixture and VM, so no schema carries over from one to
 * the next.
 */
#include "binding/modules/pb_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/modules/module_test_support.h"

namespace qz::lua::modules {
namespace {

using testing::BareVm;
using testing::ReadFile;

// Both directories come from build definitions. kSrc holds the .proto texts, kOut the binary files
// the tests compare against or load: schemas.pb, all_types.bin and all_types_only.pb.
const std::string kSrc = QZ_PB_TESTDATA_SRC;
const std::string kOut = QZ_PB_TESTDATA_OUT;

// Lua helpers shared by the scripts below.
const char* kPrelude = R"lua(
pb = require "pb"
function same(a, b, path)
  path = path or "value"
  if type(a) ~= type(b) then error(path .. ": " .. tostring(a) .. " vs " .. tostring(b), 0) end
  if type(a) ~= "table" then
    if a ~= b then error(path .. ": " .. tostring(a) .. " vs " .. tostring(b), 0) end
    return
  end
  for k, v in pairs(a) do same(v, b[k], path .. "." .. tostring(k)) end
  for k, v in pairs(b) do if a[k] == nil then error(path .. "." .. tostring(k) .. ": missing", 0) end end
end
)lua";

// The message of testdata/all_types.txtpb as a Lua table.
const char* kAllTypesTable = R"lua(
return {
  f_int32 = -123456, f_int64 = -9000000000, f_uint32 = 4000000000,
  f_uint64 = -446744073709551616,  -- 18000000000000000000 wrapped into a Lua integer
  f_sint32 = -77, f_sint64 = -8000000000, f_fixed32 = 3000000000, f_fixed64 = 12345678901234,
  f_sfixed32 = -5, f_sfixed64 = -6000000000, f_float = 1.5, f_double = -2.25, f_bool = true,
  f_string = "h\u{e9}llo", f_bytes = "\0\1\255",
  inner = { id = 7, label = "in", child = { id = 8, label = "" } },
  packed_ints = { 1, 2, 300 }, plain_ints = { 4, 5 }, names = { "a", "bb" },
  inners = { { id = 1, label = "" }, { id = 2, label = "two" } },
  scores = { alice = 10, bob = -3 },
  cards = { [1] = { suit = "HEARTS", rank = 12 }, [5] = { suit = "SPADES", rank = 1 } },
  suit = "CLUBS", suits = { "HEARTS", "DIAMONDS" },
  choice_number = 42,
  card = { suit = "DIAMONDS", rank = 3 },
  maybe = 0,
}
)lua";

class PbModuleTest : public ::testing::Test {
 protected:
  // Only defines globals and loads no schema, because the descriptor set tests must start from an
  // empty pool.
  void SetUp() override {
    ASSERT_EQ(vm_.Run(kPrelude), "");
    vm_.SetGlobal("common_text", ReadFile(kSrc + "/common.proto"));
    vm_.SetGlobal("all_text", ReadFile(kSrc + "/all_types.proto"));
    vm_.SetGlobal("legacy_text", ReadFile(kSrc + "/legacy.proto"));
    // The table text begins with "return", so wrapping it in a function gives a fresh table on
    // each call. A script may then change its copy, as the round trip test does, without spoiling
    // a later call.
    ASSERT_EQ(vm_.Run(std::string("function all_types_table() ") + kAllTypesTable + " end"), "");
  }

  // Loads the texts in import order. pb.loadtext does not fetch imports by itself, so common.proto
  // has to be in the pool before all_types.proto, which imports it.
  void LoadTexts() {
    ASSERT_EQ(vm_.Run(R"lua(
      assert(pb.loadtext(common_text, "common.proto"))
      assert(pb.loadtext(all_text, "all_types.proto"))
      assert(pb.loadtext(legacy_text, "legacy.proto"))
    )lua"),
              "");
  }

  BareVm vm_;
};

// Starts from the full table and pushes the 64-bit fields to their limits. Lua integers are
// signed, so -1 stands for 2^64 - 1 in f_uint64 and must come back as -1. In the oneof loop
// choice_number = 0 matters most: a oneof member has presence, so a zero must survive. choice_card
// = { rank = 2 } comes back with suit "SUIT_NONE" too, since an unset proto3 scalar inside a
// present message is filled with its default.
TEST_F(PbModuleTest, RoundTripKeepsEveryKindOfValue) {
  LoadTexts();
  EXPECT_EQ(vm_.Run(R"lua(
    local t = all_types_table()
    t.f_int64 = math.mininteger
    t.f_sfixed64 = math.maxinteger
    t.f_uint64 = -1                       -- 2^64 - 1
    t.inner.child.child = { label = "deep", id = -1 }
    same(pb.decode("qztest.AllTypes", pb.encode("qztest.AllTypes", t)), t)

    -- Each oneof member comes back alone, a message member as a table.
    for _, member in ipairs { { choice_text = "x" }, { choice_number = 0 }, { choice_card = { rank = 2 } } } do
      local back = pb.decode(".qztest.AllTypes", pb.encode("qztest.AllTypes", member))
      local want = { choice_card = member.choice_card and { suit = "SUIT_NONE", rank = 2 } }
      for k, v in pairs(member) do if k ~= "choice_card" then want[k] = v end end
      for k, v in pairs(want) do same(back[k], v, k) end
      for _, other in ipairs { "choice_text", "choice_number", "choice_card" } do
        if member[other] == nil then assert(back[other] == nil, other .. " should be absent") end
      end
    end
  )lua"),
            "");
}

// Decoding zero bytes shows which fields are filled in and which stay nil. Plain scalars and enums
// get defaults with the right Lua subtype, while messages, lists, maps and the field maybe, which
// tracks presence, stay absent. Encoding maybe = 0 must therefore write the zero, or the decoded
// value would be nil.
TEST_F(PbModuleTest, Proto3ScalarsComeBackAtTheirDefaultsAndPresenceIsKept) {
  LoadTexts();
  EXPECT_EQ(vm_.Run(R"lua(
    local t = pb.decode("qztest.AllTypes", "")
    assert(t.f_int32 == 0 and t.f_string == "" and t.f_bool == false and t.suit == "SUIT_NONE")
    assert(math.type(t.f_int64) == "integer" and math.type(t.f_double) == "float")
    assert(t.inner == nil and t.packed_ints == nil and t.scores == nil and t.maybe == nil)
    assert(pb.decode("qztest.AllTypes", pb.encode("qztest.AllTypes", { maybe = 0 })).maybe == 0)
    -- An enum number is accepted on encode and comes back as its name; one without a name stays a number.
    assert(pb.decode("qztest.AllTypes", pb.encode("qztest.AllTypes", { suit = 2, suits = { 4, 99 } })).suit == "SPADES")
    local back = pb.decode("qztest.AllTypes", pb.encode("qztest.AllTypes", { suits = { 4, 99 } }))
    assert(back.suits[1] == "DIAMONDS" and back.suits[2] == 99)
  )lua"),
            "");
}

// Checks both directions against bytes made outside the module, since a round trip alone would
// miss a mistake that encode and decode share.
TEST_F(PbModuleTest, DecodesProtocBytesAndEncodesTheSameBytes) {
  vm_.SetGlobal("set_bytes", ReadFile(kOut + "/schemas.pb"));
  vm_.SetGlobal("protoc_bytes", ReadFile(kOut + "/all_types.bin"));
  EXPECT_EQ(vm_.Run(R"lua(
    assert(pb.load(set_bytes))
    local decoded = pb.decode("qztest.AllTypes", protoc_bytes)
    local want = all_types_table()
    same(decoded, want)
  )lua"),
            "");
  // The second argument of Run asks for one result, which String(1) then reads.
  ASSERT_EQ(vm_.Run(R"lua(return pb.encode("qztest.AllTypes", all_types_table()))lua", 1), "");
  // Comparing bytes is stricter than comparing tables: it also fixes field order, packing and the
  // order of map entries. The scores map has two keys, and Lua's pairs promises no order for them.
  EXPECT_EQ(vm_.String(1), ReadFile(kOut + "/all_types.bin"));
}

// The set holds all_types.proto without common.proto. The first load has to fail with a message
// naming the import, and must leave nothing behind that would block the second load, which
// succeeds once the import is in the pool.
TEST_F(PbModuleTest, DescriptorSetWithoutItsImportNeedsTheImportLoadedBefore) {
  vm_.SetGlobal("only_bytes", ReadFile(kOut + "/all_types_only.pb"));
  ASSERT_EQ(vm_.Run(R"lua(
    local ok, message = pb.load(only_bytes)
    assert(ok == false and message:find("common.proto", 1, true), tostring(message))
    assert(pb.loadtext(common_text, "common.proto"))
    assert(pb.load(only_bytes))
    return pb.type("qztest.AllTypes")
  )lua",
                    1),
            "");
  EXPECT_EQ(vm_.String(1), ".qztest.AllTypes");
}

// The field id is required, yet leaving it out raises no error on either side, and it comes back
// as nil instead of a default. The appended bytes are two well-formed fields: a0 06 is the tag 800
// = 100 * 8 + 0, a varint holding 5, and aa 06 is 810 = 101 * 8 + 2, a string of 2 bytes.
TEST_F(PbModuleTest, MissingRequiredFieldsAndUnknownFieldsNeverAbort) {
  LoadTexts();
  EXPECT_EQ(vm_.Run(R"lua(
    local bytes = pb.encode("qztest.Legacy", { name = "x", parent = { flag = true } })
    local back = pb.decode("qztest.Legacy", bytes)
    assert(back.name == "x" and back.id == nil and back.parent.flag == true and back.parent.id == nil)
    -- Fields this schema does not know (numbers 100 and 101) are skipped.
    local extra = bytes .. "\xa0\x06\x05" .. "\xaa\x06\x02hi"
    assert(pb.decode("qztest.Legacy", extra).name == "x")
  )lua"),
            "");
}

// The expected texts are substrings, because Lua may put a chunk position in front. They pin down
// the path format: a dot between nested fields, a 1-based index for lists, and a quoted key for
// string map keys.
TEST_F(PbModuleTest, EncodeErrorsNameTheField) {
  LoadTexts();
  struct Case {
    const char* table;
    const char* expected;
  };
  // 2^31 is a float in Lua, but it has an integer value, so it passes the conversion and fails the
  // int32 range check, unlike 0.5, which fails the conversion. The last case expects only
  // "choice_" because pairs may visit either oneof member first, so the one reported as already
  // set can differ.
  const std::vector<Case> cases = {
      {R"({ f_int32 = "x" })", "field 'f_int32': integer expected, got string"},
      {R"({ f_int32 = 0.5 })", "field 'f_int32': number has no integer representation"},
      {R"({ f_int32 = 2^31 })", "field 'f_int32': 2147483648 is out of range for int32"},
      {R"({ f_int32 = 2147483648 })", "field 'f_int32': 2147483648 is out of range for int32"},
      {R"({ f_uint32 = -1 })", "field 'f_uint32': -1 is out of range for uint32"},
      {R"({ f_int64 = 1.5 })", "field 'f_int64': number has no integer representation"},
      {R"({ f_bool = 1 })", "field 'f_bool': boolean expected, got number"},
      {R"({ f_double = "1" })", "field 'f_double': number expected, got string"},
      {R"({ f_string = "\xff" })", "field 'f_string': string is not valid UTF-8"},
      {R"({ f_bytes = {} })", "field 'f_bytes': string expected, got table"},
      {R"({ nope = 1 })", "unknown field 'nope' in qztest.AllTypes"},
      {R"({ [1] = 5 })", "non-string key (number) in a table of qztest.AllTypes"},
      {R"({ inner = { child = { id = "q" } } })", "field 'inner.child.id': integer expected"},
      {R"({ inner = { child = { nope = 1 } } })", "field 'inner.child': unknown field 'nope' in qztest.AllTypes.Inner"},
      {R"({ inners = { { id = 1 }, { id = "z" } } })", "field 'inners[2].id': integer expected"},
      {R"({ packed_ints = 5 })", "field 'packed_ints': table expected, got number"},
      {R"({ names = { "a", nil, "c" } })", "field 'names[2]': nil inside the sequence"},
      {R"({ scores = { alice = "ten" } })", "field 'scores[\"alice\"]': integer expected, got string"},
      {R"({ scores = { [3] = 1 } })", "field 'scores[3]': string expected, got number"},
      {R"({ cards = { [2] = { rank = true } } })", "field 'cards[2].rank': integer expected, got boolean"},
      {R"({ suit = "JOKER" })", "field 'suit': 'JOKER' is not a value of qztest.common.Suit"},
      {R"({ suit = true })", "field 'suit': enum name or number expected, got boolean"},
      {R"({ card = 3 })", "field 'card': table expected, got number"},
      {R"({ choice_text = "a", choice_number = 1 })", "already has field 'choice_"},
  };
  // The table text is pasted into the chunk, so escapes such as \xff in the raw literals are read
  // by Lua and not by C++.
  for (const Case& c : cases) {
    std::string error = vm_.Run(std::string("pb.encode('qztest.AllTypes', ") + c.table + ")");
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.table << " gave: " << error;
  }
  // The table contains itself, so encoding it would never end; the depth limit turns that into an
  // ordinary Lua error.
  EXPECT_NE(vm_.Run("local t = {} t.child = t pb.encode('qztest.AllTypes.Inner', t)").find("nested deeper than"),
            std::string::npos);
  EXPECT_NE(vm_.Run("pb.encode('no.Such', {})").find("unknown message type 'no.Such'"), std::string::npos);
  EXPECT_NE(vm_.Run("pb.decode('no.Such', '')").find("unknown message type 'no.Such'"), std::string::npos);
}

// Each input breaks the wire format in one way and must end in the same pb.decode error, naming
// the type.
TEST_F(PbModuleTest, MalformedBytesRaiseLuaErrors) {
  LoadTexts();
  // Lengths are given explicitly so that a zero byte does not end the string. "\x72\x05" is kept
  // apart from "ab" because a and b are hex digits and would be taken into the escape. In the last
  // input 82 01 is the tag 130 = 16 * 8 + 2, field 16 with 3 bytes, and the field inside it claims
  // 5.
  const std::vector<std::string> inputs = {
      std::string("\x08", 1),                 // varint cut off
      std::string("\x08\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 12),  // varint of 11 bytes
      std::string("\x72\x05" "ab", 4),        // length past the end
      std::string("\x72\x01\xff", 3),         // proto3 string that is not UTF-8
      std::string("\x00", 1),                 // field number 0
      std::string("\x0c", 1),                 // end of a group never opened
      std::string("\x0f", 1),                 // wire type 7
      std::string("\x82\x01\x03\x1a\x05\x08", 6),  // nested length past the parent's end
  };
  for (const std::string& input : inputs) {
    vm_.SetGlobal("input", input);
    std::string error = vm_.Run("pb.decode('qztest.AllTypes', input)");
    EXPECT_NE(error.find("pb.decode: malformed or truncated bytes for 'qztest.AllTypes'"), std::string::npos)
        << ::testing::PrintToString(input) << " gave: " << error;
  }
  // A message nested beyond the parser's depth limit is refused, not followed.
  std::string nested;
  // Builds the message from the inside out: each round puts the tag 1a (field 3, length-delimited)
  // and the length in front of what exists so far. 150 levels exceed libprotobuf's default limit
  // of 100.
  for (int i = 0; i < 150; ++i) {
    std::string inner = nested;
    nested = "\x1a";
    std::size_t n = inner.size();
    // Writes the length as a varint, 7 bits at a time with the low bits first. do-while is needed
    // because a length of 0 still takes one byte, so the first round gives 1a 00. A length of 128
    // becomes 80 01.
    do {
      nested += static_cast<char>((n & 0x7f) | (n > 0x7f ? 0x80 : 0));
      n >>= 7;
    } while (n != 0);
    nested += inner;
  }
  vm_.SetGlobal("input", nested);
  EXPECT_NE(vm_.Run("pb.decode('qztest.AllTypes.Inner', input)").find("pb.decode"), std::string::npos);
}

// The result must be the very table passed in, not a copy. A field in the message overwrites the
// old value, 5 becoming 9, while a key outside the schema is left alone.
TEST_F(PbModuleTest, DecodeIntoAGivenTableKeepsItsOtherKeys) {
  LoadTexts();
  EXPECT_EQ(vm_.Run(R"lua(
    local target = { mine = "kept", f_int32 = 5 }
    local back = pb.decode("qztest.AllTypes", pb.encode("qztest.AllTypes", { f_int32 = 9 }), target)
    assert(back == target and back.mine == "kept" and back.f_int32 == 9)
  )lua"),
            "");
}

// pack records the number of results, so same also catches an extra or missing nil. An unknown
// name makes pb.type and pb.enum return nil, but makes pb.fields raise an error. ScoresEntry is
// the entry type protobuf creates for the map field scores, reported as "map". pb.defaults gives
// maybe its 0 although decode leaves it nil, and leaves out oneof members, messages and lists.
TEST_F(PbModuleTest, TypeFieldsEnumAndDefaultsDescribeTheSchema) {
  LoadTexts();
  EXPECT_EQ(vm_.Run(R"lua(
    local function pack(...) return { n = select("#", ...), ... } end
    same(pack(pb.type("qztest.AllTypes")), pack(".qztest.AllTypes", "AllTypes", "message"))
    same(pack(pb.type(".qztest.AllTypes.ScoresEntry")), pack(".qztest.AllTypes.ScoresEntry", "ScoresEntry", "map"))
    same(pack(pb.type("qztest.common.Suit")), pack(".qztest.common.Suit", "Suit", "enum"))
    same(pack(pb.type("qztest.Nothing")), pack(nil))

    local seen = {}
    for name, number, kind in pb.fields("qztest.Legacy") do seen[#seen + 1] = { name, number, kind } end
    same(seen, { { "id", 1, "int32" }, { "name", 2, "string" }, { "mode", 3, ".qztest.Legacy.Mode" },
                 { "ratio", 4, "double" }, { "flag", 5, "bool" }, { "values", 6, "int64" },
                 { "parent", 7, ".qztest.Legacy" } })
    local values = {}
    for name, number in pb.fields("qztest.common.Suit") do values[name] = number end
    same(values, { SUIT_NONE = 0, HEARTS = 1, SPADES = 2, CLUBS = 3, DIAMONDS = 4 })
    assert(not pcall(pb.fields, "qztest.Nothing"))

    assert(pb.enum("qztest.common.Suit", "SPADES") == 2)
    assert(pb.enum(".qztest.Legacy.Mode", 1) == "SLOW")
    assert(pb.enum("qztest.common.Suit", "JOKER") == nil and pb.enum("qztest.common.Suit", 77) == nil)
    assert(pb.enum("qztest.Nothing", 1) == nil)

    same(pb.defaults("qztest.Legacy"), { id = 0, name = "guest", mode = "FAST", ratio = 1.5, flag = false })
    local d = pb.defaults("qztest.AllTypes")
    assert(d.f_int32 == 0 and d.suit == "SUIT_NONE" and d.maybe == 0)
    assert(d.choice_text == nil and d.inner == nil and d.names == nil)
  )lua"),
            "");
}

// Covers both forms of clear. Dropping one type hides it until its file is loaded again. Clearing
// everything switches to a new pool, while the iterator made earlier still works after a full
// collection, so it must keep its own pool alive. The changed legacy.proto loads only because the
// pool is new; the old one would refuse different content under a known file name.
TEST_F(PbModuleTest, ClearStartsANewGenerationAndDropsSingleTypes) {
  LoadTexts();
  EXPECT_EQ(vm_.Run(R"lua(
    pb.clear("qztest.Legacy")
    assert(pb.type("qztest.Legacy") == nil and pb.type("qztest.AllTypes"))
    assert(not pcall(pb.encode, "qztest.Legacy", {}))
    assert(pb.loadtext(legacy_text, "legacy.proto"))          -- the same file again brings it back
    assert(pb.type("qztest.Legacy"))

    local step = pb.fields("qztest.AllTypes")
    pb.clear()
    collectgarbage()
    assert(pb.type("qztest.AllTypes") == nil and pb.type("qztest.common.Suit") == nil)
    assert(step() == "f_int32")                               -- the iterator keeps its own generation
    -- A new generation accepts a changed file of the same name.
    assert(pb.loadtext("syntax = 'proto3'; package qztest; message Legacy { string id = 1; }", "legacy.proto"))
    assert(pb.decode("qztest.Legacy", pb.encode("qztest.Legacy", { id = "s" })).id == "s")
  )lua"),
            "");
}

// Reaches the module state as the first upvalue of pb.encode. getmetatable gives false, so plain
// scripts cannot get at __gc, but the debug library can. Running the finalizer twice must do no
// harm, and a later call has to report the finalized state as a Lua error.
TEST_F(PbModuleTest, FinalizingTheStateByHandIsAnErrorNotACrash) {
  ASSERT_EQ(vm_.Run(R"lua(
    local _, state = debug.getupvalue(pb.encode, 1)
    assert(getmetatable(state) == false)
    local gc = debug.getmetatable(state).__gc
    gc(state)
    gc(state)
    return select(2, pcall(pb.encode, "qztest.AllTypes", {}))
  )lua",
                    1),
            "");
  EXPECT_NE(vm_.String(1).find("the module state was finalized"), std::string::npos) << vm_.String(1);
  // pb.clear builds a new pool, which makes the module usable again even after finalization.
  EXPECT_EQ(vm_.Run("pb.clear() assert(pb.loadtext(common_text, 'common.proto'))"), "");
}

TEST_F(PbModuleTest, BadSchemaTextGivesFalseAndAPosition) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"syntax = \"proto3\";\nmessage A {\n  int32 x = ;\n}\n", "bad.proto:3:13: "},
      {"syntax = \"proto3\";\nmessage A {\n  Unknown x = 1;\n}\n", "bad.proto:3:3: \"Unknown\" is not defined."},
      {"syntax = \"proto3\";\nimport \"missing.proto\";\n", "bad.proto:2:1: Import \"missing.proto\" has not been loaded."},
      {"syntax = \"proto3\";\nmessage A { int32 x = 1; int32 y = 1; }\n", "bad.proto:2:36: Field number 1 has already been used in \"A\" by field \"x\"."},
  };
  for (const Case& c : cases) {
    vm_.SetGlobal("text", c.text);
    ASSERT_EQ(vm_.Run("local ok, message = pb.loadtext(text, 'bad.proto') assert(ok == false) return message", 1), "");
    EXPECT_NE(vm_.String(1).find(c.expected), std::string::npos) << c.text << " gave: " << vm_.String(1);
  }
  // Binary input has no text positions, so the message is a fixed sentence.
  ASSERT_EQ(vm_.Run("local ok, message = pb.load('not a set') assert(ok == false) return message", 1), "");
  EXPECT_EQ(vm_.String(1), "not a serialized FileDescriptorSet");
}

}  // namespace
}  // namespace qz::lua::modules
