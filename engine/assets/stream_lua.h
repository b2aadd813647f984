// Script-facing streams, under System.IO: Stream (the base of every stream a script holds),
// FileStream (read-only, System.IO.FileStream(path)), MemoryStream (System.IO.MemoryStream(bytes))
// and FileWriteStream (the writable file stream that file-writing helpers hand out).
#pragma once

namespace qz::lua {
class Registry;
}

namespace qz::engine {

void RegisterStreamLua(qz::lua::Registry& r);

}  // namespace qz::engine
