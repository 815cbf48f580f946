/*
 * Draws into an SDL surface in window pixels, each coordinate multiplied by `scale_` and shifted
 * by `origin_` to reach device pixels. A stack of clip rectangles in window pixels, each nested
 * inside the one below it, is mirrored into the current target's SDL clip rectangle. A stack of
 * layers sends drawing into an offscreen copy of the clipped area; `popLayer` then blends that
 * copy back at the layer's alpha. Only unlocked ARGB8888 or RGB888 surfaces are accepted, and
 * otherwise `target_` is null and the drawing calls return early. The destructor pops any layers
 * still open and removes the clip.
 */
#include "platform/xcgui/SurfacePainter.h"

#include <cstdlib>

#include "platform/xcgui/Image.h"
#include "platform/xcgui/Theme.h"

namespace {
// ARGB8888, or the window system's XRGB8888, whose unused byte may take any value.
bool Drawable(const SDL_Surface* s) {
  // The surface must not need locking, because `blendFill` writes straight into `pixels` without
  // `SDL_LockSurface`.
  return s &&
         (s->format->format == SDL_PIXELFORMAT_ARGB8888 || s->format->format == SDL_PIXELFORMAT_RGB888) &&
         !SDL_MUSTLOCK(s);
}
}  // namespace

SurfacePainter::SurfacePainter(SDL_Surface* target, Theme* theme, int scale)
    : target_(Drawable(target) ? target : nullptr), theme_(theme), scale_(std::max(1, scale)) {
  // The base clip is the whole target in window pixels, so a 1280x800 target at scale 2 gives {0,
  // 0, 640, 400}. Integer division drops an odd last device pixel. With no target the base clip is
  // an empty Rect.
  clips_.push_back(target_ ? Rect{0, 0, target_->w / scale_, target_->h / scale_} : Rect{});
  applyClip();
}

SurfacePainter::~SurfacePainter() {
  while (!layers_.empty()) popLayer();
  if (target_) SDL_SetClipRect(target_, nullptr);
}

// Window to device pixels of the current target: multiply by the scale, then subtract `origin_`,
// which is the current layer's top-left within the outermost surface. At scale 2 with origin (100,
// 40), {60, 30, 10, 5} becomes {20, 20, 20, 10}.
SDL_Rect SurfacePainter::toTarget(const Rect& r) const {
  return {r.x * scale_ - origin_.x, r.y * scale_ - origin_.y, r.w * scale_, r.h * scale_};
}

// SDL keeps one clip rectangle per surface, so this runs after every change to the clip stack or
// to the target.
void SurfacePainter::applyClip() {
  if (!target_) return;
  SDL_Rect r = toTarget(clips_.back());
  SDL_SetClipRect(target_, &r);  // an empty rectangle clips everything away
}

void SurfacePainter::pushClip(const Rect& rect) {
  // A nested clip can only shrink what the enclosing one allows.
  clips_.push_back(clips_.back().intersected(rect));
  applyClip();
}

void SurfacePainter::popClip() {
  // The base entry is never popped, so `clips_.back()` stays valid even after an unmatched pop.
  if (clips_.size() > 1) clips_.pop_back();
  applyClip();
}

bool SurfacePainter::clippedAway(const Rect& rect) const {
  return !target_ || !clips_.back().intersects(rect);
}

void SurfacePainter::clear(Colour colour) {
  if (!target_) return;
  // Fills the whole current clip, alpha included, and replaces the pixels rather than blending
  // with them.
  SDL_Rect r = toTarget(clips_.back());
  SDL_FillRect(target_, &r, SDL_MapRGBA(target_->format, colour.r, colour.g, colour.b, colour.a));
}

void SurfacePainter::fillRect(const Rect& rect, Colour colour) {
  if (!target_ || colour.a == 0 || rect.empty()) return;
  SDL_Rect r = toTarget(rect);
  // An opaque fill replaces what is under it: the plain fill is many times cheaper than blending.
  if (colour.a == 255)
    SDL_FillRect(target_, &r, SDL_MapRGBA(target_->format, colour.r, colour.g, colour.b, 255));
  else
    blendFill(r, colour);
}

// Source-over for one colour on ARGB8888, the same arithmetic as SDL's blend mode. Red and blue
// share one word and green and alpha another: each channel's product (at most 255 * 255) keeps
// to its 16-bit lane, and (x + 1 + (x >> 8)) >> 8 is x / 255 exactly over that range.
void SurfacePainter::blendFill(const SDL_Rect& area, Colour c) {
  SDL_Rect r;
  // Direct pixel writes bypass SDL's clipping, so the area is cut to the surface's clip rectangle
  // here.
  if (!SDL_IntersectRect(&area, &target_->clip_rect, &r)) return;
  const uint32_t a = c.a, keep = 255 - a;
  // Red goes to bits 16–23 and blue to bits 0–7, each premultiplied by alpha. With r=200, b=10 and
  // a=128 the lanes hold 25600 and 1280.
  const uint32_t sourceRb = (uint32_t(c.r) << 16 | c.b) * a;
  // The source alpha lane is taken as 255. An opaque destination then stays at (255·a + 255·keep)
  // / 255 = 255.
  const uint32_t sourceAg = (255u << 16 | c.g) * a;
  auto divideLanes = [](uint32_t x) {
    // The mask on x >> 8 keeps the upper lane's bits out of the lower lane. For x = 255·255 =
    // 65025: (65025 + 1 + 254) >> 8 = 255.
    return ((x + 0x00010001u + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  };
  // Bounds in locals: stores to the pixels could otherwise alias them and keep the loop scalar.
  const int width = r.w, top = r.y, bottom = r.y + r.h, pitch = target_->pitch;
  // Both accepted formats use 4 bytes per pixel, and each row starts `pitch` bytes after the
  // previous one.
  auto* const first = static_cast<uint8_t*>(target_->pixels) + r.x * 4;
  for (int y = top; y < bottom; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(first + y * pitch);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      const uint32_t rb = divideLanes(sourceRb + (p & 0x00FF00FFu) * keep);
      // Green and alpha are shifted down into the lane positions and go back up by 8 when the
      // pixel is stored.
      const uint32_t ag = divideLanes(sourceAg + ((p >> 8) & 0x00FF00FFu) * keep);
      row[x] = ag << 8 | rb;
    }
  }
}

void SurfacePainter::drawLine(Point from, Point to, Colour colour) {
  // An axis-aligned line becomes one `fillRect` that includes both ends, so (3,5)–(3,1) becomes
  // {3, 1, 1, 5}.
  if (from.x == to.x || from.y == to.y) {
    fillRect({std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x) + 1,
              std::abs(to.y - from.y) + 1},
             colour);
    return;
  }
  // Bresenham, one window pixel at a time.
  const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
  const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
  // From (0,0) to (3,1): dx=3, dy=-1 and error starts at 2. The pixels drawn are (0,0), (1,0),
  // (2,1) and (3,1).
  int error = dx + dy;
  for (Point p = from;;) {
    // Each step fills one window pixel, which is a scale×scale block on the device.
    fillRect({p.x, p.y, 1, 1}, colour);
    if (p.x == to.x && p.y == to.y) break;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, p.x += sx;
    if (twice <= dx) error += dx, p.y += sy;
  }
}

// The caller must have a target. The source is left in BLEND mode, and only its alpha modulation
// is reset to 255 afterwards.
void SurfacePainter::blit(SDL_Surface* source, const SDL_Rect& part, SDL_Rect dest, uint8_t alpha) {
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(source, alpha);
  // The part is copied because SDL's blit takes a non-const rectangle.
  SDL_Rect from = part;
  // A size difference in device pixels switches to SDL's scaled blit.
  if (dest.w == part.w && dest.h == part.h)
    SDL_BlitSurface(source, &from, target_, &dest);
  else
    SDL_BlitScaled(source, &from, target_, &dest);
  SDL_SetSurfaceAlphaMod(source, 255);
}

void SurfacePainter::drawImage(const Image& image, const Rect& target) {
  if (!target_ || target.empty() || !image.pixels()) return;
  const Rect& s = image.source();
  // An image that is not stretched is drawn at its own source size from the target's top-left
  // corner.
  Rect shown = image.stretch() ? target : Rect{target.x, target.y, s.w, s.h};
  blit(image.pixels(), SDL_Rect{s.x, s.y, s.w, s.h}, toTarget(shown), 255);
}

void SurfacePainter::drawText(const std::string& utf8, _TTF_Font* font, Colour colour, const Rect& box,
                              TextAlign horizontal, TextAlign vertical) {
  if (!target_ || !font || utf8.empty() || colour.a == 0) return;
  // With a theme the text is rasterised at device resolution from the scaled face; without one it
  // uses the font's own size.
  TTF_Font* device = theme_ ? theme_->scaledFont(font, scale_) : font;
  SurfacePtr rendered;
  // Without a theme, `rendered` owns the surface and frees it when the call returns.
  SDL_Surface* text = theme_ ? theme_->textCache().line(device, colour, utf8) : nullptr;
  if (!theme_) {
    rendered.reset(
        TTF_RenderUTF8_Blended(device, utf8.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255}));
    text = rendered.get();
  }
  if (!text) return;
  auto place = [](int start, int room, int size, TextAlign align) {
    // With start 10, room 100 and size 30, Center gives 45 and End gives 80. Text larger than its
    // room gets a position before `start`, and the clip pushed below cuts it to the box.
    if (align == TextAlign::Center) return start + (room - size) / 2;
    if (align == TextAlign::End) return start + room - size;
    return start;
  };
  const SDL_Rect area = toTarget(box);
  SDL_Rect dest{place(area.x, area.w, text->w, horizontal), place(area.y, area.h, text->h, vertical), text->w,
                text->h};
  pushClip(box);
  blit(text, SDL_Rect{0, 0, text->w, text->h}, dest, colour.a);
  popClip();
}

void SurfacePainter::pushLayer(int alpha) {
  // The layer records the target and origin to return to.
  Layer layer{nullptr, target_, origin_, std::clamp(alpha, 0, 255)};
  SDL_Rect area{};
  if (target_) {
    SDL_Rect wanted = toTarget(clips_.back());
    SDL_Rect whole{0, 0, target_->w, target_->h};
    // When the clipped area is empty or there is no target, the layer has no pixels. `target_`
    // then becomes null, drawing inside the group is skipped, and `popLayer` blends nothing.
    if (SDL_IntersectRect(&wanted, &whole, &area))
      layer.pixels.reset(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888));
  }
  if (layer.pixels) {
    // Starting from what is below makes blending back at `alpha` exactly the group's opacity.
    SDL_SetSurfaceBlendMode(target_, SDL_BLENDMODE_NONE);
    SDL_Rect from = area;
    // The clip is removed so the copy is not cut short. `applyClip` below sets a clip on the new
    // target.
    SDL_SetClipRect(target_, nullptr);
    SDL_BlitSurface(target_, &from, layer.pixels.get(), nullptr);
    // Shifting the origin by the area's offset makes `toTarget` map onto the layer, so device
    // point (area.x, area.y) of the surface below becomes (0, 0).
    origin_ = {origin_.x + area.x, origin_.y + area.y};
  }
  target_ = layer.pixels.get();
  layers_.push_back(std::move(layer));
  applyClip();
}

void SurfacePainter::popLayer() {
  if (layers_.empty()) return;
  Layer layer = std::move(layers_.back());
  layers_.pop_back();
  SDL_Point layerOrigin = origin_;
  // The target and origin are restored before the blit so the layer lands in the surface below,
  // under that surface's clip.
  target_ = layer.below;
  origin_ = layer.belowOrigin;
  applyClip();
  if (!layer.pixels) return;
  SDL_Surface* pixels = layer.pixels.get();
  // The layer sits at the difference between its origin and the restored origin, drawn at its own
  // size.
  blit(pixels, SDL_Rect{0, 0, pixels->w, pixels->h},
       SDL_Rect{layerOrigin.x - origin_.x, layerOrigin.y - origin_.y, pixels->w, pixels->h},
       uint8_t(layer.alpha));
}
