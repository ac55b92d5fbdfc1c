// Embeds the binary stores made by the build (TAMORIL_STORE_FILE and
// TAMORIL_ENGLISH_STORE_FILE) as read-only data.
#include "assets/store_data.h"

#if !defined(TAMORIL_STORE_FILE) || !defined(TAMORIL_ENGLISH_STORE_FILE)
#error "TAMORIL_STORE_FILE and TAMORIL_ENGLISH_STORE_FILE must name the stores made by the build"
#endif

#if defined(__wasm__)
// WebAssembly objects: a data symbol carries its size, and the section syntax
// differs; the length is kept in a word of its own.
asm(".section .rodata.tamoril_store,\"\",@\n"
    ".globl tamoril_store_begin\n"
    ".type tamoril_store_begin,@object\n"
    ".p2align 4\n"
    "tamoril_store_begin:\n"
    ".incbin \"" TAMORIL_STORE_FILE "\"\n"
    ".Ltamoril_store_end:\n"
    ".byte 0\n"
    ".size tamoril_store_begin, .Ltamoril_store_end - tamoril_store_begin + 1\n"
    ".section .rodata.tamoril_store_size,\"\",@\n"
    ".globl tamoril_store_length\n"
    ".type tamoril_store_length,@object\n"
    ".p2align 2\n"
    "tamoril_store_length:\n"
    ".int32 .Ltamoril_store_end - tamoril_store_begin\n"
    ".size tamoril_store_length, 4\n");

extern "C" {
extern const std::uint8_t tamoril_store_begin[];
extern const std::uint32_t tamoril_store_length;
}

namespace tamoril {

const std::uint8_t* StoreData() { return tamoril_store_begin; }
std::size_t StoreSize() { return tamoril_store_length; }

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
