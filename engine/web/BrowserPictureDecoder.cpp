// The browser's decoder: each file's bytes go to an ImageDecoder; the straight RGBA pixels it gives back
// wait in the page until the game thread copies them into the texture's image.
#include "engine/web/BrowserPictureDecoder.h"

#include <emscripten.h>

#include <cstdint>

#include "engine/base/FrameBudget.h"

namespace eng::web {

namespace {

// clang-format off
// Module.qpDecodePicture(bytes): a PNG's straight-alpha RGBA pixels, {width, height, pixels}, from the
// browser's ImageDecoder (no colour conversion). Answers whether the browser has one.
EM_JS(int, qp_picture_decoder_install, (), {
    if (typeof ImageDecoder !== "function" || typeof VideoFrame !== "function") return 0;
    Module.qpDecodePicture = async data => {
        const decoder = new ImageDecoder({data, type: "image/png", colorSpaceConversion: "none",
                                          premultiplyAlpha: "none"});
        try {
            const {image} = await decoder.decode();
            try {
                const width = image.displayWidth, height = image.displayHeight;
                const pixels = new Uint8Array(width * height * 4);
                await image.copyTo(pixels, {rect: {x: 0, y: 0, width, height}, format: "RGBA",
                                            layout: [{offset: 0, stride: width * 4}]});
                return {width, height, pixels};
            } finally {
                image.close();
            }
        } finally {
            decoder.close();
        }
    };
    Module.qpPictures = Module.qpPictures || {done: []};
    return 1;
});

// Starts decode `id` on a copy of the bytes. The result waits in Module.qpPictures.done: the pixels, or the
// reason the browser could not decode them.
EM_JS(void, qp_picture_decode, (int id, const uint8_t* bytes, int size), {
    const done = Module.qpPictures.done;
    Module.qpDecodePicture(HEAPU8.slice(bytes, bytes + size))
        .then(picture => done.push(Object.assign({id}, picture)), e => done.push({id, error: String(e)}));
});

// The number of the first finished decode (its size in `size`: width, height; -1 when it failed), or 0.
EM_JS(int, qp_picture_next, (int* size), {
    const done = Module.qpPictures.done;
    if (!done.length) return 0;
    HEAP32[size >> 2] = done[0].pixels ? done[0].width : -1;
    HEAP32[(size >> 2) + 1] = done[0].pixels ? done[0].height : -1;
    return done[0].id;
});

// Removes the first finished decode, its pixels copied to `into` unless that is null.
EM_JS(void, qp_picture_take, (uint8_t* into), {
    const picture = Module.qpPictures.done.shift();
    if (into && picture.pixels) HEAPU8.set(picture.pixels, into);
});
// clang-format on

// Decode numbers are unique over the page, so a decode a former decoder started is never taken for one of
// this decoder's.
int gNextId = 1;

unsigned long gHandedIn = 0;

}  // namespace

BrowserPictureDecoder::BrowserPictureDecoder() : mBrowserDecodes(qp_picture_decoder_install() != 0) {}

unsigned long BrowserPictureDecoder::handedIn() { return gHandedIn; }

BrowserPictureDecoder::~BrowserPictureDecoder() = default;

void BrowserPictureDecoder::start(std::shared_ptr<PendingPixels> pending) {
    if (!mBrowserDecodes) {
        mQueued.push_back(std::move(pending));
        return;
    }
    const int id = gNextId++;
    qp_picture_decode(id, pending->bytes().data(), int(pending->bytes().size()));
    mInBrowser.emplace(id, std::move(pending));
}

void BrowserPictureDecoder::poll() {
    if (mBrowserDecodes)
        handInFromBrowser();
    else
        decodeHere();
}

void BrowserPictureDecoder::handInFromBrowser() {
    int size[2] = {0, 0};
    for (FrameBudget budget(kFrameBudget); budget.roomForAnother(); budget.pieceDone()) {
        const int id = qp_picture_next(size);
        if (id == 0) return;
        const auto found = mInBrowser.find(id);
        if (found == mInBrowser.end()) {  // a former decoder's
            qp_picture_take(nullptr);
            continue;
        }
        std::shared_ptr<PendingPixels> pending = std::move(found->second);
        mInBrowser.erase(found);
        if (size[0] < 0) {
            // What the browser refused, the engine's decoder tries: the picture, or an error that names the file.
            qp_picture_take(nullptr);
            pending->decode();
            continue;
        }
        Image image;
        image.width = size[0];
        image.height = size[1];
        image.rgba.resize(size_t(size[0]) * size_t(size[1]) * 4);
        qp_picture_take(image.rgba.data());
        if (pending->offer(std::move(image))) ++gHandedIn;
    }
}

void BrowserPictureDecoder::decodeHere() {
    for (FrameBudget budget(kFrameBudget); budget.roomForAnother() && !mQueued.empty(); budget.pieceDone()) {
        std::shared_ptr<PendingPixels> pending = std::move(mQueued.front());
        mQueued.pop_front();
        pending->decode();  // false when the game thread has already needed and decoded it
    }
}

}  // namespace eng::web
