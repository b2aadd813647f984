// SchemaPool: one generation of the protobuf schemas a script VM has loaded. It owns the descriptor
// pool, the factory of dynamic messages built from it, and the type names that were dropped one by
// one. Loading never writes to stderr: every parser and builder diagnostic comes back as text.
//
// A message made by Prototype() must be destroyed before its SchemaPool; callers keep the pool
// alive (shared_ptr) for as long as they hold a message or a descriptor of it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

namespace qz::lua::modules {

struct LoadResult {
  bool ok = false;
  std::string message;  // empty when ok; otherwise one line per problem
};

class SchemaPool {
 public:
  SchemaPool();
  SchemaPool(const SchemaPool&) = delete;
  SchemaPool& operator=(const SchemaPool&) = delete;
  ~SchemaPool();

  // A serialized FileDescriptorSet (what `protoc -o` writes). Files are built in dependency order;
  // a dependency outside the set must have been loaded before. Files built before a failing one
  // stay loaded. Loading a file again with the same content is a no-op.
  LoadResult LoadDescriptorSet(std::string_view bytes);

  // .proto text, named `filename` in the pool (imports name files loaded before). Errors read
  // "file:line:col: message" with 1-based line and column.
  LoadResult LoadText(std::string_view text, const std::string& filename);

  // Lookups by full name, with or without a leading "."; nullptr when unknown or dropped.
  const google::protobuf::Descriptor* FindMessage(std::string_view name) const;
  const google::protobuf::EnumDescriptor* FindEnum(std::string_view name) const;

  // The empty message of a type of this pool (never null for a descriptor of this pool).
  const google::protobuf::Message* Prototype(const google::protobuf::Descriptor* type);

  // Drops one message or enum type from the name lookups until a load brings its file back.
  void Drop(std::string_view name);

 private:
  void Restore(const google::protobuf::FileDescriptor* file);

  google::protobuf::DescriptorPool pool_;
  // Declared after pool_: its prototypes refer to the pool's descriptors, so it goes first.
  google::protobuf::DynamicMessageFactory factory_;
  std::unordered_set<std::string> dropped_;
  std::unordered_map<std::string, std::string> text_files_;  // file name -> parsed form of its text
};

}  // namespace qz::lua::modules
