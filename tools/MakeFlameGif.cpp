// make_flame_gif <out.gif>
//
// Draws the flame that burns at the left end of the header and writes it as
// an animated GIF89a: 30 × 60 pixels, a 256-colour global palette running
// from black through dark red, orange and yellow to near-white, 33 frames
// that each cover the whole picture, stored interlaced, shown for 5
// hundredths of a second, with no transparent colour, looping forever.
//
// The flame is a heat field: a tapering body whose edges are eaten away by
// noise that rises through it. The noise repeats after 33 frames both in
// time and in its upward travel, so the last frame flows into the first.
// Nothing is random: the same program always writes the same bytes.

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 30;
constexpr int kHeight = 60;
constexpr int kFrames = 33;
constexpr int kDelayHundredths = 5;
constexpr int kPaletteSize = 256;

// Value noise on an integer lattice that wraps in y and in time, so that
// sampling it along a path that returns to its start gives a closed loop.
class LoopingNoise {
 public:
  // REQUIRES: yPeriod > 0, tPeriod > 0 (in lattice cells).
  LoopingNoise(int yPeriod, int tPeriod, std::uint32_t seed)
      : yPeriod_(yPeriod), tPeriod_(tPeriod), seed_(seed) {}

  // Returns a value in [0, 1] that varies smoothly with x, y and t.
  double at(double x, double y, double t) const {
    const double fx = std::floor(x), fy = std::floor(y), ft = std::floor(t);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), it = static_cast<int>(ft);
    const double sx = fade(x - fx), sy = fade(y - fy), st = fade(t - ft);
    double corners[2][2][2];
    for (int dt = 0; dt < 2; ++dt)
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
          corners[dt][dy][dx] = lattice(ix + dx, iy + dy, it + dt);
    auto alongX = [&](int dt, int dy) {
      return std::lerp(corners[dt][dy][0], corners[dt][dy][1], sx);
    };
    auto alongY = [&](int dt) { return std::lerp(alongX(dt, 0), alongX(dt, 1), sy); };
    return std::lerp(alongY(0), alongY(1), st);
  }

 private:
  static double fade(double s) { return s * s * s * (s * (s * 6 - 15) + 10); }

  static int wrap(int v, int period) { return ((v % period) + period) % period; }

  // A fixed pseudo-random value in [0, 1] for each lattice point.
  double lattice(int x, int y, int t) const {
    std::uint32_t h = seed_;
    for (std::uint32_t v :
         {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(wrap(y, yPeriod_)),
          static_cast<std::uint32_t>(wrap(t, tPeriod_))}) {
      h ^= v + 0x9e3779b9u + (h << 6) + (h >> 2);
      h *= 0x85ebca6bu;
      h ^= h >> 13;
    }
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xffffffu) / static_cast<double>(0xffffffu);
  }

  int yPeriod_;
  int tPeriod_;
  std::uint32_t seed_;
};

// Several octaves of looping noise. Every octave repeats over the same
// distance in pixels (kTravel) and over the same number of frames, so their
// sum loops as well.
class RisingTurbulence {
 public:
  static constexpr double kTravel = 60.0;  // pixels the noise rises per loop

  RisingTurbulence(int octaves, double cellPixels, std::uint32_t seed) : cellPixels_(cellPixels) {
    for (int k = 0; k < octaves; ++k) {
      const int scale = 1 << k;
      const int yCells = static_cast<int>(std::lround(kTravel / cellPixels)) * scale;
      octaves_.emplace_back(yCells, 3 * scale, seed + static_cast<std::uint32_t>(k) * 7919u);
    }
  }

  // Returns a value in [0, 1] at pixel (x, y) in frame `frame`; features move
  // up by kTravel pixels over the loop and change shape as they go.
  // REQUIRES: the cell size divides kTravel into a whole number of cells.
  double at(double x, double y, int frame) const {
    const double phase = static_cast<double>(frame) / kFrames;
    const double risen = y + phase * kTravel;
    double sum = 0, weight = 0, amplitude = 1;
    for (std::size_t k = 0; k < octaves_.size(); ++k) {
      const double scale = static_cast<double>(1 << k) / cellPixels_;
      const double tCells = phase * 3.0 * static_cast<double>(1 << k);
      sum += amplitude * octaves_[k].at(x * scale, risen * scale, tCells);
      weight += amplitude;
      amplitude *= 0.5;
    }
    return sum / weight;
  }

 private:
  double cellPixels_;
  std::vector<LoopingNoise> octaves_;
};

// Heat in [0, 1] at the centre of pixel (x, y) of frame `frame`.
class Flame {
 public:
  Flame() : bite_(4, 10.0, 1931u), sway_(2, 30.0, 2718u), height_(2, 60.0, 4057u) {}

  double heat(int x, int y, int frame) const {
    const double px = x + 0.5, py = y + 0.5;
    const double rise = 1.0 - py / kHeight;  // 0 at the bottom, 1 at the top
    // The body leans from side to side, more towards its tip, and its tip
    // rises and falls.
    const double lean = (sway_.at(0.0, py, frame) - 0.5) * 10.0 * rise;
    const double tip = 0.88 + 0.4 * (height_.at(0.0, 0.0, frame) - 0.5);
    const double across = std::abs(px + lean - kWidth / 2.0) / (kWidth / 2.0);
    const double body = 1.0 - across / halfWidth(rise, tip);
    // Tongues: noise stretched upwards, eating more of the body near the tip.
    const double bite = bite_.at(px * 1.6, py * 0.7, frame);
    const double heat = 1.2 * body * (1.0 - 0.4 * rise) + (0.45 - bite) * (0.6 + 1.4 * rise);
    return std::clamp(heat, 0.0, 1.0);
  }

 private:
  // The body's half width (1 = half the picture) at height `rise`: a rounded
  // base widest a fifth of the way up, tapering to a point at `tip`.
  static double halfWidth(double rise, double tip) {
    constexpr double kWidest = 0.22, kBase = 0.02, kMaxHalfWidth = 0.8;
    if (rise < kBase)
      return 1e-6;
    if (rise < kWidest) {
      const double d = (kWidest - rise) / (kWidest - kBase);
      return kMaxHalfWidth * std::sqrt(1.0 - d * d) + 1e-6;
    }
    const double up = std::min((rise - kWidest) / (tip - kWidest), 1.0);
    return kMaxHalfWidth * std::pow(1.0 - up, 1.3) + 1e-6;
  }

  RisingTurbulence bite_;
  RisingTurbulence sway_;
  RisingTurbulence height_;
};

// Black, dark red, red, orange, yellow, near-white: index 0 is the
// background and the index grows with the heat.
std::array<GifColorType, kPaletteSize> flamePalette() {
  struct Stop {
    double at;
    double r, g, b;
  };
  constexpr std::array<Stop, 6> stops{{{0.00, 0, 0, 0},
                                       {0.22, 100, 4, 0},
                                       {0.42, 205, 36, 0},
                                       {0.62, 255, 124, 8},
                                       {0.82, 255, 214, 48},
                                       {1.00, 255, 255, 225}}};
  std::array<GifColorType, kPaletteSize> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const double h = static_cast<double>(i) / (kPaletteSize - 1);
    std::size_t s = 1;
    while (s + 1 < stops.size() && stops[s].at < h)
      ++s;
    const Stop& lo = stops[s - 1];
    const Stop& hi = stops[s];
    const double f = (h - lo.at) / (hi.at - lo.at);
    auto channel = [f](double a, double b) {
      return static_cast<GifByteType>(std::lround(std::lerp(a, b, f)));
    };
    palette[i] = {channel(lo.r, hi.r), channel(lo.g, hi.g), channel(lo.b, hi.b)};
  }
  return palette;
}

// One frame as palette indices, row by row from the top.
std::vector<GifPixelType> drawFrame(const Flame& flame, int frame) {
  std::vector<GifPixelType> pixels;
  pixels.reserve(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels.push_back(
          static_cast<GifPixelType>(std::lround(flame.heat(x, y, frame) * (kPaletteSize - 1))));
  return pixels;
}

// The rows of an interlaced image in the order they are stored: every 8th
// row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<int> interlacedRowOrder(int height) {
  std::vector<int> order;
  constexpr std::array<std::array<int, 2>, 4> passes{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
  for (const auto& [first, step] : passes)
    for (int y = first; y < height; y += step)
      order.push_back(y);
  return order;
}

// Writes `frames` (each kWidth × kHeight indices into flamePalette()) to
// `path`. Returns false, after saying why on stderr, if any step fails.
bool writeGif(const char* path, const std::vector<std::vector<GifPixelType>>& frames) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path, false, &error);
  if (gif == nullptr) {
    std::fprintf(stderr, "make_flame_gif: %s: %s\n", path, GifErrorString(error));
    return false;
  }
  EGifSetGifVersion(gif, true);

  const auto palette = flamePalette();
  ColorMapObject* colours = GifMakeMapObject(kPaletteSize, palette.data());
  bool ok = colours != nullptr && EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, colours) == GIF_OK;
  GifFreeMapObject(colours);

  // The application extension that makes viewers repeat: loop count 0, forever.
  const GifByteType loopForever[3] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
       EGifPutExtensionBlock(gif, 3, loopForever) == GIF_OK &&
       EGifPutExtensionTrailer(gif) == GIF_OK;

  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = kDelayHundredths;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType controlBytes[4];
  EGifGCBToExtension(&control, controlBytes);

  const std::vector<int> rowOrder = interlacedRowOrder(kHeight);
  for (const auto& frame : frames) {
    ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, controlBytes) == GIF_OK &&
         EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, true, nullptr) == GIF_OK;
    for (int y : rowOrder) {
      std::array<GifPixelType, kWidth> row;
      std::copy_n(frame.begin() + y * kWidth, kWidth, row.begin());
      ok = ok && EGifPutLine(gif, row.data(), kWidth) == GIF_OK;
    }
  }
  if (!ok)
    error = gif->Error;
  int closeError = 0;
  if (EGifCloseFile(gif, &closeError) != GIF_OK && ok) {
    ok = false;
    error = closeError;
  }
  if (!ok)
    std::fprintf(stderr, "make_flame_gif: %s: %s\n", path, GifErrorString(error));
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_flame_gif <out.gif>\n");
    return 2;
  }
  const Flame flame;
  std::vector<std::vector<GifPixelType>> frames;
  for (int f = 0; f < kFrames; ++f)
    frames.push_back(drawFrame(flame, f));
  return writeGif(argv[1], frames) ? 0 : 1;
}
