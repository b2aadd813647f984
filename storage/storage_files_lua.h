// Script bindings of the file, bundle and archive classes:
//   Tools.QZFileTools, Tools.QZReadFile, AssetBundleStream, Tools_test, FindShader, ZipHelper
// (each also under CS.). Engine objects pass as handles (engine_lua.h); sprites, textures, bundles
// and scene-object assets pass through as opaque values. Add it once with
// qz::lua::Bindings::Add(&RegisterStorageFilesLua); it also makes "FindShader" known by class name.
//
// Script conventions here:
//   - bytes are Lua strings; a missing file reads as nil;
//   - QZFileTools callbacks of sprites get (sprite or nil, extParam), extParam being any Lua value
//     passed through untouched; QZReadFile callbacks get the reader;
//   - AssetBundleStream:Read(bytes, offset, count) returns the count read and the buffer with the
//     unscrambled bytes in place (offset 0-based, as in the file stream);
//   - ZipHelper.GetAllFies returns a table of full path -> last-write time (Unix seconds);
//     GetAllDirFiles and GetAllDirsFiles fill the table given to them.
#pragma once

namespace qz::lua {
class Registry;
}

void RegisterStorageFilesLua(qz::lua::Registry& r);

// The pieces, one per class (each in its <class>_lua.cpp).
void RegisterQZFileToolsLua(qz::lua::Registry& r);
void RegisterQZReadFileLua(qz::lua::Registry& r);
void RegisterAssetBundleStreamLua(qz::lua::Registry& r);
void RegisterToolsTestLua(qz::lua::Registry& r);
void RegisterFindShaderLua(qz::lua::Registry& r);
void RegisterZipHelperLua(qz::lua::Registry& r);
