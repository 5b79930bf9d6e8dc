// make_bitmaps <clear.bmp> <icon.ico> <icon-32.png> <icon-128.png> <icon-256.png>
//
// Draws the two small pictures the window carries and writes them in the
// Windows formats, byte by byte, and the icon again as PNG files for the
// desktop's icon theme:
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
// icon-32.png, icon-128.png, icon-256.png: the same design rendered at
// 32 × 32, 128 × 128 and 256 × 256 pixels as RGBA PNG files (the 32-pixel one
// has the icon's very pixels), compressed with zlib.
//
// All use the standard 16-colour palette below. The output depends on
// nothing but this program and zlib.

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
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
      : width_(width),
        height_(height),
        pixels_(static_cast<std::size_t>(width * height), fill),
        clear_(pixels_.size()) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // REQUIRES: contains(x, y).
  Colour at(int x, int y) const { return pixels_[index(x, y)]; }
  bool isClear(int x, int y) const { return clear_[index(x, y)]; }

  void set(int x, int y, Colour c) {
    if (!contains(x, y))
      return;
    pixels_[index(x, y)] = c;
    clear_[index(x, y)] = false;
  }

  // Leaves the pixel undrawn; its colour bits are black, as icons expect.
  void makeClear(int x, int y) {
    if (!contains(x, y))
      return;
    pixels_[index(x, y)] = kBlack;
    clear_[index(x, y)] = true;
  }

 private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * width_ + x); }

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

// The icon's design on a 32 × 32 grid of units. Points are continuous: a
// pixel of a rendering `size` pixels wide shows the design at its centre,
// (x + 0.5) * 32 / size units from the left, so the 32-pixel rendering
// samples each unit at its middle and larger ones follow the same shapes.
constexpr double kIconUnits = 32.0;

bool inCircle(double u, double v, double cx, double cy, double r) {
  const double du = u - cx, dv = v - cy;
  return du * du + dv * dv <= r * r;
}

// The pin: a round head with a point below it, its tip at (cx, tipY).
struct Pin {
  double cx = 20.0, cy = 9.5, radius = 6.2, tipY = 23.0;

  bool covers(double u, double v) const {
    if (inCircle(u, v, cx, cy, radius))
      return true;
    if (v < cy || v > tipY)
      return false;
    const double halfWidth = radius * 0.9 * (tipY - v) / (tipY - cy);
    return u >= cx - halfWidth && u <= cx + halfWidth;
  }
};

bool between(double value, double from, double to) {
  return value >= from && value < to;
}

// What the design shows at (u, v); nullopt where the icon is clear.
std::optional<Colour> iconColourAt(double u, double v) {
  constexpr double kEnd = kIconUnits;
  // The map tile's corners are cut off diagonally.
  for (const double cu : {0.0, kEnd})
    for (const double cv : {0.0, kEnd})
      if (std::abs(u - cu) + std::abs(v - cv) < 1.2)
        return std::nullopt;

  // The pin at the crossing, outlined in black, its right side in shadow,
  // with a white hole in its head.
  const Pin pin;
  if (inCircle(u, v, pin.cx, pin.cy, 2.3))
    return kWhite;
  if (pin.covers(u, v))
    return u > pin.cx + 1.5 ? kMaroon : kRed;
  if (pin.covers(u - 1, v) || pin.covers(u + 1, v) || pin.covers(u, v - 1) || pin.covers(u, v + 1))
    return kBlack;

  // The tile's grey frame, a park in the corner block, two streets each way
  // in white over the city blocks.
  if (u < 1 || v < 1 || u >= kEnd - 1 || v >= kEnd - 1)
    return kGrey;
  if (between(v, 23, kEnd - 1) && between(u, 1, 8))
    return kGreen;
  for (const double street : {8.0, 20.0})
    if (between(u, street, street + 3) || between(v, street, street + 3))
      return kWhite;
  return kSilver;
}

// The icon, `size` pixels square: a red map pin standing on a crossing of a
// street grid.
Picture appIcon(int size) {
  Picture p(size, size, kSilver);
  const double unitsPerPixel = kIconUnits / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const auto colour = iconColourAt((x + 0.5) * unitsPerPixel, (y + 0.5) * unitsPerPixel);
      if (colour)
        p.set(x, y, *colour);
      else
        p.makeClear(x, y);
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
  // PNG stores its integers the other way round.
  void u32BigEndian(std::uint32_t v) {
    for (const int shift : {24, 16, 8, 0})
      u8(static_cast<std::uint8_t>(v >> shift));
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
  return static_cast<std::uint32_t>((width * bits + 31) / 32 * 4);
}

// Rows of `bits`-per-pixel data, bottom row first, each filling whole 32-bit
// words; the leftmost pixel of a byte takes its high bits. `value(x, y)` is
// a pixel's bits.
template <typename PixelValue>
Bytes packedRows(const Picture& p, int bits, PixelValue value) {
  Bytes out;
  const int pixelsPerByte = 8 / bits;
  const std::uint32_t stride = rowBytes(p.width(), bits);
  for (int y = p.height() - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(stride, 0);
    for (int x = 0; x < p.width(); ++x) {
      const int shift = 8 - bits * (x % pixelsPerByte + 1);
      row[static_cast<std::size_t>(x / pixelsPerByte)] |=
          static_cast<std::uint8_t>(value(x, y) << shift);
    }
    for (const std::uint8_t b : row)
      out.u8(b);
  }
  return out;
}

// The 4-bit colour data: the palette index of every pixel.
Bytes colourRows(const Picture& p) {
  return packedRows(p, 4, [&p](int x, int y) { return static_cast<int>(p.at(x, y)); });
}

// The icon's AND mask: a set bit leaves the screen as it is.
Bytes maskRows(const Picture& p) {
  return packedRows(p, 1, [&p](int x, int y) { return p.isClear(x, y) ? 1 : 0; });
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

// A PNG chunk: length, type, data and the CRC of type and data.
Bytes pngChunk(const char (&type)[5], const Bytes& data) {
  Bytes typed;
  for (int i = 0; i < 4; ++i)
    typed.u8(static_cast<std::uint8_t>(type[i]));
  typed.append(data);
  Bytes out;
  out.u32BigEndian(data.size());
  out.append(typed);
  out.u32BigEndian(static_cast<std::uint32_t>(crc32(0, typed.data().data(), typed.size())));
  return out;
}

// A PNG of 8-bit RGBA pixels; the picture's clear pixels are fully transparent.
// Throws std::runtime_error when zlib cannot compress the pixels.
Bytes pngFile(const Picture& p) {
  Bytes header;
  header.u32BigEndian(static_cast<std::uint32_t>(p.width()));
  header.u32BigEndian(static_cast<std::uint32_t>(p.height()));
  header.u8(8);  // bits per channel
  header.u8(6);  // RGBA
  header.u8(0);  // deflate
  header.u8(0);  // adaptive filtering
  header.u8(0);  // not interlaced

  Bytes rows;
  for (int y = 0; y < p.height(); ++y) {
    rows.u8(0);  // no filter
    for (int x = 0; x < p.width(); ++x) {
      const Rgb& c = kPalette[p.at(x, y)];
      const bool clear = p.isClear(x, y);
      rows.u8(clear ? 0 : c.r);
      rows.u8(clear ? 0 : c.g);
      rows.u8(clear ? 0 : c.b);
      rows.u8(clear ? 0 : 255);
    }
  }
  uLongf packedSize = compressBound(rows.size());
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data().data(), rows.size(), Z_BEST_COMPRESSION) !=
      Z_OK)
    throw std::runtime_error("zlib cannot compress the pixels of a PNG file");
  Bytes image;
  for (uLongf i = 0; i < packedSize; ++i)
    image.u8(packed[i]);

  Bytes out;
  constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const std::uint8_t b : kSignature)
    out.u8(b);
  out.append(pngChunk("IHDR", header));
  out.append(pngChunk("IDAT", image));
  out.append(pngChunk("IEND", {}));
  return out;
}

void writeFile(const char* path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data().data()),
             static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file)
    throw std::runtime_error(std::string("cannot write ") + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: make_bitmaps <clear.bmp> <icon.ico> <icon-32.png> <icon-128.png> "
                 "<icon-256.png>\n");
    return 2;
  }
  try {
    writeFile(argv[1], bmpFile(clearGlyph()));
    writeFile(argv[2], icoFile(appIcon(32)));
    const int pngSizes[] = {32, 128, 256};
    for (int i = 0; i < 3; ++i)
      writeFile(argv[3 + i], pngFile(appIcon(pngSizes[i])));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_bitmaps: %s\n", e.what());
    return 1;
  }
  return 0;
}
