// PbCodec: converts between Lua values and dynamic protobuf messages.
//
// Lua -> message (TableToMessage): the table's string keys name fields; integers for integer
// fields (any 64-bit field too; a uint64 above 2^63 is the wrapped negative integer), numbers for
// float and double, booleans for bool, strings for string and bytes (string fields of proto3 files
// must be UTF-8), names or numbers for enums, sequences for repeated fields, key -> value tables
// for maps, tables for messages; for a oneof at most one member may be given. Access is raw (no
// metamethods). A problem throws PbCodecError naming the field path, e.g. "field 'items[2].id'".
//
// message -> Lua (PushMessage): a table with every present field (fields without presence, such as
// plain proto3 scalars, always, at their value); enums as names (a number without a name stays a
// number), repeated fields as sequences (absent when empty), maps as tables, nested messages as
// tables.
//
// Neither calls Lua code. Both may raise Lua errors (out of memory, stack overflow) as the VM does.
#pragma once

#include <stdexcept>
#include <string>

#include <google/protobuf/message.h>

#include <lua.hpp>

namespace qz::lua::modules {

class PbCodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Deepest nesting of tables accepted on encode (a table that contains itself would never end).
inline constexpr int kMaxPbNesting = 100;

// Fills `message` (fresh or cleared) from the table at stack index `index`.
void TableToMessage(lua_State* L, int index, google::protobuf::Message& message);

// Pushes a new table with the fields of `message`; with `into` != 0, fills the table at that
// stack index instead and pushes it.
void PushMessage(lua_State* L, const google::protobuf::Message& message, int into = 0);

// Pushes the default value of every singular non-message field outside a oneof.
void PushDefaults(lua_State* L, const google::protobuf::Descriptor* type);

}  // namespace qz::lua::modules
