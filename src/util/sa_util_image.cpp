// SAUtil's remote image loader: the on-disk picture cache, downloads with time-outs, delivery as a sprite.
#include <memory>

#include "engine/file_system.h"
#include "engine/folders.h"
#include "engine/image.h"
#include "engine/image_codec.h"
#include "engine/log.h"
#include "engine/md5.h"
#include "engine/resource_registry.h"
#include "engine/sprite.h"
#include "engine/url_text.h"
#include "engine/web_service.h"
#include "engine/world.h"
#include "util/sa_util.h"

namespace snackboard {

namespace {

bool StartsWithHttp(const std::string& url) {
    if (url.size() < 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != "http"[i]) return false;
    }
    return true;
}

// The renderer reads pictures from files; a picture that may not be cached still needs one.
std::string ScratchPath(const Folders& folders, const std::string& url) {
    std::string folder = SAUtil::GetFolderInTemp(folders, "thumbnail-scratch");
    return folder.empty() ? std::string{} : FileSystem::Join(folder, Md5Hex(url) + ".png");
}

// Registers the picture at path as a sprite and shows it on thumbnail. The name follows the file,
// so a second load of the same URL refreshes the same sprite.
void Deliver(World& world, const std::string& path, const DecodedImage& image, const Ref<Image>& thumbnail) {
    if (!world.services.resources) return;
    Sprite sprite;
    sprite.name = "thumbnail:" + path;
    sprite.pixelWidth = image.width;
    sprite.pixelHeight = image.height;
    sprite.texturePath = path;
    Sprite* registered = world.services.resources->AddSprite(std::move(sprite));
    if (thumbnail && registered) thumbnail->SetSprite(registered);
}

// Reads and decodes the cached picture; a broken file is removed so the next load downloads again.
bool LoadCached(const std::string& path, DecodedImage& image) {
    if (path.empty() || !FileSystem::Exists(path)) return false;
    ReadResult read = FileSystem::ReadRegularFile(path, SAUtil::kCachedPictureMaxBytes);
    if (read.ok) image = ImageCodec::Decode(read.bytes);
    if (read.ok && image.ok) return true;
    Log::Warning("RequestTexture: cached picture {} is unusable ({}); downloading again", path,
                 read.ok ? image.error : read.error);
    FileSystem::Remove(path);
    return false;
}

bool Downloaded(const WebRequest& request, const std::string& url, DecodedImage& image) {
    if (request.Result() != WebResult::Success) {
        Log::Warning("RequestTexture Error");
        Log::Warning("RequestTexture: {}: {}", RedactUrl(url), request.Error());
        return false;
    }
    image = ImageCodec::Decode(request.Text());
    if (!image.ok) {
        Log::Warning("RequestTexture Error");
        Log::Warning("RequestTexture: {} is not a picture ({})", RedactUrl(url), image.error);
        return false;
    }
    return true;
}

// The picture as a PNG file at path, written whole or not at all.
bool Store(const std::string& path, const DecodedImage& image) {
    if (path.empty()) return false;
    std::string png = ImageCodec::EncodePng(image);
    if (png.empty()) {
        Log::Warning("RequestTexture: could not encode the picture for {}", path);
        return false;
    }
    FileResult written = FileSystem::WriteFileAtomic(path, png);
    if (!written.ok) Log::Warning("RequestTexture: {}", written.error);
    return written.ok;
}

// The downloaded picture's file: the cache for web pictures, a scratch file for local ones and for
// web pictures the cache cannot take (a full or read-only data folder still shows what was fetched).
std::string StoreDownload(const Folders& folders, const std::string& url, const std::string& cachePath,
                          const DecodedImage& image) {
    if (StartsWithHttp(url)) {
        if (Store(cachePath, image)) return cachePath;
        Log::Warning("RequestTexture: {} cannot be cached; it is shown from a scratch copy", RedactUrl(url));
    }
    std::string scratch = ScratchPath(folders, url);
    if (Store(scratch, image)) return scratch;
    Log::Warning("RequestTexture: no folder can hold {}; it is not shown", RedactUrl(url));
    return {};
}

}  // namespace

std::string SAUtil::CachePath(const Folders& folders, const std::string& url, const std::string& cachedFolderName) {
    std::string folder = GetFolderInPersist(folders, "thumbnail/" + cachedFolderName);
    if (folder.empty()) return {};
    return FileSystem::Join(folder, Md5Hex(url) + ".png");
}

Routine SAUtil::RequestTexture(World* world, std::string url, Ref<Image> thumbnail, std::string cachedFolderName,
                               WebRequestOptions options) {
    const Folders folders = world->services.folders ? *world->services.folders : Folders{};
    const std::string cachePath = CachePath(folders, url, cachedFolderName);
    DecodedImage image;
    if (LoadCached(cachePath, image)) {
        Deliver(*world, cachePath, image, thumbnail);
        co_return;
    }
    if (!world->services.web) co_return;
    std::shared_ptr<WebRequest> request = world->services.web->Get(url, options);
    co_await *request;
    if (!Downloaded(*request, url, image)) co_return;
    std::string path = StoreDownload(folders, url, cachePath, image);
    if (!path.empty()) Deliver(*world, path, image, thumbnail);
}

Routine SAUtil::RequestSprit(World* world, std::string url, Ref<Image> thumbnail, std::string cachedFolderName,
                             std::function<void()> complete, WebRequestOptions options) {
    const Folders folders = world->services.folders ? *world->services.folders : Folders{};
    const std::string cachePath = CachePath(folders, url, cachedFolderName);
    DecodedImage image;
    if (LoadCached(cachePath, image)) {
        Deliver(*world, cachePath, image, thumbnail);
        if (complete) complete();
        co_return;
    }
    if (!world->services.web) {
        if (complete) complete();
        co_return;
    }
    std::shared_ptr<WebRequest> request = world->services.web->Get(url, options);
    co_await *request;
    if (!Downloaded(*request, url, image)) {
        if (complete) complete();
        co_return;
    }
    // The renderer draws from a file, so the picture is written before the callback sees it.
    std::string path = StoreDownload(folders, url, cachePath, image);
    if (!path.empty()) Deliver(*world, path, image, thumbnail);
    if (complete) complete();
}

}  // namespace snackboard
