#include "platform/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace plat {

namespace {

// Pictures larger than this are refused rather than allocated (a damaged
// header may claim any size up to 65535 x 65535).
constexpr std::size_t kMaxPixels = 8192u * 8192u;

struct ErrorManager {
  jpeg_error_mgr pub;  // first: libjpeg casts the error manager pointer to it
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

extern "C" void OnJpegError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings and trace messages stay quiet.
extern "C" void OnJpegMessage(j_common_ptr, int) {}

// The libjpeg part: only trivially destructible objects live in this frame
// across setjmp, and the pixel buffer belongs to the caller, so the longjmp
// of the error handler skips no destructor. Returns false with `message` set.
bool Decode(const std::uint8_t* data, std::size_t size, std::vector<std::uint32_t>& px, int& w, int& h,
            char* message, std::size_t message_size, bool header_only) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = OnJpegError;
  err.pub.emit_message = OnJpegMessage;
  err.message[0] = 0;
  if (setjmp(err.jump)) {
    std::snprintf(message, message_size, "%s", err.message);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  if (std::size_t(cinfo.image_width) * cinfo.image_height > kMaxPixels) {
    std::snprintf(message, message_size, "picture too large (%u x %u)", cinfo.image_width, cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  if (header_only) {
    w = int(cinfo.image_width);
    h = int(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return true;
  }
  // B, G, R, X bytes: one little-endian 0x..RRGGBB word per pixel.
  cinfo.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&cinfo);
  w = int(cinfo.output_width);
  h = int(cinfo.output_height);
  px.resize(std::size_t(w) * std::size_t(h));
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(px.data() + std::size_t(cinfo.output_scanline) * w);
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

void DecodeJpeg(const std::uint8_t* data, std::size_t size, TBitmap& out) {
  if (!data || size == 0) throw JpegError("JPEG: no data");
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  char message[JMSG_LENGTH_MAX + 64];
  if (!Decode(data, size, px, w, h, message, sizeof message, false)) throw JpegError(std::string("JPEG: ") + message);
  for (auto& p : px) p &= 0x00FFFFFFu;
  out.SetPixels(w, h, std::move(px));
}

JpegSize CheckJpegHeader(const std::uint8_t* data, std::size_t size) {
  if (!data || size == 0) throw JpegError("JPEG: no data");
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  char message[JMSG_LENGTH_MAX + 64];
  if (!Decode(data, size, px, w, h, message, sizeof message, true)) throw JpegError(std::string("JPEG: ") + message);
  return {w, h};
}

}  // namespace plat
