/*
 * Holds the toolkit's fonts and named colours. `loadResourceFile` lays a `<resource>` XML file's
 * font and color entries over the built-in defaults. `font` opens one face per size, from memory
 * when MappedFile yields data or else by path. Each face is cached in `fonts_` and its size is
 * recorded in `sizes_`, so `scaledFont` can find the same face at a multiple of that size.
 * Changing the default font file drops the text cache and every open font, and the next `font`
 * call reopens them.
 */
#include "platform/xcgui/Theme.h"

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>

bool Theme::loadResourceFile(const std::string& nativePath) {
  std::error_code error;
  if (!std::filesystem::exists(nativePath, error)) return true;
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_file(nativePath.c_str());
  pugi::xml_node root = doc.child("resource");
  if (!parsed || !root) {
    std::fprintf(stderr, "xcgui: %s: not a resource file (%s)\n", nativePath.c_str(),
                 parsed ? "no <resource> root" : parsed.description());
    return false;
  }
  for (pugi::xml_node font : root.children("font")) {
    std::string name = font.attribute("name").as_string();
    // Without a size attribute an entry takes the current default. That default already reflects
    // any earlier "default" entry in the file.
    int size = font.attribute("size").as_int(defaultSize_);
    if (name == "default") {
      // Naming the font already open (the toolkit opens the default one at start) keeps it open.
      if (auto file = font.attribute("file");
          file && file.as_string() != fontFile_ && std::filesystem::exists(file.as_string(), error)) {
        fontFile_ = file.as_string();
        // The cache goes first, then the fonts, and the mapped file last, because the fonts read
        // from it until they close.
        textCache_.clear();  // keyed on the fonts about to close
        sizes_.clear();
        fonts_.clear();
        fontData_.reset();
      }
      defaultSize_ = size;
    }
    // Every entry is recorded here, "default" included.
    namedSizes_[name] = size;
  }
  for (pugi::xml_node colour : root.children("color")) {
    // A colour can refer to one defined earlier in the file with "@name", but not to one defined
    // later. Values that do not parse are skipped.
    if (auto value = parseColour(colour.attribute("value").as_string()))
      colours_[colour.attribute("name").as_string()] = *value;
  }
  if (auto text = namedColour("text")) textColour_ = *text;
  return true;
}

TTF_Font* Theme::font(int size) {
  // A size of zero or less means the default size.
  if (size <= 0) size = defaultSize_;
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second.get();
  if (!TTF_WasInit()) return nullptr;
  if (!fontData_) fontData_ = std::make_unique<MappedFile>(fontFile_);
  TTF_Font* opened = nullptr;
  if (fontData_->data())
    opened = TTF_OpenFontIndexRW(SDL_RWFromConstMem(fontData_->data(), int(fontData_->size())), 1, size, 0);
  else
    opened = TTF_OpenFontIndex(fontFile_.c_str(), size, 0);
  if (!opened) return nullptr;
  sizes_[opened] = size;
  return fonts_.emplace(size, FontPtr(opened)).first->second.get();
}

TTF_Font* Theme::scaledFont(TTF_Font* font, int scale) {
  auto it = sizes_.find(font);
  if (scale <= 1 || it == sizes_.end()) return font;
  // A 14-point font at scale 2 asks for size 28. If that size cannot be opened, the unscaled font
  // is returned.
  TTF_Font* scaled = this->font(it->second * scale);
  return scaled ? scaled : font;
}

int Theme::namedFontSize(const std::string& name) const {
  auto it = namedSizes_.find(name);
  return it == namedSizes_.end() ? defaultSize_ : it->second;
}

std::optional<Colour> Theme::namedColour(const std::string& name) const {
  auto it = colours_.find(name);
  if (it == colours_.end()) return std::nullopt;
  return it->second;
}

std::optional<Colour> Theme::parseColour(const std::string& text) const {
  // A reference resolves one level only; an unknown name gives no colour.
  if (!text.empty() && text[0] == '@') return namedColour(text.substr(1));
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  unsigned value = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    int digit = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + unsigned(digit);
  }
  // "#336699" accumulates to 0x336699, which gives r 0x33, g 0x66, b 0x99 and alpha 255. In the
  // nine-character form the last byte is the alpha.
  if (text.size() == 7) return Colour{uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value), 255};
  return Colour{uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}
