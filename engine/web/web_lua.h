// Script bindings of the engine's web requests (each class also under CS.):
//   UnityWebRequest: UnityWebRequest([url [, method [, downloadHandler [, uploadHandler]]]]),
//     statics Get(url), Post(url, formText), Post(url, bytes, contentType), Put(url, bytes),
//     Head(url), EscapeFormData(text); url, method, timeout, downloadHandler, uploadHandler
//     (writable until sent), SetRequestHeader, GetRequestHeader, SendWebRequest() -> a
//     UnityWebRequestAsyncOperation (webRequest, and AsyncOperation's progress and isDone),
//     isDone, responseCode, error (nil for a success), isNetworkError, isHttpError,
//     downloadProgress, uploadProgress, downloadedBytes, GetResponseHeader, GetResponseHeaders,
//     Abort, Dispose. A second SendWebRequest, or a change after sending, raises.
//   UnityWebRequestTexture.GetTexture(url [, nonReadable])
//   DownloadHandler (data, text, isDone), DownloadHandlerBuffer(), DownloadHandlerTexture([readable])
//     with texture, DownloadHandlerScript (base of scripted handlers; no constructor here)
//   UploadHandlerRaw(bytes) with data, contentType
//   WWW(url): url, isDone, error (nil for a success), text, bytes, responseCode, progress,
//     released, Dispose(); a released one raises "the WWW download object has been released".
// DownloadHandlerTexture.texture needs the asset classes' bindings (Texture2D) in the same VM.
#pragma once

namespace qz::lua {
class Registry;
}

namespace qz::engine {
void RegisterWebLua(qz::lua::Registry& r);
}
