// ZipHelper: extracts zip archives into folders and writes archives from a folder tree, one file,
// or a list of files and folders (optionally with traditional PKWARE encryption). The format work
// is libzip's; this class adds the naming rules, the code page of entry names and the guarding of
// extraction targets.
//
// Entry names that are not flagged as UTF-8 are decoded and encoded with one process-wide code
// page (DefaultCodePage, initially 437). UnZip sets it to 0 (UTF-8) before it reads, and it stays
// so for later reads and writes. Written names carry the UTF-8 flag when they are asked to (the
// two-argument ZipFile) or when the code page is UTF-8 and they hold more than ASCII; names in
// any other code page never do, even when their bytes happen to read as UTF-8.
//
// Extraction never writes outside the target folder: a name is taken with "\" read as "/", and a
// rooted name, ".." parts that climb above the target, or a folder or file that resolves outside
// the target through a symbolic link already on disk is skipped (a line on standard output).
// Symbolic-link entries of an archive are written as plain files holding the link text.
//
// Threads: the operations may run on any thread; the code page is shared (atomic).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An archive being written. Entries are added in order and the file is produced by Close (or,
// after an error, by CloseAfterError, which keeps what was added so far). An archive closed with
// no entry is written as a valid empty archive.
class ZipOutput {
 public:
  // Creates (or will overwrite) the archive `path` with deflate level `level` (0-9; 0 stores).
  // An empty `password` writes plain entries.
  ZipOutput(const std::string& path, int level, std::string password = {});
  ~ZipOutput();
  ZipOutput(const ZipOutput&) = delete;
  ZipOutput& operator=(const ZipOutput&) = delete;

  // A folder entry; `name` may end in "/" (one is added otherwise).
  void AddFolder(const std::string& name);
  // A file entry whose data libzip reads from `sourcePath` when the archive is closed.
  void AddFileFromPath(const std::string& name, const std::string& sourcePath, std::int64_t mtime,
                       bool utf8Name = false);
  // A file entry with the given bytes.
  void AddFileBytes(const std::string& name, std::vector<std::uint8_t> bytes, std::int64_t mtime,
                    bool utf8Name = false);
  std::int64_t EntryCount() const;

  // Files of one name (x/1.txt and y/1.txt written flat) each get an entry of that name. What
  // adds nothing is written once: the same file under the same name again (listed twice, or
  // reached through a link), and a folder walked twice (a link to it, or a loop of links).
  // True the first time the folder (links followed) is entered for this archive.
  bool FirstVisit(const std::string& folder);
  // True the first time an entry `name` is written from the file at `sourcePath` (links followed).
  bool FirstFrom(const std::string& name, const std::string& sourcePath);

  // Writes the archive. Throws std::runtime_error when it cannot be written.
  void Close();
  // Close for an error path: writes what was added; a failure goes to standard output.
  void CloseAfterError() noexcept;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class ZipHelper {
 public:
  // Full path -> last-write time (Unix seconds).
  using FileTable = std::map<std::string, std::int64_t>;

  static void SetDefaultCodePage(int page);
  static int DefaultCodePage();

  // Extracts the archive into `unZipDir` (absent or empty: a folder beside the archive named after
  // it). Throws "压缩文件不能为空！" for an empty path, FileNotFoundException "压缩文件不存在！" for a
  // missing archive, and std::runtime_error for an unreadable archive, a damaged entry header or a
  // folder that cannot be created. A file whose writing or data fails (CRC, damaged data, a
  // password it needs) is removed, reported on standard output, and the next entry follows; what
  // could not be opened for writing (a folder of that name, say) is left as it was.
  static void UnZip(const std::optional<std::string>& zipFilePath, const std::optional<std::string>& unZipDir);

  // Every file under the folder, flat (file name only), with its last-write time; files of one
  // name in different folders give one entry each. ".zip" is appended when the name does not end
  // in exactly ".zip".
  static void ZipDir(const std::string& dirToZip, std::string zipedFileName, int compressionLevel);
  // One file (entry time: now), the archive's folder created when missing. An absent or empty
  // archive name: beside the file, named after it.
  static void ZipFile(const std::string& filePath, std::optional<std::string> zipedFileName, int compressionLevel);
  // One file at level 5 with its name flagged as UTF-8; nothing is appended to `zipedFile`.
  static void ZipFile(const std::string& fileToZip, const std::string& zipedFile);
  // Files and folder trees at level 6, encrypted when `password` is not empty. False when any item
  // failed.
  static bool ZipManyFilesOrDictorys(const std::vector<std::string>& folderOrFileList, const std::string& zipedFile,
                                     const std::optional<std::string>& password);

  // Throws FileNotFoundException "目录:" + full path + "没有找到!" for a missing folder. Links to
  // folders are followed, each folder once: a loop of links ends where it meets a folder again.
  static FileTable GetAllFies(const std::string& dir);
  static void GetAllDirFiles(const std::string& dir, FileTable& filesList);
  static void GetAllDirsFiles(const std::vector<std::string>& dirs, FileTable& filesList);

  // One folder tree into an open archive, entries under parentFolderName + "/" + folder name.
  static bool ZipFileDictory(const std::string& folderToZip, ZipOutput& s, const std::string& parentFolderName);
  // One file into an open archive. Throws FileNotFoundException for a missing file.
  static bool ZipFileWithStream(const std::string& fileToZip, ZipOutput& zipStream);
};
