// HTTP GET through the page's fetch, for web/FetchTransfer.cpp. Runs on the page's thread (the
// calls are proxied there), so the program's thread never waits on the network itself.
mergeInto(LibraryManager.library, {
  // The fetches under way, by id: their abort controllers.
  $kikoFetches: {},

  kiko_fetch_start__proxy: "sync",
  kiko_fetch_start__deps: ["$kikoFetches", "malloc", "free"],
  kiko_fetch_start: function (id, urlText, timeoutSeconds, maxBodyBytes, keepBody) {
    // The results' numbers, as WebRequestResult counts them.
    const SUCCESS = 1, CONNECTION = 2, PROTOCOL = 3, DATA = 4;
    const url = UTF8ToString(urlText);
    const controller = typeof AbortController === "function" ? new AbortController() : null;
    const fetch_ = { controller: controller, why: "", timer: 0 };
    let status = 0;
    const finish = function (result, error, body) {
      if (!kikoFetches[id]) return;  // aborted, or answered already
      delete kikoFetches[id];
      clearTimeout(fetch_.timer);
      const errorText = _malloc(lengthBytesUTF8(error) + 1);
      stringToUTF8(error, errorText, lengthBytesUTF8(error) + 1);
      const bytes = body ? body.length : 0;
      const bodyData = _malloc(bytes + 1);
      if (bytes > 0) HEAPU8.set(body, bodyData);
      _kiko_fetch_done(id, result, status, errorText, bodyData, bytes);
      _free(bodyData);
      _free(errorText);
    };
    kikoFetches[id] = fetch_;
    if (typeof fetch !== "function" || !controller) {
      finish(CONNECTION, "no fetch in this JavaScript environment", null);
      return;
    }
    if (timeoutSeconds > 0) {
      fetch_.timer = setTimeout(function () {
        fetch_.why = "the transfer took longer than " + timeoutSeconds + " s";
        controller.abort();
      }, timeoutSeconds * 1000);
    }
    const read = async function () {
      // The page's cookies go with requests to its own server, as a browser's do; no cache, so
      // every request asks the server.
      const response = await fetch(url, { signal: controller.signal, cache: "no-store", redirect: "follow" });
      status = response.status;
      const failed = status >= 400;
      const error = failed ? ("HTTP " + status + (response.statusText ? " " + response.statusText : "")) : "";
      const result = failed ? PROTOCOL : SUCCESS;
      if (!keepBody) {
        // Only the status counts: the rest of the body is not read.
        controller.abort();
        finish(result, error, null);
        return;
      }
      // Read in pieces so that no server can fill the memory: a body over the limit ends the fetch.
      const reader = response.body.getReader();
      const pieces = [];
      let length = 0;
      for (;;) {
        const piece = await reader.read();
        if (piece.done) break;
        length += piece.value.length;
        if (length > maxBodyBytes) {
          controller.abort();
          finish(DATA, "the response body is longer than " + maxBodyBytes + " bytes", null);
          return;
        }
        pieces.push(piece.value);
      }
      const body = new Uint8Array(length);
      let at = 0;
      for (const piece of pieces) {
        body.set(piece, at);
        at += piece.length;
      }
      finish(result, error, body);
    };
    read().catch(function (reason) {
      finish(CONNECTION, fetch_.why || String(reason && reason.message ? reason.message : reason), null);
    });
  },

  // The origin of the page the program's worker was served from, or null (node, a file).
  kiko_page_origin__deps: ["$stringToNewUTF8"],
  kiko_page_origin: function () {
    if (typeof location === "undefined" || !/^https?:$/.test(location.protocol)) return 0;
    return stringToNewUTF8(location.origin);
  },

  kiko_fetch_abort__proxy: "async",
  kiko_fetch_abort__deps: ["$kikoFetches"],
  kiko_fetch_abort: function (id) {
    const fetch_ = kikoFetches[id];
    if (!fetch_) return;
    delete kikoFetches[id];
    clearTimeout(fetch_.timer);
    if (fetch_.controller) fetch_.controller.abort();
  },
});
