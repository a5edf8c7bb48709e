// The profile's folder in the page's IndexedDB (Emscripten's IDBFS), for web/BrowserStorage.cpp.
// The file system lives on the page's thread, so these run there (the calls are proxied).
mergeInto(LibraryManager.library, {
  // mounted: a folder is kept; writing: a write is under way; again: one more asked meanwhile;
  // retried: the last write failed and was tried again; flush: the program waits for the writes
  // to end; failure: why the last write failed.
  $kikoStorage: { mounted: false, writing: false, again: false, retried: false, flush: false, failure: "" },

  kiko_storage_mount__proxy: "sync",
  kiko_storage_mount__deps: ["$kikoStorage", "$IDBFS"],
  kiko_storage_mount: function (folderText) {
    if (typeof indexedDB === "undefined") {
      kikoStorage.answer(0, "this host has no IndexedDB");
      return;
    }
    const folder = UTF8ToString(folderText);
    try {
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (error) {
      kikoStorage.answer(0, "cannot mount the browser's storage at " + folder + ": " + error);
      return;
    }
    kikoStorage.mounted = true;
    FS.syncfs(true, function (error) {
      kikoStorage.answer(error ? 0 : 1, error ? String(error) : "");
    });
  },

  // One write of the folder after another while more are asked for. A write can fail when a file
  // goes while it is read (SQLite removes its log at close): it is tried once more at once.
  $kikoStorageWrite__deps: ["$kikoStorage"],
  $kikoStorageWrite: function () {
    kikoStorage.writing = true;
    FS.syncfs(false, function (error) {
      if (error) {
        kikoStorage.failure = String(error);
        if (!kikoStorage.retried) kikoStorage.again = kikoStorage.retried = true;
      } else {
        kikoStorage.failure = "";
        kikoStorage.retried = false;
      }
      if (kikoStorage.again) {
        kikoStorage.again = false;
        kikoStorageWrite();
        return;
      }
      kikoStorage.writing = false;
      if (kikoStorage.failure)
        console.warn("kiko: the profile could not be written to the browser's storage: " + kikoStorage.failure);
      if (kikoStorage.flush) {
        kikoStorage.flush = false;
        kikoStorage.answer(kikoStorage.failure ? 0 : 1, kikoStorage.failure);
      }
    });
  },

  kiko_storage_store__proxy: "async",
  kiko_storage_store__deps: ["$kikoStorage", "$kikoStorageWrite"],
  kiko_storage_store: function () {
    if (!kikoStorage.mounted) return;
    if (kikoStorage.writing) kikoStorage.again = true;
    else kikoStorageWrite();
  },

  // One last write once the program has closed its files, then the answer.
  kiko_storage_flush__proxy: "async",
  kiko_storage_flush__deps: ["$kikoStorage", "$kikoStorageWrite"],
  kiko_storage_flush: function () {
    kikoStorage.flush = true;
    if (kikoStorage.writing) kikoStorage.again = true;
    else kikoStorageWrite();
  },

  $kikoStorage__postset:
    "kikoStorage.answer = function (ok, why) {" +
    "  const size = lengthBytesUTF8(why) + 1, text = _malloc(size);" +
    "  stringToUTF8(why, text, size);" +
    "  _kiko_storage_answer(ok, text);" +
    "  _free(text);" +
    "};",
  $kikoStorage__deps: ["malloc", "free"],
});
