/*
 * Exercises SchemaPool through its two loaders, serialized descriptor sets and .proto text, and
 * reads the outcome back through the name lookups. The descriptor-set tests assemble small files
 * in memory with a shared helper and serialize them. The failure tests run a table of inputs,
 * capture stderr around the load and look for an expected fragment in the returned message. The
 * last test covers how dropping names and reloading interact.
 */
#include "binding/modules/schema_pool.h"

#include <gtest/gtest.h>

#include <string>

#include <google/protobuf/descriptor.pb.h>

namespace qz::lua::modules {
namespace {

namespace pb = google::protobuf;

// Builds a file with one message. An empty dependency adds no import, and an empty field_type
// leaves the message without fields. A field type is given with a leading dot, as in ".p.B", which
// makes it a fully qualified name.
pb::FileDescriptorProto File(const std::string& name, const std::string& package, const std::string& message,
                             const std::string& dependency = "", const std::string& field_type = "") {
  pb::FileDescriptorProto file;
  file.set_name(name);
  file.set_package(package);
  if (!dependency.empty()) file.add_dependency(dependency);
  pb::DescriptorProto* type = file.add_message_type();
  type->set_name(message);
  if (!field_type.empty()) {
    pb::FieldDescriptorProto* field = type->add_field();
    field->set_name("f");
    field->set_number(1);
    field->set_label(pb::FieldDescriptorProto::LABEL_OPTIONAL);
    field->set_type(pb::FieldDescriptorProto::TYPE_MESSAGE);
    field->set_type_name(field_type);
  }
  return file;
}

TEST(SchemaPoolTest, DescriptorSetIsBuiltInDependencyOrderWhateverItsOrder) {
  // Dependents come first: c needs b and b needs a, so building in the listed order would fail at
  // c.
  pb::FileDescriptorSet set;
  *set.add_file() = File("c.proto", "p", "C", "b.proto", ".p.B");
  *set.add_file() = File("b.proto", "p", "B", "a.proto", ".p.A");
  *set.add_file() = File("a.proto", "p", "A");
  SchemaPool pool;
  LoadResult result = pool.LoadDescriptorSet(set.SerializeAsString());
  EXPECT_TRUE(result.ok) << result.message;
  ASSERT_NE(pool.FindMessage(".p.C"), nullptr);
  // Compares descriptor addresses, so the field must refer to the very type the lookup returns,
  // not to an equal copy.
  EXPECT_EQ(pool.FindMessage("p.C")->field(0)->message_type(), pool.FindMessage("p.B"));
  // Loading the same files again changes nothing and is not an error.
  EXPECT_TRUE(pool.LoadDescriptorSet(set.SerializeAsString()).ok);
}

TEST(SchemaPoolTest, DescriptorSetProblemsAreReportedNotThrown) {
  // The messages have no fields, so the mutual imports are the sole problem in this set.
  pb::FileDescriptorSet cycle;
  *cycle.add_file() = File("x.proto", "p", "X", "y.proto");
  *cycle.add_file() = File("y.proto", "p", "Y", "x.proto");
  pb::FileDescriptorSet missing;
  *missing.add_file() = File("z.proto", "p", "Z", "gone.proto", ".p.Gone");

  struct Case {
    std::string bytes;
    std::string expected;
  };
  const Case cases[] = {
      {cycle.SerializeAsString(), "import cycle"},
      {missing.SerializeAsString(), "z.proto: gone.proto: Import \"gone.proto\" has not been loaded."},
      {std::string("\x0a\x05\x0a", 3), "not a serialized FileDescriptorSet"},
  };
  for (const Case& c : cases) {
    // A new pool per case keeps files loaded by one case from affecting the next.
    SchemaPool pool;
    ::testing::internal::CaptureStderr();
    LoadResult result = pool.LoadDescriptorSet(c.bytes);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find(c.expected), std::string::npos) << result.message;
  }
}

TEST(SchemaPoolTest, TextErrorsCarryPositionsAndNeverReachStderr) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Columns count from 1: in the first case the closing brace, where the semicolon was expected,
  // is character 25. The unterminated string pins only the line.
  const Case cases[] = {
      {"message A { int32 x = 1 }", "t.proto:1:25: Expected \";\"."},
      {"syntax = \"proto9\";", "t.proto:1:10: Unrecognized syntax identifier \"proto9\""},
      {"syntax = \"proto2\";\n\nmessage A {\n  optional B b = 1;\n}\n", "t.proto:4:12: \"B\" is not defined."},
      {"syntax = \"proto3\";\nenum E { A = 1; }\n", "t.proto:2:14: The first enum value must be zero in proto3."},
      {"\"unterminated", "t.proto:1:"},
  };
  for (const Case& c : cases) {
    SchemaPool pool;
    ::testing::internal::CaptureStderr();
    LoadResult result = pool.LoadText(c.text, "t.proto");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.text;
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find(c.expected), std::string::npos) << c.text << " gave: " << result.message;
  }
}

TEST(SchemaPoolTest, TextImportsResolveAgainstFilesLoadedBefore) {
  SchemaPool pool;
  ASSERT_TRUE(pool.LoadText("syntax = \"proto3\"; package base; message Id { int64 v = 1; }", "base.proto").ok);
  // The leading comment line ends in \r\n, so the loader has to accept that ending before it
  // reaches the syntax statement.
  LoadResult result = pool.LoadText(
      "/////////////\r\nsyntax = \"proto3\"; import \"base.proto\"; package top; message User { base.Id id = 1; }",
      "top.proto");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(pool.FindMessage("top.User")->field(0)->message_type()->full_name(), "base.Id");
}

TEST(SchemaPoolTest, DroppedTypesReturnWhenTheirFileIsLoadedAgain) {
  SchemaPool pool;
  const std::string text = "syntax = \"proto3\"; package k; message M { message N {} enum E { Z = 0; } }";
  ASSERT_TRUE(pool.LoadText(text, "k.proto").ok);
  pool.Drop(".k.M.N");
  pool.Drop("k.M.E");
  // Dropping an unknown name must leave the pool usable.
  pool.Drop("k.Unknown");
  EXPECT_EQ(pool.FindMessage("k.M.N"), nullptr);
  EXPECT_EQ(pool.FindEnum("k.M.E"), nullptr);
  // Dropping nested types must not hide the message that encloses them.
  EXPECT_NE(pool.FindMessage("k.M"), nullptr);
  // The text is identical, so this also shows that a repeated load still restores dropped names.
  ASSERT_TRUE(pool.LoadText(text, "k.proto").ok);
  EXPECT_NE(pool.FindMessage("k.M.N"), nullptr);
  EXPECT_NE(pool.FindEnum("k.M.E"), nullptr);
}

}  // namespace
}  // namespace qz::lua::modules
