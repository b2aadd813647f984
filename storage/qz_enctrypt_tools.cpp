/*
 * Turns text and bytes into Base64, MD5 hex digests and DES or Triple DES ciphertext, and back
 * where that is possible. The public methods convert text to bytes with some encoding, pass them
 * to the helpers above, then render the result as Base64, hex or text. Both ciphers share Crypt,
 * but single DES gets its algorithm from a private OpenSSL context, while Triple DES uses the
 * ordinary one. The only mutable shared state is the settings with the Triple DES IV, which
 * callers read as a copy taken under a mutex.
 */
#include "storage/qz_enctrypt_tools.h"

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/log.h"
#include "foundation/qz_net_tool_kit.h"
#include "storage/base64.h"

namespace Tools {
namespace {

// guards g_settings
std::mutex g_settingsMutex;
// Starts with the IV from the Settings initializer, so Triple DES works without any Configure
// call.
QZEnctryptTools::Settings g_settings;

// Writes two digits per byte, high nibble first: 0x9E becomes "9e", or "9E" when upper is set.
std::string Hex(const unsigned char* d, size_t n, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out.push_back(digits[d[i] >> 4]);
    out.push_back(digits[d[i] & 15]);
  }
  return out;
}

std::array<unsigned char, 16> Md5(std::span<const uint8_t> bytes) {
  std::array<unsigned char, 16> md{};
  unsigned int n = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), md.data(), &n, EVP_md5(), nullptr) != 1 || n != 16) {
    throw std::runtime_error("MD5 is not available");
  }
  return md;
}

std::vector<uint8_t> Ascii(std::string_view text) { return TextEncoding::ASCII()->GetBytes(text); }

// Only a view: the characters behind `s` must outlive every use of the span.
std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Single DES lives in OpenSSL's legacy provider; it is loaded into a context of our own so the
// process-wide default context keeps its usual algorithms only.
class LegacyDes {
 public:
  // Failures are not reported here. They leave cipher_ null, and cipher() throws on use, so the
  // static in DesCbc is still built once and every later call reports the same error.
  LegacyDes() {
    ctx_ = OSSL_LIB_CTX_new();
    if (ctx_ != nullptr) {
      legacy_ = OSSL_PROVIDER_load(ctx_, "legacy");
      default_ = OSSL_PROVIDER_load(ctx_, "default");
      cipher_ = EVP_CIPHER_fetch(ctx_, "DES-CBC", nullptr);
    }
  }
  ~LegacyDes() {
    // Reverse order of creation: the cipher comes from a provider, and the providers live in the
    // context, so the context must go last.
    EVP_CIPHER_free(cipher_);
    if (default_ != nullptr) OSSL_PROVIDER_unload(default_);
    if (legacy_ != nullptr) OSSL_PROVIDER_unload(legacy_);
    OSSL_LIB_CTX_free(ctx_);
  }
  LegacyDes(const LegacyDes&) = delete;
  LegacyDes& operator=(const LegacyDes&) = delete;

  const EVP_CIPHER* cipher() const {
    if (cipher_ == nullptr) throw std::runtime_error("DES-CBC is not available (OpenSSL legacy provider missing)");
    return cipher_;
  }

 private:
  OSSL_LIB_CTX* ctx_ = nullptr;
  OSSL_PROVIDER* legacy_ = nullptr;
  OSSL_PROVIDER* default_ = nullptr;
  EVP_CIPHER* cipher_ = nullptr;
};

// The providers are loaded on the first DES call that gets past its key checks, and C++ makes this
// static's initialization thread-safe. The pointer stays owned by the static object, so callers
// must not free it.
const EVP_CIPHER* DesCbc() {
  static const LegacyDes des;
  return des.cipher();
}

// The low bit of each DES key byte is parity and does not affect the cipher, so it is masked out.
// "01234567" and "10325476" therefore count as the same key, since '0' (0x30) and '1' (0x31)
// differ only in that bit.
bool SameDesKey(const uint8_t* a, const uint8_t* b) {
  for (int i = 0; i < 8; ++i) {
    if ((a[i] & 0xFE) != (b[i] & 0xFE)) return false;
  }
  return true;
}

// Reads exactly 8 bytes, so the caller checks the length first. The first four rows are the weak
// keys, the other twelve the semi-weak ones.
bool IsWeakDesKey(const uint8_t* key) {
  static const uint8_t kWeak[16][8] = {
      {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01}, {0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE},
      {0xE0, 0xE0, 0xE0, 0xE0, 0xF1, 0xF1, 0xF1, 0xF1}, {0x1F, 0x1F, 0x1F, 0x1F, 0x0E, 0x0E, 0x0E, 0x0E},
      {0x01, 0x1F, 0x01, 0x1F, 0x01, 0x0E, 0x01, 0x0E}, {0x1F, 0x01, 0x1F, 0x01, 0x0E, 0x01, 0x0E, 0x01},
      {0x01, 0xE0, 0x01, 0xE0, 0x01, 0xF1, 0x01, 0xF1}, {0xE0, 0x01, 0xE0, 0x01, 0xF1, 0x01, 0xF1, 0x01},
      {0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE}, {0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01, 0xFE, 0x01},
      {0x1F, 0xE0, 0x1F, 0xE0, 0x0E, 0xF1, 0x0E, 0xF1}, {0xE0, 0x1F, 0xE0, 0x1F, 0xF1, 0x0E, 0xF1, 0x0E},
      {0x1F, 0xFE, 0x1F, 0xFE, 0x0E, 0xFE, 0x0E, 0xFE}, {0xFE, 0x1F, 0xFE, 0x1F, 0xFE, 0x0E, 0xFE, 0x0E},
      {0xE0, 0xFE, 0xE0, 0xFE, 0xF1, 0xFE, 0xF1, 0xFE}, {0xFE, 0xE0, 0xFE, 0xE0, 0xFE, 0xF1, 0xFE, 0xF1},
  };
  for (const auto& w : kWeak) {
    if (SameDesKey(key, w)) return true;
  }
  return false;
}

// Returns the key and fills ivOut. Sizes are counted after the ASCII conversion, and the size
// check has to precede the weak-key test, which reads 8 bytes unconditionally.
std::vector<uint8_t> DesKey(std::string_view key, std::string_view iv, std::vector<uint8_t>& ivOut) {
  std::vector<uint8_t> k = Ascii(key);
  ivOut = Ascii(iv);
  if (k.size() != 8) throw std::invalid_argument("Specified key is not a valid size for this algorithm.");
  if (ivOut.size() != 8) throw std::invalid_argument("Specified initialization vector (IV) does not match the block size for this algorithm.");
  if (IsWeakDesKey(k.data())) throw std::invalid_argument("Specified key is a known weak key for 'DES' and cannot be used.");
  return k;
}

// The Triple DES key and its cipher (two-key for 16 bytes, three-key for 24).
const EVP_CIPHER* Des3Key(std::string_view key, std::vector<uint8_t>& out) {
  out = Ascii(key);
  if (out.size() != 16 && out.size() != 24) {
    throw std::invalid_argument("Specified key is not a valid size for this algorithm.");
  }
  // Triple DES encrypts, decrypts, then encrypts, so two equal neighbouring parts cancel out and
  // leave single DES. Equal first and third parts are accepted, because that is just two-key
  // Triple DES.
  bool weak = SameDesKey(out.data(), out.data() + 8) || (out.size() == 24 && SameDesKey(out.data() + 8, out.data() + 16));
  if (weak) throw std::invalid_argument("Specified key is a known weak key for 'TripleDES' and cannot be used.");
  return out.size() == 16 ? EVP_des_ede_cbc() : EVP_des_ede3_cbc();
}

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Runs one whole CBC operation with OpenSSL's default PKCS#7 padding. Only pointers to key and iv
// reach OpenSSL, so their lengths must already fit the cipher. Padding adds 1 to 8 bytes: 13 bytes
// encrypt to 16, and 8 bytes also to 16. Empty input encrypts to one block, but decrypting empty
// input throws.
std::vector<uint8_t> Crypt(const EVP_CIPHER* cipher, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                           std::span<const uint8_t> data, bool encrypt) {
  std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1) {
    throw std::runtime_error("cannot set up the cipher");
  }
  // Without this check a partial block would only show up in the final step, as a padding error.
  if (!encrypt && data.size() % 8 != 0) throw std::runtime_error("Length of the data to decrypt is invalid.");
  // Room for the input plus padding; the surplus is trimmed at the end.
  std::vector<uint8_t> out(data.size() + 16);
  int n1 = 0, n2 = 0;
  // EVP takes int lengths; feed large inputs in pieces.
  size_t done = 0, written = 0;
  constexpr size_t kChunk = 1 << 30;
  do {
    size_t piece = std::min(kChunk, data.size() - done);
    // Output can lag behind input, so it has its own offset: when 16 bytes are decrypted, the last
    // block is held back until the final call has checked its padding.
    if (EVP_CipherUpdate(ctx.get(), out.data() + written, &n1, data.data() + done, static_cast<int>(piece)) != 1) {
      throw std::runtime_error("cipher failure");
    }
    done += piece;
    written += static_cast<size_t>(n1);
  } while (done < data.size());
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &n2) != 1) {
    throw std::runtime_error(encrypt ? "cipher failure" : "Padding is invalid and cannot be removed.");
  }
  out.resize(written + static_cast<size_t>(n2));
  return out;
}

}  // namespace

// Replaces the settings as a whole. Operations that already took their copy finish with the old
// IV.
void QZEnctryptTools::Configure(const Settings& settings) {
  std::lock_guard<std::mutex> lock(g_settingsMutex);
  g_settings = settings;
}

QZEnctryptTools::Settings QZEnctryptTools::CurrentSettings() {
  std::lock_guard<std::mutex> lock(g_settingsMutex);
  return g_settings;
}

std::string QZEnctryptTools::Base64Encrypt(std::string_view input) { return Base64Encrypt(input, *TextEncoding::Unicode()); }

std::string QZEnctryptTools::Base64Encrypt(std::string_view input, const TextEncoding& encode) {
  return Base64::Encode(encode.GetBytes(input));
}

// Not the inverse of the one-argument Base64Encrypt, which encodes UTF-16: "ab" comes back as
// "a\0b\0".
std::string QZEnctryptTools::Base64Decrypt(std::string_view input) { return Base64Decrypt(input, *TextEncoding::UTF8()); }

std::string QZEnctryptTools::Base64Decrypt(std::string_view input, const TextEncoding& encode) {
  return encode.GetString(Base64::Decode(input));
}

std::string QZEnctryptTools::MD5Encrypt(std::string_view input) {
  auto md = Md5(QZNetToolKit::Instance()->Gb2312().Encode(input));
  return Hex(md.data(), md.size(), false);
}

std::string QZEnctryptTools::MD5Encrypt(std::string_view input, const TextEncoding& encode) {
  auto md = Md5(encode.GetBytes(input));
  return Hex(md.data(), md.size(), false);
}

// Hashes in blocks of up to 16384 bytes, so memory use does not grow with the stream. A Read
// result of zero or less ends the loop.
std::string QZEnctryptTools::MD5Encrypt(qz::engine::Stream& stream) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) throw std::runtime_error("MD5 is not available");
  std::vector<uint8_t> buf(16384);
  while (true) {
    int got = stream.Read(buf, 0, static_cast<int>(buf.size()));
    if (got <= 0) break;
    EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<size_t>(got));
  }
  unsigned char md[16];
  unsigned int n = 0;
  EVP_DigestFinal_ex(ctx.get(), md, &n);
  return Hex(md, n, false);
}

// The middle half of the full digest, in upper case: for "abc", 900150983cd24fb0d6963f7d28e17f72
// gives 3CD24FB0D6963F7D.
std::string QZEnctryptTools::MD5Encrypt16(std::string_view input, const TextEncoding& encode) {
  auto md = Md5(encode.GetBytes(input));
  return Hex(md.data() + 4, 8, true);
}

std::string QZEnctryptTools::DESEncrypt(std::string_view data, std::string_view key, std::string_view iv) {
  std::vector<uint8_t> ivBytes;
  std::vector<uint8_t> k = DesKey(key, iv, ivBytes);
  std::string plain = utf8::Sanitize(data);
  return Base64::Encode(Crypt(DesCbc(), k, ivBytes, Bytes(plain), true));
}

// Base64 is decoded before the key is looked at, so malformed data gives nothing even when the key
// is unusable. DES3Decrypt checks in the opposite order.
std::optional<std::string> QZEnctryptTools::DESDecrypt(std::string_view data, std::string_view key,
                                                       std::string_view iv) {
  auto cipherText = Base64::TryDecode(data);
  if (!cipherText) return std::nullopt;
  std::vector<uint8_t> ivBytes;
  std::vector<uint8_t> k = DesKey(key, iv, ivBytes);
  std::vector<uint8_t> plain = Crypt(DesCbc(), k, ivBytes, *cipherText, false);
  return TextEncoding::DecodeDetectingBom(plain, *TextEncoding::UTF8());
}

std::string QZEnctryptTools::DES3Encrypt(std::string_view data, std::string_view key) {
  return Base64::Encode(DES3Encrypt(std::span<const uint8_t>(Ascii(data)), key));
}

std::vector<uint8_t> QZEnctryptTools::DES3Encrypt(std::span<const uint8_t> data, std::string_view key) {
  std::vector<uint8_t> k;
  const EVP_CIPHER* cipher = Des3Key(key, k);
  // The local copy keeps the IV bytes alive and unchanged for the whole Crypt call, even if
  // another thread calls Configure.
  Settings s = CurrentSettings();
  return Crypt(cipher, k, s.des3Iv, data, true);
}

std::string QZEnctryptTools::DES3Decrypt(std::string_view data, std::string_view key) {
  std::vector<uint8_t> k;
  Des3Key(key, k);  // an unusable key is the caller's error
  auto bytes = Base64::TryDecode(data);
  if (!bytes) {
    qz::engine::Log::Error("DES3Decrypt: The input is not a valid Base-64 string.");
    return {};
  }
  auto plain = DES3Decrypt(std::span<const uint8_t>(*bytes), key);
  // The byte form has already logged the failure, so logging here would count it twice.
  if (!plain) return {};
  return TextEncoding::ASCII()->GetString(*plain);
}

std::optional<std::vector<uint8_t>> QZEnctryptTools::DES3Decrypt(std::span<const uint8_t> buffer,
                                                                 std::string_view key) {
  std::vector<uint8_t> k;
  // Outside the try block on purpose: a bad key must reach the caller as an exception, while
  // failures in Crypt are logged and become nothing.
  const EVP_CIPHER* cipher = Des3Key(key, k);
  Settings s = CurrentSettings();
  try {
    return Crypt(cipher, k, s.des3Iv, buffer, false);
  } catch (const std::exception& e) {
    qz::engine::Log::Error(std::string("DES3Decrypt: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace Tools
