#include "png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace replay {

namespace {

struct ErrorSink {
  std::string message;
};

void OnPngError(png_structp png, png_const_charp msg) {
  if (auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png))) sink->message = msg;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  ErrorSink sink;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    error = "out of memory writing " + path;
    return false;
  }
  // Rows are built before the jump point so that nothing with a destructor
  // lives between setjmp and a longjmp.
  std::vector<png_byte> rows(std::size_t(width) * height * 3);
  for (std::size_t i = 0; i < std::size_t(width) * height; ++i) {
    rows[i * 3 + 0] = png_byte(pixels[i] >> 16);
    rows[i * 3 + 1] = png_byte(pixels[i] >> 8);
    rows[i * 3 + 2] = png_byte(pixels[i]);
  }
  std::vector<png_bytep> row_pointers(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) row_pointers[std::size_t(y)] = rows.data() + std::size_t(y) * width * 3;

  volatile bool ok = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, row_pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    sink.message = std::strerror(errno);
  }
  if (!ok) error = "cannot write " + path + ": " + sink.message;
  return ok;
}

}  // namespace replay
