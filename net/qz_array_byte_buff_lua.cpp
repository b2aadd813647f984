/*
 * Exposes the stream buffer to Lua scripts. The methods are bound on the interface, and the
 * concrete class inherits them and adds just a constructor without arguments, so a script-made
 * buffer starts at the default capacity.
 */
#include <memory>

#include "net/net_packet_lua.h"
#include "net/qz_array_byte_buff.h"

void net_lua_detail::RegisterQZArrayByteBuffLua(qz::lua::Registry& r) {
  using Sockets::IByteBuff;
  using Sockets::QZArrayByteBuff;
  r.Namespace("Sockets")
      .Class<IByteBuff>("IByteBuff")
      .Property("Count", &IByteBuff::Count)
      .Method("Enqueue", [](IByteBuff& b, std::span<const uint8_t> data) { b.Enqueue(data); })
      .Method("Peek", &IByteBuff::Peek)
      .Method("Dequeue", &IByteBuff::Dequeue)
      .Method("Clear", &IByteBuff::Clear)
      .Method("DestroySelf", [](IByteBuff& b) { b.DestroySelf(); });
  r.Namespace("Sockets").Class<QZArrayByteBuff, IByteBuff>("QZArrayByteBuff").Constructor<>();
}
