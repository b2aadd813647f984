// Sockets::ISocketBase: the socket of one connection as the connection object drives it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/call_back.h"
#include "foundation/i_destroy.h"
#include "net/byte_array.h"
#include "net/i_byte_buff.h"
#include "net/qz_socket_type.h"

namespace Sockets {

class ISocketBase : public Common::IDestroy {
 public:
  // A socket exists and is connected (as of its last operation).
  virtual bool IsConnected() const = 0;
  virtual void SetSocketName(QZSocketType SocketName) = 0;
  // Connect by host name or address text; blocks for the resolution and the connect wait.
  virtual void Connect(const std::string& HostNameOrIP, int Port) = 0;
  // Connect to an address given as text, without name resolution.
  virtual void ConnectWithIp(const std::string& ip, int port) = 0;
  // Close; any number of times, from any thread.
  virtual void Closed() = 0;
  virtual void RegisterConnectTimeoutEvent(Tools::CallBack timeOutHandler) = 0;
  virtual void RegisterConnectEvent(Tools::CallBackArg<bool> state) = 0;
  virtual void RegisterByteBuff(std::shared_ptr<IByteBuff> buff) = 0;
  virtual void RegisterReceiveUpdate(Tools::CallBack fetch) = 0;
  // Blocking send of the whole array.
  virtual void SendData(const Common::ByteArray& data) = 0;
};

}  // namespace Sockets
