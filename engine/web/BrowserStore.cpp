// The data folder's mirror in localStorage: base64 entries, one per file, written only when a file
// changed (its time, its size, or, for a file written just before the last sync, its content hash).
#include "engine/web/BrowserStore.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "engine/platform/FileUtils.h"

namespace {

// clang-format off
EM_JS(void, qp_store_restore, (const char* folderText, const char* prefixText), {
    let folder = UTF8ToString(folderText);
    while (folder.length > 1 && folder.endsWith("/")) folder = folder.substring(0, folder.length - 1);
    const prefix = UTF8ToString(prefixText);
    const store = Module.qpStore = {folder, prefix, known: {}, problem: "", saving: true};
    // A file's state: its time, size and content hash. It is settled once its time is clearly before a
    // sync, so a later write (which changes the time) cannot hide behind the same millisecond.
    store.state = (node, now) => {
        const bytes = node.contents ? node.contents.subarray(0, node.usedBytes) : new Uint8Array(0);
        let hash = 0x811c9dc5;
        for (let i = 0; i < bytes.length; ++i) hash = Math.imul(hash ^ bytes[i], 0x01000193);
        return {time: node.timestamp, size: node.usedBytes, hash, settled: now >= 0 && node.timestamp < now - 2};
    };
    FS.mkdirTree(folder);
    let storage = null;
    try {
        storage = window.localStorage;
        const probe = prefix + ".probe";
        storage.setItem(probe, "1");
        storage.removeItem(probe);
    } catch (e) {
        store.saving = false;
        store.problem = "This browser does not let the game save (" + e.name + "): progress lasts until the page closes.";
        return;
    }
    store.storage = storage;
    // One tab saves at a time, as one process holds a native data folder: a second tab of the game plays
    // on without saving rather than overwrite the first one's progress with its own. Nothing is saved
    // until the browser has answered.
    if (navigator.locks && navigator.locks.request) {
        store.saving = false;
        navigator.locks.request(prefix + "store", {ifAvailable: true}, lock => {
            if (!lock) {
                store.problem = "The game is open in another tab: progress made here is not saved.";
                return;
            }
            store.saving = true;
            return new Promise(() => {});  // held until the page closes
        });
    }
    for (let i = 0; i < storage.length; ++i) {
        const key = storage.key(i);
        if (!key || !key.startsWith(prefix)) continue;
        const name = key.substring(prefix.length);
        if (!name || name.includes("/") || name === ".probe") continue;
        let bytes;
        try {
            const text = atob(storage.getItem(key));
            bytes = new Uint8Array(text.length);
            for (let j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j);
        } catch (e) {
            console.error("storage entry " + key + " is damaged and was left out: " + e);
            continue;
        }
        FS.writeFile(folder + "/" + name, bytes);
    }
    // What is on disk now is what the store holds: nothing to write until a file changes.
    for (const name of FS.readdir(folder)) {
        const node = FS.lookupPath(folder + "/" + name).node;
        if (FS.isFile(node.mode)) store.known[name] = store.state(node, -1);
    }
});

EM_JS(void, qp_store_sync, (), {
    const store = Module.qpStore;
    if (!store || !store.saving) return;
    const now = Date.now();
    const names = FS.readdir(store.folder).filter(n => n !== "." && n !== "..");
    const files = {};
    for (const name of names) {
        const node = FS.lookupPath(store.folder + "/" + name).node;
        if (FS.isFile(node.mode)) files[name] = node;
    }
    const changed = [];
    for (const name in files) {
        const node = files[name];
        const last = store.known[name];
        if (last && last.time === node.timestamp && last.size === node.usedBytes && last.settled) continue;
        const state = store.state(node, now);
        if (last && last.hash === state.hash && last.size === state.size) {
            store.known[name] = state;
            continue;
        }
        changed.push([name, node, state]);
    }
    const gone = Object.keys(store.known).filter(name => !(name in files));
    if (!changed.length && !gone.length) return;
    // A journal goes in before the files it protects and out after them.
    const isJournal = name => name.endsWith("-journal");
    changed.sort((a, b) => isJournal(b[0]) - isJournal(a[0]));
    gone.sort((a, b) => isJournal(a) - isJournal(b));
    try {
        for (const entry of changed) {
            const name = entry[0], node = entry[1], state = entry[2];
            const bytes = node.contents.subarray(0, node.usedBytes);
            let text = "";
            for (let i = 0; i < bytes.length; i += 0x8000)
                text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
            store.storage.setItem(store.prefix + name, btoa(text));
            store.known[name] = state;
        }
        for (const name of gone) {
            store.storage.removeItem(store.prefix + name);
            delete store.known[name];
        }
    } catch (e) {
        store.saving = false;
        store.problem = "The browser refused to save (" + e.name + "): progress from now on lasts until the page closes.";
        console.error("saving stopped: " + e);
    }
});

EM_JS(char*, qp_store_problem, (), {
    const text = Module.qpStore ? Module.qpStore.problem : "";
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// clang-format on

}  // namespace

namespace eng::web {

void restoreFolder(const std::string& folder, const std::string& keyPrefix) {
    qp_store_restore(folder.c_str(), keyPrefix.c_str());
    FileUtils::getInstance()->setWritablePath(folder);
}

void syncFolder() {
    qp_store_sync();
}

std::string problem() {
    std::unique_ptr<char, void (*)(void*)> text(qp_store_problem(), &std::free);
    return text.get();
}

}  // namespace eng::web
