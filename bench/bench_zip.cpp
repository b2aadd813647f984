// Zip extraction: ZipHelper::UnZip of a ~20 MB archive of mixed files (incompressible blobs, text,
// small files in folders) against the same extraction written with bare libzip calls (open, walk
// the entries, make the folders, copy each entry in 64 KiB blocks).
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "storage/zip_helper.h"

namespace {

namespace fs = std::filesystem;

// The archive, made once for the whole run and removed at exit.
class Fixture {
 public:
  Fixture() {
    std::string tmpl = (fs::temp_directory_path() / "qzbenchzip-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp");
    root_ = tmpl;
    archive_ = (root_ / "mixed.zip").string();
    std::mt19937 rng(7);
    ZipOutput out(archive_, 6);
    auto bytes = [&](std::size_t n, bool random) {
      std::vector<std::uint8_t> b(n);
      const char* words[] = {"table ", "card ", "hall ", "room ", "score ", "player ", "\n"};
      for (std::size_t i = 0; i < n;) {
        if (random) {
          b[i++] = static_cast<std::uint8_t>(rng());
        } else {
          const char* w = words[rng() % 7];
          for (; *w && i < n; ++w) b[i++] = static_cast<std::uint8_t>(*w);
        }
      }
      return b;
    };
    for (int i = 0; i < 16; ++i) out.AddFileBytes("blobs/b" + std::to_string(i) + ".bin", bytes(1 << 20, true), 0);
    for (int i = 0; i < 24; ++i) out.AddFileBytes("text/t" + std::to_string(i) + ".txt", bytes(1 << 20, false), 0);
    for (int i = 0; i < 400; ++i) {
      out.AddFileBytes("small/d" + std::to_string(i % 20) + "/s" + std::to_string(i) + ".lua", bytes(3000, i % 2), 0);
    }
    out.Close();
  }
  ~Fixture() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const std::string& archive() const { return archive_; }
  std::string Target(const char* name) const { return (root_ / name).string() + "/"; }
  std::int64_t ArchiveSize() const { return static_cast<std::int64_t>(fs::file_size(archive_)); }

 private:
  fs::path root_;
  std::string archive_;
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BareUnzip(const std::string& archive, const std::string& target) {
  int err = 0;
  zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &err);
  if (za == nullptr) throw std::runtime_error("zip_open");
  std::vector<char> block(1 << 16);
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const std::string name = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
    const fs::path out = fs::path(target) / name;
    fs::create_directories(out.parent_path());
    if (name.back() == '/') continue;
    zip_file_t* zf = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    std::FILE* f = std::fopen(out.c_str(), "wb");
    for (zip_int64_t r; (r = zip_fread(zf, block.data(), block.size())) > 0;) {
      std::fwrite(block.data(), 1, static_cast<std::size_t>(r), f);
    }
    std::fclose(f);
    zip_fclose(zf);
  }
  zip_discard(za);
}

void BM_ZipHelperUnZip(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string target = f.Target("helper");
  for (auto _ : state) ZipHelper::UnZip(f.archive(), target);
  state.SetBytesProcessed(state.iterations() * f.ArchiveSize());
}
BENCHMARK(BM_ZipHelperUnZip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareLibzipUnzip(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string target = f.Target("bare");
  for (auto _ : state) BareUnzip(f.archive(), target);
  state.SetBytesProcessed(state.iterations() * f.ArchiveSize());
}
BENCHMARK(BM_BareLibzipUnzip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

QZ_BENCH_SPEED_GOAL(unzip_20mb_vs_libzip, "BM_ZipHelperUnZip/real_time", "BM_BareLibzipUnzip/real_time", ">=", 0.9);

QZ_BENCH_MAIN();
