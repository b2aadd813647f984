// Script bindings of the downloader and scene-loading components (each also under CS.):
//   LuaUsage.Downloader: WWWStartDownLoad(url, lf), HttpStartGetUrl(url, lf),
//     HttpStartPostUrl(url, postdata, lf), HttpStartRequest(req, lf); `lf` (optional) gets the
//     finished WWW or UnityWebRequest; HttpStartRequest(nil, lf) does nothing, and a request sent
//     before raises "the web request has already been sent".
//   LoadSceneAsync: LoadGameScene(sceneName [, function]); the function is called with no
//     arguments once the scene's activation is allowed (just before the engine activates it).
// The engine's web bindings (engine/web/web_lua.h) must be in the same VM for the objects that
// `lf` receives. Add it once with qz::lua::Bindings::Add(&RegisterStorageDownloadLua); the
// components are known by class name through RegisterStorageComponents.
#pragma once

namespace qz::lua {
class Registry;
}

void RegisterStorageDownloadLua(qz::lua::Registry& r);
