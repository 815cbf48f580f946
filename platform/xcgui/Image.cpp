/*
 * Loads pictures for the toolkit. PictureFile::open learns a file's size from the PNG header alone
 * when it can, and otherwise by decoding the file at once. A PNG's pixels are decoded later,
 * through DecodeNow, when first asked for. ImageCache::load opens each file once into files_ and
 * keeps one Image per path, part and stretch in images_.
 */
#include "platform/xcgui/Image.h"

#include <SDL_image.h>

#include <cstdio>
#include <fstream>

namespace {

SDL_Surface* Decode(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return nullptr;
  // One pixel format for everything keeps blits simple.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return converted;
}

// A PNG's size from its header (signature, then the IHDR chunk); false for anything else.
bool PngSize(const std::string& path, int& width, int& height) {
  unsigned char header[24] = {};
  std::ifstream file(path, std::ios::binary);
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Bytes 0-7 must be the PNG signature and bytes 12-15 the first chunk type IHDR. Width and
  // height follow as big-endian 32-bit values at offsets 16 and 20; for example, 00 00 01 00 gives
  // 256.
  if (!std::equal(kSignature, kSignature + 8, header) || !std::equal(header + 12, header + 16, "IHDR")) return false;
  auto be32 = [&](int at) {
    return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
           uint32_t(header[at + 3]);
  };
  const uint32_t w = be32(16), h = be32(20);
  // Zero sizes and sides over 1u << 20 (1048576) are refused, so the int casts stay positive; open
  // then falls back to decoding the file.
  if (w == 0 || h == 0 || w > 1u << 20 || h > 1u << 20) return false;
  width = int(w);
  height = int(h);
  return true;
}

}  // namespace

PictureFile::PictureFile(std::string path, int width, int height, SDL_Surface* decoded)
    : path_(std::move(path)), width_(width), height_(height), surface_(decoded, SDL_FreeSurface),
      tried_(decoded != nullptr) {}

std::shared_ptr<PictureFile> PictureFile::open(const std::string& nativePath) {
  int width = 0, height = 0;
  if (PngSize(nativePath, width, height))
    return std::shared_ptr<PictureFile>(new PictureFile(nativePath, width, height, nullptr));
  SDL_Surface* decoded = Decode(nativePath);  // other formats tell their size only when decoded
  if (!decoded) return nullptr;
  return std::shared_ptr<PictureFile>(new PictureFile(nativePath, decoded->w, decoded->h, decoded));
}

void PictureFile::DecodeNow(PictureFile& file) {
  // Set first, so a failed decode is not retried on every draw and the message below prints once.
  file.tried_ = true;
  file.surface_.reset(Decode(file.path_));
  // The surface must match the header size, because each Image's source rect was clipped to width_
  // and height_ at load time.
  if (!file.surface_ || file.surface_->w != file.width_ || file.surface_->h != file.height_) {
    std::fprintf(stderr, "XCGUI: picture '%s' cannot be decoded, shown empty\n", file.path_.c_str());
    file.surface_.reset();
  }
}

Image::Image(std::shared_ptr<PictureFile> file, Rect source, bool stretch)
    : file_(std::move(file)), source_(source), stretch_(stretch) {}

Image* ImageCache::load(const std::string& nativePath, Rect part, bool stretch) {
  // Identical requests return the same Image, owned by images_ until clear().
  auto key = std::make_tuple(nativePath, part.x, part.y, part.w, part.h, stretch);
  if (auto it = images_.find(key); it != images_.end()) return it->second.get();

  auto file = files_.find(nativePath);
  if (file == files_.end()) {
    std::shared_ptr<PictureFile> opened = PictureFile::open(nativePath);
    if (!opened) return nullptr;
    file = files_.emplace(nativePath, std::move(opened)).first;
  }
  Rect whole{0, 0, file->second->width(), file->second->height()};
  Rect source = part.empty() ? whole : part.intersected(whole);
  if (source.empty()) return nullptr;
  auto image = std::make_unique<Image>(file->second, source, stretch);
  Image* result = image.get();
  images_.emplace(key, std::move(image));
  return result;
}

void ImageCache::clear() {
  // named_ holds raw pointers into images_, so it is emptied along with them.
  for (auto& named : named_) named.clear();
  images_.clear();
  files_.clear();
}
