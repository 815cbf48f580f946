// A picture handle: a picture file (shared between handles of the same file) and the part of it
// to show. Images are immutable once made. A PNG file is decoded the first time one of its
// images is drawn, not when it is loaded: a window loads far more pictures (every card's cover)
// than its first frame shows.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/xcgui/Geometry.h"
#include "platform/xcgui/Object.h"
#include "platform/xcgui/SdlHandles.h"

// One picture file: its size, read from the file's header where the format allows (PNG), and
// its pixels, decoded on first use.
class PictureFile {
 public:
  // Nothing when the file cannot be opened or is no picture SDL_image reads.
  static std::shared_ptr<PictureFile> open(const std::string& nativePath);
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixels (ARGB8888); nullptr when the data turns out damaged (said once on stderr).
  SDL_Surface* pixels() {
    // Through a pointer the library set: code built outside it (the tests' painter) can draw.
    if (!tried_) decode_(*this);
    return surface_.get();
  }

 private:
  PictureFile(std::string path, int width, int height, SDL_Surface* decoded);
  static void DecodeNow(PictureFile& file);
  std::string path_;
  int width_, height_;
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
  bool tried_ = false;
  void (*decode_)(PictureFile&) = &DecodeNow;
};

class Image : public Object {
 public:
  Image(std::shared_ptr<PictureFile> file, Rect source, bool stretch);
  int objectType() const override { return XC_IMAGE; }

  SDL_Surface* pixels() const { return file_->pixels(); }
  const Rect& source() const { return source_; }
  bool stretch() const { return stretch_; }
  int width() const { return source_.w; }
  int height() const { return source_.h; }

 private:
  std::shared_ptr<PictureFile> file_;
  Rect source_;
  bool stretch_;
};

// Loads each file once. Asking again for the same file and part gives the same handle, so
// programs that load a picture per frame of an animation do not grow without bound.
class ImageCache {
 public:
  // nullptr when the file is missing or unreadable. A zero-sized part means the whole picture.
  Image* load(const std::string& nativePath, Rect part, bool stretch);
  // The whole picture of a file named as the program names it (a Windows path in UTF-16): the
  // same file asked for again skips turning the name into a native path (a card list asks for
  // its covers once per card).
  template <class NativePathOf>
  Image* loadNamed(const std::u16string& name, bool stretch, NativePathOf nativePathOf) {
    auto& named = named_[stretch ? 1 : 0];
    if (auto it = named.find(name); it != named.end()) return it->second;
    Image* image = load(nativePathOf(name), {}, stretch);
    if (image) named.emplace(name, image);
    return image;
  }
  void clear();

 private:
  std::map<std::string, std::shared_ptr<PictureFile>> files_;
  std::map<std::tuple<std::string, int, int, int, int, bool>, std::unique_ptr<Image>> images_;
  std::unordered_map<std::u16string, Image*> named_[2];  // by stretch
};
