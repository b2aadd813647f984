// Tools.QZEnctryptTools for scripts. A plain Lua string reaches the text forms of DES3Encrypt and
// DES3Decrypt (declared first); a System.Bytes value, which text parameters refuse, reaches the
// byte forms. Byte results are Lua strings.
#include "binding/registry.h"
#include "storage/qz_enctrypt_tools.h"
#include "storage/storage_prefs_lua.h"

// The lambdas give each overload its own parameter list, which a bare name such as T::MD5Encrypt,
// with three overloads, could not do. MD5Encrypt16 has no default encoding, so scripts must pass
// one. Configure and CurrentSettings are not registered here, so Triple DES calls made through
// this table use whatever IV the C++ side has set.
void RegisterQZEnctryptToolsLua(qz::lua::Registry& r) {
  using Tools::QZEnctryptTools;
  using Tools::TextEncoding;
  using T = QZEnctryptTools;
  using Text = const std::string&;
  r.Namespace("Tools")
      .Class<QZEnctryptTools>("QZEnctryptTools")
      .Constructor<>()
      .StaticMethod("Base64Encrypt", qz::lua::overloads([](Text in) { return T::Base64Encrypt(in); },
                                                        [](Text in, const TextEncoding& e) { return T::Base64Encrypt(in, e); }))
      .StaticMethod("Base64Decrypt", qz::lua::overloads([](Text in) { return T::Base64Decrypt(in); },
                                                        [](Text in, const TextEncoding& e) { return T::Base64Decrypt(in, e); }))
      .StaticMethod("MD5Encrypt", qz::lua::overloads([](Text in) { return T::MD5Encrypt(in); },
                                                     [](Text in, const TextEncoding& e) { return T::MD5Encrypt(in, e); },
                                                     [](qz::engine::Stream& stream) { return T::MD5Encrypt(stream); }))
      .StaticMethod("MD5Encrypt16", [](Text in, const TextEncoding& e) { return T::MD5Encrypt16(in, e); })
      .StaticMethod("DESEncrypt", [](Text data, Text key, Text iv) { return T::DESEncrypt(data, key, iv); })
      .StaticMethod("DESDecrypt", [](Text data, Text key, Text iv) { return T::DESDecrypt(data, key, iv); })
      .StaticMethod("DES3Encrypt", qz::lua::overloads(
                                       [](Text data, Text key) { return T::DES3Encrypt(std::string_view(data), key); },
                                       [](const std::vector<uint8_t>& data, Text key) {
                                         // The span borrows the vector only for the length of the
                                         // call; the returned ciphertext is a vector of its own.
                                         return T::DES3Encrypt(std::span<const uint8_t>(data), key);
                                       }))
      .StaticMethod("DES3Decrypt", qz::lua::overloads(
                                       [](Text data, Text key) { return T::DES3Decrypt(std::string_view(data), key); },
                                       [](const std::vector<uint8_t>& buffer, Text key) {
                                         // Returns an optional, which keeps a failure apart from
                                         // an empty plaintext. The text form above returns "" in
                                         // both cases, so there only the error log tells them
                                         // apart.
                                         return T::DES3Decrypt(std::span<const uint8_t>(buffer), key);
                                       }));
}
