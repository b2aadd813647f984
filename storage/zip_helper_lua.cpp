// ZipHelper for scripts (ZipFileDictory and ZipFileWithStream work on an open archive and stay in
// C++).
#include "binding/registry.h"
#include "storage/storage_files_lua.h"
#include "storage/zip_helper.h"

namespace {

using Text = const std::string&;
using Texts = std::vector<std::string>;

// Copies a finished table into the script's own one, with the full path as key and Unix seconds as
// value. Nothing is cleared first, so a key the script had already put there stays unless the same
// path was found.
void Fill(qz::lua::LuaTable& filesList, const ZipHelper::FileTable& files) {
  for (const auto& [path, time] : files) filesList.Set(path, time);
}

}  // namespace

void RegisterZipHelperLua(qz::lua::Registry& r) {
  // DefaultCodePage is not bound, so a script can set the shared code page but cannot read it
  // back.
  r.Class<ZipHelper>("ZipHelper")
      .StaticMethod("SetDefaultCodePage", [](int page) { ZipHelper::SetDefaultCodePage(page); })
      .StaticMethod("UnZip", [](std::optional<std::string> zipFilePath, std::optional<std::string> unZipDir) {
        ZipHelper::UnZip(zipFilePath, unZipDir);
      })
      .StaticMethod("ZipDir", [](Text dirToZip, Text zipedFileName, int compressionLevel) {
        ZipHelper::ZipDir(dirToZip, zipedFileName, compressionLevel);
      })
      .StaticMethod("ZipFile", qz::lua::overloads(
                                   [](Text fileToZip, Text zipedFile) { ZipHelper::ZipFile(fileToZip, zipedFile); },
                                   [](Text filePath, std::optional<std::string> zipedFileName, int compressionLevel) {
                                     // An absent name passes through as an empty optional, which
                                     // places the archive beside the source file.
                                     ZipHelper::ZipFile(filePath, std::move(zipedFileName), compressionLevel);
                                   }))
      .StaticMethod("ZipManyFilesOrDictorys",
                    [](const Texts& folderOrFileList, Text zipedFile, std::optional<std::string> password) {
                      return ZipHelper::ZipManyFilesOrDictorys(folderOrFileList, zipedFile, password);
                    })
      .StaticMethod("GetAllFies", [](Text dir) { return ZipHelper::GetAllFies(dir); })
      .StaticMethod("GetAllDirFiles",
                    [](Text dir, qz::lua::LuaTable filesList) {
                      // The walk needs a C++ map, so a local one collects the files and is copied
                      // afterwards. If the folder is missing, the exception skips Fill and the
                      // script's table keeps what it held.
                      ZipHelper::FileTable files;
                      ZipHelper::GetAllDirFiles(dir, files);
                      Fill(filesList, files);
                    })
      .StaticMethod("GetAllDirsFiles", [](const Texts& dirs, qz::lua::LuaTable filesList) {
        // One map serves the whole list, so a path found from two of the folders gives one key.
        ZipHelper::FileTable files;
        ZipHelper::GetAllDirsFiles(dirs, files);
        Fill(filesList, files);
      });
}
