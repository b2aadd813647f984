/*
 * Loads schemas into one descriptor pool, from a serialized set or from .proto text, and looks up
 * types in it. Both loaders build files through the pool, which needs imports to be present first,
 * and turn its errors into one message. A descriptor pool cannot remove a type, so dropping only
 * records the name in dropped_, which the lookups check, and a successful load of the defining
 * file takes its names out again. text_files_ remembers what each text looked like, to recognise a
 * repeated load.
 */
#include "binding/modules/schema_pool.h"

#include <map>
#include <utility>
#include <vector>

#include <google/protobuf/compiler/parser.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/stubs/logging.h>

namespace qz::lua::modules {

namespace pb = google::protobuf;

namespace {

// Removes a single leading dot, so ".qztest.Legacy" and "qztest.Legacy" give the same key. The
// result points into the caller's string.
std::string_view StripDot(std::string_view name) {
  if (!name.empty() && name.front() == '.') name.remove_prefix(1);
  return name;
}

// Adds a newline only between entries, so an empty string keeps meaning "no errors".
void AppendLine(std::string& out, const std::string& line) {
  if (!out.empty()) out += '\n';
  out += line;
}

std::string Position(const std::string& file, int line, int column) {
  if (line < 0) return file;
  return file + ":" + std::to_string(line + 1) + ":" + std::to_string(column + 1);
}

// Tokenizer and parser errors of one text, with their 0-based positions.
class TextErrors : public pb::io::ErrorCollector {
 public:
  // Keeps a reference, so the file name must outlive the collector.
  explicit TextErrors(const std::string& file) : file_(file) {}
  void AddError(int line, pb::io::ColumnNumber column, const std::string& message) override {
    AppendLine(text_, Position(file_, line, column) + ": " + message);
  }
  // Warnings (such as a missing syntax line) are not failures and are not shown anywhere.
  void AddWarning(int, pb::io::ColumnNumber, const std::string&) override {}
  const std::string& text() const { return text_; }

 private:
  const std::string& file_;
  std::string text_;
};

// Errors of building a file into the pool; with a source table they get the text's positions.
class BuildErrors : public pb::DescriptorPool::ErrorCollector {
 public:
  // Null for descriptor sets, which have no text to point into.
  explicit BuildErrors(const pb::compiler::SourceLocationTable* locations) : locations_(locations) {}
  void AddError(const std::string& filename, const std::string& element_name, const pb::Message* descriptor,
                ErrorLocation location, const std::string& message) override {
    int line = -1;
    int column = -1;
    if (locations_ != nullptr) {
      // Imports are looked up by the imported name, everything else by its descriptor and the part
      // at fault.
      bool found = location == IMPORT ? locations_->FindImport(descriptor, element_name, &line, &column)
                                      : locations_->Find(descriptor, location, &line, &column);
      if (!found) line = column = -1;
    }
    std::string where = Position(filename, line, column);
    // Without a position the element name tells where the error is, unless it would only repeat
    // the file name.
    if (line < 0 && !element_name.empty() && element_name != filename) where += ": " + element_name;
    AppendLine(text_, where + ": " + message);
  }
  void AddWarning(const std::string&, const std::string&, const pb::Message*, ErrorLocation,
                  const std::string&) override {}
  const std::string& text() const { return text_; }

 private:
  const pb::compiler::SourceLocationTable* locations_;
  std::string text_;
};

// Includes the nested types at every depth, since each can be dropped under its own name.
void CollectTypeNames(const pb::Descriptor* type, std::vector<std::string>& out) {
  out.push_back(type->full_name());
  for (int i = 0; i < type->nested_type_count(); ++i) CollectTypeNames(type->nested_type(i), out);
  for (int i = 0; i < type->enum_type_count(); ++i) out.push_back(type->enum_type(i)->full_name());
}

}  // namespace

SchemaPool::SchemaPool() : factory_(&pool_) {}

SchemaPool::~SchemaPool() = default;

// Builds each file after its dependencies, whatever their order in the set. One bad file makes the
// result false, but files that did build stay in the pool.
LoadResult SchemaPool::LoadDescriptorSet(std::string_view bytes) {
  pb::LogSilencer quiet;
  pb::FileDescriptorSet set;
  // ParseFromArray takes an int, so the size is checked before the cast.
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX) ||
      !set.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    return {false, "not a serialized FileDescriptorSet"};
  }
  std::map<std::string, const pb::FileDescriptorProto*, std::less<>> by_name;
  // Source positions are not kept: without them a file loaded again compares equal to the one
  // already in the pool.
  for (auto& file : *set.mutable_file()) file.clear_source_code_info();
  for (const auto& file : set.file()) by_name.emplace(file.name(), &file);

  // Depth-first over the dependencies inside the set, without recursion: a long import chain in
  // a file must not exhaust the native stack.
  enum class Mark { kNone, kOpen, kDone };
  // The keys point at names inside set, which outlives the map.
  std::map<std::string_view, Mark> marks;
  std::string errors;
  for (const auto& root : set.file()) {
    std::vector<std::pair<const pb::FileDescriptorProto*, int>> stack{{&root, 0}};
    while (!stack.empty()) {
      // These references die when the stack grows, so next_dep is advanced before the push and the
      // loop restarts right after it.
      auto& [file, next_dep] = stack.back();
      Mark& mark = marks[file->name()];
      // An open file with next_dep 0 was reached again from below. If a imports b and b imports a,
      // the second a is reported as a cycle and popped.
      if (mark == Mark::kDone || (next_dep == 0 && mark == Mark::kOpen)) {
        if (mark == Mark::kOpen) AppendLine(errors, file->name() + ": import cycle");
        stack.pop_back();
        continue;
      }
      mark = Mark::kOpen;
      if (next_dep < file->dependency_size()) {
        const std::string& dep = file->dependency(next_dep++);
        auto it = by_name.find(dep);
        // An import outside the set is not followed; it must already be in the pool, or the build
        // reports it.
        if (it != by_name.end() && marks[it->second->name()] != Mark::kDone) stack.emplace_back(it->second, 0);
        continue;
      }
      // Set even if the build fails, so a file is tried and reported once.
      mark = Mark::kDone;
      BuildErrors collector(nullptr);
      const pb::FileDescriptor* built = pool_.BuildFileCollectingErrors(*file, &collector);
      if (built == nullptr) {
        AppendLine(errors, collector.text().empty() ? file->name() + ": cannot be built" : collector.text());
      } else {
        // The pool returns the existing file for identical content, so this also brings dropped
        // types back.
        Restore(built);
      }
      stack.pop_back();
    }
  }
  if (!errors.empty()) return {false, errors};
  return {true, {}};
}

LoadResult SchemaPool::LoadText(std::string_view text, const std::string& filename) {
  pb::LogSilencer quiet;
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) return {false, filename + ": text too large"};
  pb::io::ArrayInputStream input(text.data(), static_cast<int>(text.size()));
  TextErrors parse_errors(filename);
  pb::io::Tokenizer tokenizer(&input, &parse_errors);
  pb::compiler::Parser parser;
  pb::compiler::SourceLocationTable locations;
  parser.RecordErrorsTo(&parse_errors);
  // The table is keyed by the addresses of proto's parts, so the same object must later be built,
  // not a copy.
  parser.RecordSourceLocationsTo(&locations);
  pb::FileDescriptorProto proto;
  bool parsed = parser.Parse(&tokenizer, &proto);
  if (!parsed || !parse_errors.text().empty()) {
    return {false, parse_errors.text().empty() ? filename + ": cannot be parsed" : parse_errors.text()};
  }
  // The parser does not set a name, and the pool and importing files find the file by it.
  proto.set_name(filename);
  proto.clear_source_code_info();  // positions live in `locations`; see LoadDescriptorSet
  // The parser leaves type names as written, so the pool cannot see that a text loaded again is
  // the same file; the parsed form of each text file is kept to tell.
  std::string parsed_form = proto.SerializeAsString();
  // Different content under a known name falls through to the build, where the pool refuses it.
  if (const pb::FileDescriptor* existing = pool_.FindFileByName(filename)) {
    auto it = text_files_.find(filename);
    if (it != text_files_.end() && it->second == parsed_form) {
      Restore(existing);
      return {true, {}};
    }
  }
  BuildErrors build_errors(&locations);
  const pb::FileDescriptor* built = pool_.BuildFileCollectingErrors(proto, &build_errors);
  if (built == nullptr) {
    return {false, build_errors.text().empty() ? filename + ": cannot be built" : build_errors.text()};
  }
  Restore(built);
  // Recorded only after a successful build, so a failed text is never taken for loaded.
  text_files_[filename] = std::move(parsed_form);
  return {true, {}};
}

// Hides only the exact name: types nested in a dropped message are still found.
const pb::Descriptor* SchemaPool::FindMessage(std::string_view name) const {
  std::string key(StripDot(name));
  if (!dropped_.empty() && dropped_.count(key) != 0) return nullptr;
  return pool_.FindMessageTypeByName(key);
}

const pb::EnumDescriptor* SchemaPool::FindEnum(std::string_view name) const {
  std::string key(StripDot(name));
  if (!dropped_.empty() && dropped_.count(key) != 0) return nullptr;
  return pool_.FindEnumTypeByName(key);
}

// The factory owns the prototype, so callers must not delete it or use it after this pool is gone.
const pb::Message* SchemaPool::Prototype(const pb::Descriptor* type) { return factory_.GetPrototype(type); }

// Names the pool does not know are ignored.
void SchemaPool::Drop(std::string_view name) {
  std::string key(StripDot(name));
  if (pool_.FindMessageTypeByName(key) != nullptr || pool_.FindEnumTypeByName(key) != nullptr) {
    dropped_.insert(std::move(key));
  }
}

// Brings back every type of the file, not just one: reloading legacy.proto clears both
// qztest.Legacy and qztest.Legacy.Mode.
void SchemaPool::Restore(const pb::FileDescriptor* file) {
  if (dropped_.empty()) return;
  std::vector<std::string> names;
  for (int i = 0; i < file->message_type_count(); ++i) CollectTypeNames(file->message_type(i), names);
  for (int i = 0; i < file->enum_type_count(); ++i) names.push_back(file->enum_type(i)->full_name());
  for (const auto& name : names) dropped_.erase(name);
}

}  // namespace qz::lua::modules
