#include "png_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/printable.h"

namespace replay {

namespace {

// The encoder is our own, not a library's, so that a shot's bytes depend only
// on its pixels: the Linux, Windows and browser builds of the tool write the
// same file for the same picture, and the golden replays can compare files.
// The table's flat colours compress well with the two matches tried here: the
// pixel to the left and the pixel above, coded with deflate's fixed codes.

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& d) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t x : d) {
    a = (a + x) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

class BitWriter {
 public:
  std::vector<std::uint8_t> bytes;
  // Extra bits and header fields: least significant bit first.
  void Bits(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
  }
  // Huffman codes: most significant bit first.
  void Code(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
  }
  void Flush() {
    if (used_) bytes.push_back(current_);
    current_ = 0;
    used_ = 0;
  }

 private:
  void Bit(std::uint32_t b) {
    current_ = std::uint8_t(current_ | (b << used_));
    if (++used_ == 8) Flush();
  }
  std::uint8_t current_ = 0;
  int used_ = 0;
};

// A literal byte or a length/end symbol with deflate's fixed code.
void Symbol(BitWriter& w, int v) {
  if (v < 144) w.Code(0x30 + v, 8);
  else if (v < 256) w.Code(0x190 + (v - 144), 9);
  else if (v < 280) w.Code(v - 256, 7);
  else w.Code(0xC0 + (v - 280), 8);
}

void Match(BitWriter& w, int length, int distance) {
  static constexpr int kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr int kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static constexpr int kDistBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                        33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  static constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
  int l = 28;
  while (kLenBase[l] > length) --l;
  Symbol(w, 257 + l);
  w.Bits(std::uint32_t(length - kLenBase[l]), kLenExtra[l]);
  int d = 29;
  while (kDistBase[d] > distance) --d;
  w.Code(std::uint32_t(d), 5);
  w.Bits(std::uint32_t(distance - kDistBase[d]), kDistExtra[d]);
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& raw, std::size_t stride) {
  BitWriter w;
  w.Bits(1, 1);  // the last block
  w.Bits(1, 2);  // fixed codes
  const std::size_t n = raw.size();
  auto length_at = [&](std::size_t i, std::size_t distance) {
    if (distance > i) return std::size_t(0);
    std::size_t l = 0;
    while (l < 258 && i + l < n && raw[i + l] == raw[i + l - distance]) ++l;
    return l;
  };
  for (std::size_t i = 0; i < n;) {
    const std::size_t left = length_at(i, 3), above = length_at(i, stride);
    const std::size_t best = above > left ? above : left;
    if (best >= 3) {
      Match(w, int(best), int(above > left ? stride : 3));
      i += best;
    } else {
      Symbol(w, raw[i]);
      ++i;
    }
  }
  Symbol(w, 256);
  w.Flush();
  return std::move(w.bytes);
}

void Be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

void Chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
  Be32(out, std::uint32_t(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Be32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const std::uint32_t* pixels, int width, int height) {
  const std::size_t stride = 1 + std::size_t(width) * 3;  // a filter byte (none), then RGB
  std::vector<std::uint8_t> raw;
  raw.reserve(stride * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
      raw.push_back(std::uint8_t(p >> 16));
      raw.push_back(std::uint8_t(p >> 8));
      raw.push_back(std::uint8_t(p));
    }
  }

  std::vector<std::uint8_t> zlib = {0x78, 0x01};  // deflate, 32 KB window, no dictionary
  const std::vector<std::uint8_t> body = Deflate(raw, stride);
  zlib.insert(zlib.end(), body.begin(), body.end());
  Be32(zlib, Adler32(raw));

  std::vector<std::uint8_t> header;
  Be32(header, std::uint32_t(width));
  Be32(header, std::uint32_t(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, adaptive filters, not interlaced

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", {});
  return png;
}

bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height, std::string& error) {
  const std::vector<std::uint8_t> png = EncodePng(pixels, width, height);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + plat::Printable(path, plat::kMaxQuoted) + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  const int saved = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    error = "cannot write " + plat::Printable(path, plat::kMaxQuoted) + ": " + std::strerror(written ? errno : saved);
    return false;
  }
  return true;
}

}  // namespace replay
