// The "pb" script module: protobuf schemas, encoding and decoding on libprotobuf's descriptor pool
// and dynamic messages.
//
//   pb.load(bytes)                   serialized FileDescriptorSet -> true | false, message
//   pb.loadtext(text [, filename])   .proto text -> true | false, "file:line:col: message"
//   pb.loadproto(...)                the same as pb.loadtext
//   pb.encode(type, table)           -> bytes (partial: missing required fields are allowed)
//   pb.decode(type, bytes [, table]) -> table (partial; unknown fields are skipped)
//   pb.clear([type])                 no argument: drop every schema (a new pool); else drop a type
//   pb.type(name)                    -> ".full.Name", "Name", "message" | "enum" | "map", or nil
//   pb.fields(type)                  iterator: name, number, type ("int32", ".pkg.Msg", ...);
//                                    over an enum: name, number
//   pb.enum(type, name_or_number)    -> number or name, or nil
//   pb.defaults(type)                -> table of the default of every singular scalar field
//
// The value mapping is PbCodec's (pb_codec.h). Malformed bytes, an unknown type, a wrong value or an
// unknown field raise Lua errors; loading reports false and a message instead. The loaded schemas
// belong to the lua_State: every VM has its own, created when the module is opened.
#pragma once

#include <lua.hpp>

namespace qz::lua::modules {

// lua_CFunction opening "pb": pushes the module table.
int OpenPb(lua_State* L);

}  // namespace qz::lua::modules
