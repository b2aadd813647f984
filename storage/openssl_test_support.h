// Reference ciphertexts for the cipher tests, made by the openssl command-line tool.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "storage/qz_enctrypt_tools.h"

namespace Tools::testing {

inline std::string Hex(std::string_view bytes) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(d[c >> 4]);
    out.push_back(d[c & 15]);
  }
  return out;
}

// Encrypts `plain` with the openssl command-line tool and gives its Base64 output.
inline std::string OpensslEncrypt(const std::string& cipher, std::string_view plain, std::string_view key,
                                  std::string_view iv, bool legacy) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "qzenc-XXXXXX").string();
  int fd = ::mkstemp(tmpl.data());
  EXPECT_GE(fd, 0);
  ::close(fd);
  std::ofstream(tmpl, std::ios::binary) << plain;
  std::string cmd = "openssl enc -" + cipher + " -K " + Hex(key) + " -iv " + Hex(iv) +
                    (legacy ? " -provider legacy -provider default" : "") + " -base64 -A -in " + tmpl + " 2>&1";
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    EXPECT_EQ(::pclose(p), 0) << cmd << "\n" << out;
  } else {
    ADD_FAILURE() << "cannot run " << cmd;
  }
  std::filesystem::remove(tmpl);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The Triple DES IV in use, as bytes in a string.
inline std::string IvText() {
  auto iv = QZEnctryptTools::CurrentSettings().des3Iv;
  return std::string(iv.begin(), iv.end());
}

}  // namespace Tools::testing
