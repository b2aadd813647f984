/*
 * Runs Lua scripts against real loopback sockets to check that lua-socket's C and Lua parts work
 * inside the VM. Script and listener share one thread, so the steps alternate: the script connects
 * and sends, C++ accepts and replies, then the script reads. Run gives an empty string on success
 * and the error text otherwise, and script results are read back from the Lua stack.
 */
#include "binding/modules/socket_modules.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "binding/modules/module_test_support.h"

namespace qz::lua::modules {
namespace {

using testing::BareVm;

// A listening TCP socket on 127.0.0.1 at a port chosen by the system.
class LoopbackListener {
 public:
  // The calls are chained, so the first failure skips the rest. port_ then stays 0, which the test
  // checks before it uses the listener.
  LoopbackListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    // getsockname needs the buffer size on input; it then fills in the port the system picked for
    // port 0.
    socklen_t size = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 1) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      ADD_FAILURE() << "cannot listen on loopback";
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  ~LoopbackListener() {
    if (peer_ >= 0) ::close(peer_);
    if (fd_ >= 0) ::close(fd_);
  }
  int port() const { return port_; }

  // Accepts the pending connection (the script's connect has completed by then) and reads one
  // line from it.
  std::string AcceptAndReadLine() {
    // Blocks until a client is there, so the script must connect first. The kernel finishes the
    // handshake from the listen backlog, which lets one thread play both sides.
    peer_ = ::accept(fd_, nullptr, nullptr);
    std::string line;
    char c = 0;
    while (peer_ >= 0 && ::recv(peer_, &c, 1, 0) == 1 && c != '\n') line += c;
    // The newline is consumed but not returned; a closed or failed connection gives whatever
    // arrived before it.
    return line;
  }
  // MSG_NOSIGNAL turns a write to a closed peer into a failed assertion instead of a SIGPIPE that
  // ends the process.
  void Send(const std::string& text) { ASSERT_EQ(::send(peer_, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size())); }

 private:
  int fd_ = -1;
  int peer_ = -1;
  int port_ = 0;
};

TEST(SocketModulesTest, ScriptExchangesALineWithALoopbackListener) {
  BareVm vm;
  LoopbackListener listener;
  ASSERT_NE(listener.port(), 0);
  // client is a Lua global so that the later Run can go on with the same connection.
  ASSERT_EQ(vm.Run("port = " + std::to_string(listener.port()) + R"lua(
    socket = require "socket"
    client = assert(socket.tcp())
    client:settimeout(10)
    assert(client:connect("127.0.0.1", port))
    assert(client:send("hello from lua\n"))
  )lua"),
            "");
  EXPECT_EQ(listener.AcceptAndReadLine(), "hello from lua");
  // The text after the newline shows that a '*l' read stops at the line end.
  listener.Send("hello from c++\nrest");
  ASSERT_EQ(vm.Run("local line = assert(client:receive('*l')) client:close() return line", 1), "");
  EXPECT_EQ(vm.String(1), "hello from c++");
}

TEST(SocketModulesTest, LuaPartsLoadFromThePackageFolderAndMimeWorks) {
  BareVm vm;
  ASSERT_EQ(vm.Run(R"lua(
    local http, url, ltn12, mime = require "socket.http", require "socket.url", require "ltn12", require "mime"
    assert(type(http.request) == "function" and type(ltn12.sink.table) == "function")
    assert(url.parse("http://127.0.0.1:8080/a?b").port == "8080")
    return (mime.b64("pb\0socket")), require("socket")._VERSION
  )lua",
                   2),
            "");
  // The input has 9 bytes including the embedded zero, hence 12 characters and no padding.
  EXPECT_EQ(vm.String(1), "cGIAc29ja2V0");
  EXPECT_EQ(vm.String(2).rfind("LuaSocket ", 0), 0u) << vm.String(2);
}

TEST(SocketModulesTest, ConnectFailureIsAResultAndBadArgumentsAreLuaErrors) {
  // Bound but not listening: a connect to it is refused.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), size), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
  BareVm vm;
  // fd stays open during the connect, so the port remains reserved and no other program can start
  // listening on it.
  std::string error = vm.Run("local c = require('socket').tcp() c:settimeout(5) return c:connect('127.0.0.1', " +
                                 std::to_string(ntohs(address.sin_port)) + ")",
                             2);
  ::close(fd);
  ASSERT_EQ(error, "");
  EXPECT_TRUE(lua_isnil(vm.L(), 1));
  EXPECT_EQ(vm.String(2), "connection refused");
  EXPECT_NE(vm.Run("require('socket').tcp():settimeout('x')").find("bad argument #1 to 'settimeout'"),
            std::string::npos);
}

}  // namespace
}  // namespace qz::lua::modules
