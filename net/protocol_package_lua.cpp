#include <memory>
#include <span>
#include <stdexcept>

#include "foundation/foundation_lua.h"
#include "net/net_packet_lua.h"
#include "net/protocol_package.h"

namespace {

using Common::ByteArray;
using Common::INetHead;
using Common::IProtocol;
using Common::NetMessageHead;
using Common::ProtocolPackage;

// Every IProtocol is a ProtocolPackage; the record forms live there.
ProtocolPackage& Package(IProtocol& p) {
  auto* pkg = dynamic_cast<ProtocolPackage*>(&p);
  if (pkg == nullptr) throw std::invalid_argument("not a ProtocolPackage");
  return *pkg;
}

// A script record (a table with "__type") as a body: its native bytes.
ByteArray RecordBody(const qz::lua::LuaTable& structobj) {
  const auto bytes = ScriptRecordToBytes(structobj);
  return ByteArray::CopyOf(std::span<const uint8_t>(bytes));
}

// The CreatPackage forms scripts can call. A record body is a record object (a header record, or
// a script record table of any record type); raw bytes are a string; nil is a missing body.
auto CreatPackageForms() {
  return qz::lua::overloads(
      [](IProtocol& p, const NetMessageHead& head, ByteArray data) { Package(p).CreatPackage(head, std::move(data)); },
      [](IProtocol& p, const NetMessageHead& head, const NetMessageHead& structobj) {
        Package(p).CreatPackage(head, structobj);
      },
      [](IProtocol& p, uint32_t m, uint32_t a, uint32_t h, uint32_t r, ByteArray structobj) {
        Package(p).CreatPackage(m, a, h, r, std::move(structobj));
      },
      [](IProtocol& p, uint32_t m, uint32_t a, uint32_t h, uint32_t r, const NetMessageHead& structobj) {
        Package(p).CreatPackage(m, a, h, r, structobj);
      },
      [](IProtocol& p, uint32_t m, uint32_t a, uint32_t h, uint32_t r) { p.CreatPackage(m, a, h, r); },
      // After the byte forms, so that nil stays a missing body.
      [](IProtocol& p, const NetMessageHead& head, const qz::lua::LuaTable& structobj) {
        Package(p).CreatPackage(head, RecordBody(structobj));
      },
      [](IProtocol& p, uint32_t m, uint32_t a, uint32_t h, uint32_t r, const qz::lua::LuaTable& structobj) {
        Package(p).CreatPackage(m, a, h, r, RecordBody(structobj));
      });
}

}  // namespace

void net_lua_detail::RegisterProtocolPackageLua(qz::lua::Registry& r) {
  r.Namespace("Common")
      .Class<INetHead>("INetHead")
      .Property("MainID", &INetHead::MainID)
      .Property("AssID", &INetHead::AssID)
      .Property("HandleCode", &INetHead::HandleCode)
      .Property("Reserve", &INetHead::Reserve)
      .Property("MessageSize", &INetHead::MessageSize)
      .Property("HeadSize", &INetHead::HeadSize);
  r.Namespace("Common")
      .Class<IProtocol, INetHead>("IProtocol")
      .Method("GetPackageSize", &IProtocol::GetPackageSize)
      .Method("Getpackage", &IProtocol::Getpackage)
      .Method("GetData", &IProtocol::GetData)
      .Method("GetDataSize", &IProtocol::GetDataSize)
      .Method("ParsePackage", [](IProtocol& p, ByteArray indata) { p.ParsePackage(std::move(indata)); })
      .Method("CreatPackage", CreatPackageForms());
  r.Namespace("Common")
      .Class<ProtocolPackage, IProtocol>("ProtocolPackage")
      .Constructor([] { return std::make_shared<ProtocolPackage>(); })
      .Constructor([](ByteArray datas) { return std::make_shared<ProtocolPackage>(std::move(datas)); });
}
