// make_bitmaps <clear.bmp> <icon.ico>
//
// Draws the two small pictures the window carries and writes them in the
// Windows formats, byte by byte:
//
// clear.bmp, the clear button's glyph: a 36 × 18, 4-bit (16-colour) bitmap
// holding two 18 × 18 images side by side. The left one, for the normal
// state, is a red diagonal cross; the right one, for the disabled state, is
// the same cross in grey with a white edge one pixel below and to the right.
// Transparency: the colour of the bitmap's bottom-left pixel (olive,
// 128,128,0) is the background of both images and is not drawn; it occurs
// nowhere else.
//
// icon.ico, the application icon: one 32 × 32, 4-bit image with its AND
// mask: a red map pin standing on a crossing of a street grid.
//
// Both use the standard 16-colour palette below. The output depends on
// nothing but this program.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// The standard 16-colour palette; the enumerators are its indices.
enum Colour : std::uint8_t {
  kBlack,
  kMaroon,
  kGreen,
  kOlive,
  kNavy,
  kPurple,
  kTeal,
  kSilver,
  kGrey,
  kRed,
  kLime,
  kYellow,
  kBlue,
  kFuchsia,
  kAqua,
  kWhite
};
constexpr Rgb kPalette[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                              {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                              {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                              {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// A picture as palette indices, rows from the top, with a mask of pixels
// that are not drawn. Writes outside the picture are ignored, so shapes may
// be drawn partly off its edge.
class Picture {
 public:
  Picture(int width, int height, Colour fill)
      : width_(width), height_(height), pixels_(width * height, fill), clear_(width * height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // REQUIRES: contains(x, y).
  Colour at(int x, int y) const { return pixels_[y * width_ + x]; }
  bool isClear(int x, int y) const { return clear_[y * width_ + x]; }

  void set(int x, int y, Colour c) {
    if (!contains(x, y))
      return;
    pixels_[y * width_ + x] = c;
    clear_[y * width_ + x] = false;
  }

  // Leaves the pixel undrawn; its colour bits are black, as icons expect.
  void makeClear(int x, int y) {
    if (!contains(x, y))
      return;
    pixels_[y * width_ + x] = kBlack;
    clear_[y * width_ + x] = true;
  }

 private:
  int width_;
  int height_;
  std::vector<Colour> pixels_;
  std::vector<bool> clear_;
};

// ---- Drawing ---------------------------------------------------------------

constexpr int kGlyphSize = 18;

// The cross of one 18 × 18 glyph image: two diagonal strokes, three pixels
// across each row (about two pixels thick), between rows and columns 4 and 13.
bool onCross(int x, int y) {
  constexpr int kFirst = 4, kLast = kGlyphSize - 1 - kFirst;
  if (x < kFirst || x > kLast || y < kFirst || y > kLast)
    return false;
  const int down = x - y, up = x + y - (kGlyphSize - 1);
  return (down >= -1 && down <= 1) || (up >= -1 && up <= 1);
}

void drawCross(Picture& p, int left, int dx, int dy, Colour c) {
  for (int y = 0; y < kGlyphSize; ++y)
    for (int x = 0; x < kGlyphSize; ++x)
      if (onCross(x, y))
        p.set(left + x + dx, y + dy, c);
}

Picture clearGlyph() {
  Picture p(2 * kGlyphSize, kGlyphSize, kOlive);
  drawCross(p, 0, 0, 0, kRed);
  // Disabled: the white copy one pixel down and right shows as an edge.
  drawCross(p, kGlyphSize, 1, 1, kWhite);
  drawCross(p, kGlyphSize, 0, 0, kGrey);
  return p;
}

bool inCircle(int x, int y, double cx, double cy, double r) {
  const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
  return dx * dx + dy * dy <= r * r;
}

// The pin: a round head with a point below it, its tip at (cx, tipY).
struct Pin {
  double cx = 20.0, cy = 9.5, radius = 6.2, tipY = 23.0;

  bool covers(int x, int y) const {
    if (inCircle(x, y, cx, cy, radius))
      return true;
    const double py = y + 0.5;
    if (py < cy || py > tipY)
      return false;
    const double halfWidth = radius * 0.9 * (tipY - py) / (tipY - cy);
    return x + 0.5 >= cx - halfWidth && x + 0.5 <= cx + halfWidth;
  }
};

Picture appIcon() {
  constexpr int kSize = 32;
  Picture p(kSize, kSize, kSilver);  // city blocks

  // Streets: two each way, white with the map tile's grey frame round them.
  for (int i = 0; i < kSize; ++i)
    for (int street : {8, 20})
      for (int w = 0; w < 3; ++w) {
        p.set(street + w, i, kWhite);
        p.set(i, street + w, kWhite);
      }
  for (int y = 23; y < kSize - 1; ++y)  // a park in the corner block
    for (int x = 1; x < 8; ++x)
      p.set(x, y, kGreen);
  for (int i = 0; i < kSize; ++i) {
    p.set(i, 0, kGrey);
    p.set(i, kSize - 1, kGrey);
    p.set(0, i, kGrey);
    p.set(kSize - 1, i, kGrey);
  }
  for (int corner : {0, kSize - 1})  // soften the tile's corners
    for (int other : {0, kSize - 1})
      p.makeClear(corner, other);

  // The pin at the crossing, outlined in black, its right side in shadow,
  // with a white hole in its head.
  const Pin pin;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      if (pin.covers(x, y)) {
        p.set(x, y, x + 0.5 > pin.cx + 1.5 ? kMaroon : kRed);
      } else if (pin.covers(x - 1, y) || pin.covers(x + 1, y) || pin.covers(x, y - 1) ||
                 pin.covers(x, y + 1)) {
        p.set(x, y, kBlack);
      }
      if (inCircle(x, y, pin.cx, pin.cy, 2.3))
        p.set(x, y, kWhite);
    }
  return p;
}

// ---- Writing ---------------------------------------------------------------

// Little-endian bytes, as the Windows formats store them.
class Bytes {
 public:
  void u8(std::uint8_t v) { data_.push_back(v); }
  void u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v));
    u8(static_cast<std::uint8_t>(v >> 8));
  }
  void u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v));
    u16(static_cast<std::uint16_t>(v >> 16));
  }
  void append(const Bytes& other) {
    data_.insert(data_.end(), other.data_.begin(), other.data_.end());
  }
  std::uint32_t size() const { return static_cast<std::uint32_t>(data_.size()); }
  const std::vector<std::uint8_t>& data() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelsPerMetre96Dpi = 3780;

// Bytes in one stored row of `bits`-per-pixel data: rows fill whole 32-bit words.
std::uint32_t rowBytes(int width, int bits) {
  return (width * bits + 31) / 32 * 4;
}

// The 4-bit colour data, bottom row first, two pixels a byte (left pixel in
// the high half).
Bytes colourRows(const Picture& p) {
  Bytes out;
  const std::uint32_t stride = rowBytes(p.width(), 4);
  for (int y = p.height() - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < p.width(); ++x)
      row[x / 2] |= static_cast<std::uint8_t>(p.at(x, y) << (x % 2 == 0 ? 4 : 0));
    for (std::uint8_t b : row)
      out.u8(b);
  }
  return out;
}

// The icon's AND mask, bottom row first: a set bit leaves the screen as it is.
Bytes maskRows(const Picture& p) {
  Bytes out;
  const std::uint32_t stride = rowBytes(p.width(), 1);
  for (int y = p.height() - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < p.width(); ++x)
      if (p.isClear(x, y))
        row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    for (std::uint8_t b : row)
      out.u8(b);
  }
  return out;
}

// The info header and palette shared by both formats. `storedHeight` is the
// picture's height, or twice it in an icon, whose mask follows its colours.
Bytes infoHeaderAndPalette(const Picture& p, int storedHeight, std::uint32_t imageBytes) {
  Bytes out;
  out.u32(kInfoHeaderSize);
  out.u32(static_cast<std::uint32_t>(p.width()));
  out.u32(static_cast<std::uint32_t>(storedHeight));  // positive: bottom row first
  out.u16(1);                                         // planes
  out.u16(4);                                         // bits per pixel
  out.u32(0);                                         // no compression
  out.u32(imageBytes);
  out.u32(kPixelsPerMetre96Dpi);
  out.u32(kPixelsPerMetre96Dpi);
  out.u32(16);  // colours used
  out.u32(0);   // all colours important
  for (const Rgb& c : kPalette) {
    out.u8(c.b);
    out.u8(c.g);
    out.u8(c.r);
    out.u8(0);
  }
  return out;
}

Bytes bmpFile(const Picture& p) {
  const Bytes pixels = colourRows(p);
  const Bytes info = infoHeaderAndPalette(p, p.height(), pixels.size());
  constexpr std::uint32_t kFileHeaderSize = 14;
  Bytes out;
  out.u8('B');
  out.u8('M');
  out.u32(kFileHeaderSize + info.size() + pixels.size());
  out.u32(0);  // reserved
  out.u32(kFileHeaderSize + info.size());
  out.append(info);
  out.append(pixels);
  return out;
}

Bytes icoFile(const Picture& p) {
  const Bytes colours = colourRows(p);
  const Bytes mask = maskRows(p);
  Bytes body = infoHeaderAndPalette(p, 2 * p.height(), colours.size() + mask.size());
  body.append(colours);
  body.append(mask);

  constexpr std::uint32_t kDirectorySize = 6 + 16;
  Bytes out;
  out.u16(0);  // reserved
  out.u16(1);  // an icon, not a cursor
  out.u16(1);  // one image
  out.u8(static_cast<std::uint8_t>(p.width()));
  out.u8(static_cast<std::uint8_t>(p.height()));
  out.u8(16);  // colours
  out.u8(0);   // reserved
  out.u16(1);  // planes
  out.u16(4);  // bits per pixel
  out.u32(body.size());
  out.u32(kDirectorySize);
  out.append(body);
  return out;
}

bool writeFile(const char* path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data().data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file)
    std::fprintf(stderr, "make_bitmaps: cannot write %s\n", path);
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_bitmaps <clear.bmp> <icon.ico>\n");
    return 2;
  }
  const bool ok =
      writeFile(argv[1], bmpFile(clearGlyph())) && writeFile(argv[2], icoFile(appIcon()));
  return ok ? 0 : 1;
}
