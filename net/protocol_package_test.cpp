#include "net/protocol_package.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/bytes_test_support.h"
#include "foundation/qz_net_tool_kit.h"
#include "net/net_message_head.h"

namespace Common {
namespace {

using Tools::test::B;

ByteArray Array(std::initializer_list<int> v) { return ByteArray::CopyOf(B(v)); }

const std::vector<uint8_t> kHeaderOnly = B({0x14, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0});
const std::vector<uint8_t> kWithBody =
    B({0x17, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0xAA, 0xBB, 0xCC});

TEST(NetMessageHeadTest, IsATwentyByteLittleEndianRecord) {
  EXPECT_EQ(Tools::RecordTypeOf<NetMessageHead>().NativeSize(), 20);
  const NetMessageHead h{0x04030201u, 0x08070605u, 0x0C0B0A09u, 0x100F0E0Du, 0xFFFFFFFEu};
  const auto bytes = Tools::QZNetToolKit::Instance()->StructToBytes(h);
  EXPECT_EQ(bytes, B({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(NetMessageHead::ReadFrom(std::span<const uint8_t>(bytes)), h);
  EXPECT_THROW(NetMessageHead::ReadFrom(std::span<const uint8_t>(bytes).first(19)), std::invalid_argument);
}

TEST(ProtocolPackageTest, HeaderOnlyPacketBytes) {
  ProtocolPackage p;
  p.CreatPackage(1, 2, 0, 7);
  EXPECT_TRUE(SameBytes(p.Getpackage(), kHeaderOnly));
  EXPECT_EQ(p.MessageSize(), 20);
  EXPECT_EQ(p.GetPackageSize(), 20);
  EXPECT_EQ(p.GetDataSize(), -1);
  EXPECT_EQ(p.MainID(), 1u);
  EXPECT_EQ(p.AssID(), 2u);
  EXPECT_EQ(p.Reserve(), 7u);
}

TEST(ProtocolPackageTest, BodyForms) {
  struct Case {
    const char* name;
    ByteArray body;
    std::size_t size;
    int32_t dataSize;
  };
  const Case cases[] = {
      {"three bytes", Array({0xAA, 0xBB, 0xCC}), 23, 3},
      {"empty array", ByteArray::Allocate(0), 20, 0},
      {"missing array", ByteArray(), 20, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProtocolPackage p;
    // The size in the given head is ignored: it is always computed.
    p.CreatPackage(NetMessageHead{999, 1, 2, 0, 7}, c.body);
    ASSERT_EQ(p.Getpackage().size(), c.size);
    EXPECT_EQ(p.GetHead().uMessageSize, c.size);
    EXPECT_EQ(p.Getpackage()[0], c.size);
    EXPECT_EQ(p.GetDataSize(), c.dataSize);
  }
  ProtocolPackage p;
  p.CreatPackage(1, 2, 0, 7, Array({0xAA, 0xBB, 0xCC}));
  EXPECT_TRUE(SameBytes(p.Getpackage(), kWithBody));
}

TEST(ProtocolPackageTest, KeepsTheCallersBodyButCopiesIntoThePacket) {
  ByteArray body = Array({0xAA, 0xBB, 0xCC});
  ProtocolPackage p;
  p.CreatPackage(NetMessageHead{0, 1, 2, 0, 7}, body);
  body[0] = 0x11;
  EXPECT_EQ(p.GetData()[0], 0x11);
  EXPECT_EQ(p.Getpackage()[20], 0xAA);
  EXPECT_TRUE(p.Getpackage().SameArray(p.Getpackage()));  // the array itself, not a copy
}

TEST(ProtocolPackageTest, ParseKeepsTheInputAndCopiesTheBody) {
  ByteArray in = ByteArray::CopyOf(kWithBody);
  ProtocolPackage p;
  p.ParsePackage(in);
  EXPECT_TRUE(p.Getpackage().SameArray(in));
  EXPECT_TRUE(SameBytes(p.GetData(), B({0xAA, 0xBB, 0xCC})));
  in[20] = 0;
  EXPECT_EQ(p.GetData()[0], 0xAA);
  EXPECT_EQ(p.MainID(), 1u);
  EXPECT_EQ(p.AssID(), 2u);
  EXPECT_EQ(p.HandleCode(), 0u);
  EXPECT_EQ(p.Reserve(), 7u);
}

TEST(ProtocolPackageTest, ParseResults) {
  auto withSize = [](std::vector<uint8_t> bytes, uint8_t size) {
    bytes[0] = size;
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int32_t messageSize;
    int32_t dataSize;
  };
  const Case cases[] = {
      {"header only", kHeaderOnly, 20, -1},
      {"with body", kWithBody, 23, 3},
      {"23 bytes saying 24", withSize(kWithBody, 24), 23, -1},
      {"23 bytes saying 20", withSize(kWithBody, 20), 23, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProtocolPackage p;
    p.ParsePackage(ByteArray::CopyOf(c.bytes));
    EXPECT_EQ(p.MessageSize(), c.messageSize);
    EXPECT_EQ(p.GetDataSize(), c.dataSize);
    EXPECT_EQ(p.MainID(), 1u);
  }
}

TEST(ProtocolPackageTest, BuildAndParseAgree) {
  ProtocolPackage built;
  built.CreatPackage(NetMessageHead{0, 0xFFFFFFFFu, 3, 4, 5}, Array({9, 8, 7, 6}));
  ProtocolPackage parsed;
  parsed.ParsePackage(built.Getpackage());
  EXPECT_EQ(parsed.GetHead(), built.GetHead());
  EXPECT_EQ(parsed.GetData().ToVector(), built.GetData().ToVector());
}

TEST(ProtocolPackageTest, BadInput) {
  ProtocolPackage fresh;
  EXPECT_THROW(fresh.MessageSize(), std::logic_error);
  EXPECT_THROW(fresh.GetPackageSize(), std::logic_error);

  ProtocolPackage p;
  EXPECT_THROW(p.ParsePackage(ByteArray()), std::invalid_argument);
  EXPECT_FALSE(p.Getpackage());
  ByteArray shortBytes = ByteArray::CopyOf(std::span(kHeaderOnly).first(19));
  EXPECT_THROW(p.ParsePackage(shortBytes), std::invalid_argument);
  EXPECT_TRUE(p.Getpackage().SameArray(shortBytes));  // replaced before the header was read
  EXPECT_EQ(p.MainID(), 0u);
}

TEST(ProtocolPackageTest, GivenBytesAreNotParsed) {
  ProtocolPackage p(ByteArray::CopyOf(kWithBody));
  EXPECT_EQ(p.MainID(), 0u);
  EXPECT_EQ(p.MessageSize(), 23);
  EXPECT_EQ(p.GetDataSize(), -1);
}

TEST(ProtocolPackageTest, HeaderOnlyRebuildKeepsTheBody) {
  ProtocolPackage p;
  p.CreatPackage(1, 2, 0, 7, Array({1, 2}));
  p.CreatPackage(3, 4, 0, 0);
  EXPECT_EQ(p.MessageSize(), 20);
  EXPECT_EQ(p.GetDataSize(), 2);
}

std::shared_ptr<ProtocolPackage> Cut(const std::vector<uint8_t>& bytes) {
  auto p = ProtocolPackage::MakeWithInlinePackage(bytes.size());
  std::copy(bytes.begin(), bytes.end(), p->InlinePackage().begin());
  p->ParseInlinePackage();
  return p;
}

TEST(ProtocolPackageTest, PacketInItsOwnBlockBehavesAsAParsedOne) {
  for (const auto& bytes : {kHeaderOnly, kWithBody}) {
    auto cut = Cut(bytes);
    ProtocolPackage parsed;
    parsed.ParsePackage(ByteArray::CopyOf(bytes));
    EXPECT_EQ(cut->GetHead(), parsed.GetHead());
    EXPECT_EQ(cut->MessageSize(), parsed.MessageSize());
    EXPECT_EQ(cut->GetDataSize(), parsed.GetDataSize());
    EXPECT_TRUE(SameBytes(cut->Getpackage(), bytes));
  }
  auto p = Cut(kWithBody);
  ByteArray whole = p->Getpackage();
  EXPECT_TRUE(whole.SameArray(p->Getpackage()));
  whole[20] = 0;  // the body is a copy of its own
  EXPECT_EQ(p->GetData()[0], 0xAA);
  EXPECT_EQ(p->Getpackage()[20], 0);
}

TEST(ProtocolPackageTest, ArraysOfAPacketInItsOwnBlockOutliveIt) {
  ByteArray body;
  {
    auto p = Cut(kWithBody);
    body = p->GetData();
  }
  EXPECT_TRUE(SameBytes(body, B({0xAA, 0xBB, 0xCC})));
}

TEST(ProtocolPackageTest, ReusingItsOwnArraysKeepsNoCycle) {
  // Handing a packet its own arrays back must neither leak it (the leak checker sees) nor change
  // what it holds.
  auto p = Cut(kWithBody);
  p->ParsePackage(p->Getpackage());
  EXPECT_TRUE(SameBytes(p->GetData(), B({0xAA, 0xBB, 0xCC})));
  p->CreatPackage(NetMessageHead{0, 1, 2, 0, 7}, p->GetData());
  EXPECT_TRUE(SameBytes(p->Getpackage(), kWithBody));
  std::weak_ptr<ProtocolPackage> weak = p;
  p.reset();
  EXPECT_TRUE(weak.expired());
}

TEST(ProtocolPackageTest, RecordBodyIsItsNativeBytes) {
  ProtocolPackage p;
  p.CreatPackage(1, 2, 3, 4, int32_t{0x01020304});
  EXPECT_EQ(p.GetData().ToVector(), B({4, 3, 2, 1}));
  EXPECT_EQ(p.MessageSize(), 24);
  ProtocolPackage nested;
  nested.CreatPackage(NetMessageHead{0, 5, 6, 0, 0}, p.GetHead());
  EXPECT_EQ(nested.GetDataSize(), 20);
  EXPECT_EQ(nested.GetData()[0], 24);
}

}  // namespace
}  // namespace Common
