// Embeds the binary stores made by the build (TAMORIL_STORE_FILE and
// TAMORIL_ENGLISH_STORE_FILE) as read-only data.
#include "assets/store_data.h"

#if !defined(TAMORIL_STORE_FILE) || !defined(TAMORIL_ENGLISH_STORE_FILE)
#error "TAMORIL_STORE_FILE and TAMORIL_ENGLISH_STORE_FILE must name the stores made by the build"
#endif

#if defined(__wasm__)
// WebAssembly objects: a data symbol carries its size, and the section syntax
// differs; each store's length is kept in a word of its own.
#define TAMORIL_WASM_BLOB(name, file)                                   \
  asm(".section .rodata." #name ",\"\",@\n"                            \
      ".globl " #name "_begin\n"                                        \
      ".type " #name "_begin,@object\n"                                 \
      ".p2align 4\n" #name "_begin:\n"                                  \
      ".incbin \"" file "\"\n"                                          \
      ".L" #name "_end:\n"                                              \
      ".byte 0\n"                                                       \
      ".size " #name "_begin, .L" #name "_end - " #name "_begin + 1\n"   \
      ".section .rodata." #name "_length,\"\",@\n"                     \
      ".globl " #name "_length\n"                                       \
      ".type " #name "_length,@object\n"                                \
      ".p2align 2\n" #name "_length:\n"                                 \
      ".int32 .L" #name "_end - " #name "_begin\n"                       \
      ".size " #name "_length, 4\n")
TAMORIL_WASM_BLOB(tamoril_store, TAMORIL_STORE_FILE);
TAMORIL_WASM_BLOB(tamoril_english, TAMORIL_ENGLISH_STORE_FILE);

extern "C" {
extern const std::uint8_t tamoril_store_begin[];
extern const std::uint32_t tamoril_store_length;
extern const std::uint8_t tamoril_english_begin[];
extern const std::uint32_t tamoril_english_length;
}

namespace tamoril {

const std::uint8_t* StoreData() { return tamoril_store_begin; }
std::size_t StoreSize() { return tamoril_store_length; }

const std::uint8_t* EnglishPicturesData() { return tamoril_english_begin; }
std::size_t EnglishPicturesSize() { return tamoril_english_length; }

}  // namespace tamoril
#else
asm(".pushsection .rodata.tamoril_store, \"a\", @progbits\n"
    ".balign 16\n"
    "tamoril_store_begin:\n"
    ".incbin \"" TAMORIL_STORE_FILE "\"\n"
    "tamoril_store_end:\n"
    ".byte 0\n"
    ".balign 16\n"
    "tamoril_english_begin:\n"
    ".incbin \"" TAMORIL_ENGLISH_STORE_FILE "\"\n"
    "tamoril_english_end:\n"
    ".byte 0\n"
    ".popsection\n");

extern "C" {
extern const std::uint8_t tamoril_store_begin[];
extern const std::uint8_t tamoril_store_end[];
extern const std::uint8_t tamoril_english_begin[];
extern const std::uint8_t tamoril_english_end[];
}

namespace tamoril {

const std::uint8_t* StoreData() { return tamoril_store_begin; }
std::size_t StoreSize() { return std::size_t(tamoril_store_end - tamoril_store_begin); }

const std::uint8_t* EnglishPicturesData() { return tamoril_english_begin; }
std::size_t EnglishPicturesSize() { return std::size_t(tamoril_english_end - tamoril_english_begin); }

}  // namespace tamoril
#endif
