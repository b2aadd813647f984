// Tools.QZReadFile for scripts.
#include "binding/registry.h"
#include "storage/qz_read_file.h"
#include "storage/storage_files_lua.h"

namespace {
using Tools::QZReadFile;
using Reader = std::shared_ptr<QZReadFile>;
}  // namespace

void RegisterQZReadFileLua(qz::lua::Registry& r) {
  r.Namespace("Tools")
      .Class<QZReadFile>("QZReadFile")
      .Constructor<std::string, QZReadFile::Callback>()
      .StaticMethod("StartRead",
                    [](const std::string& path, QZReadFile::Callback callback) {
                      return QZReadFile::StartRead(path, std::move(callback));
                    })
      .StaticMethod("AddReading", [](Reader read) { return QZReadFile::AddReading(read); })
      .StaticMethod("IsReading", [](const std::string& path) { return QZReadFile::IsReading(path); })
      .StaticMethod("GetReadProcess", [](const std::string& path) { return QZReadFile::GetReadProcess(path); })
      .Method("StartReading", [](QZReadFile& f) { f.StartReading(); })
      .Property("data", [](const QZReadFile& f) { return f.data(); },
                [](QZReadFile& f, std::optional<std::vector<std::uint8_t>> d) { f.SetData(std::move(d)); })
      .Property("process", &QZReadFile::process, &QZReadFile::SetProcess)
      .Property("haveError", &QZReadFile::haveError, &QZReadFile::SetHaveError);
}
