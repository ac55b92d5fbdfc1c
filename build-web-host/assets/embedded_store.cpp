// Made by tamoril_embed (cmake/TamorilEmbed.cmake): the bytes of
// /work/wt-house-scripts/build-web-host/assets/Form1.store
// as read-only data, followed by a zero byte (not counted), and their count.
#include "assets/embedded.h"

#if defined(__wasm__)
// WebAssembly objects: a data symbol carries its size, and sections take no
// type; the assembler leaves the section for the compiler to set again.
#define TAMORIL_EMBED_SECTION(name) ".section .rodata." name ",\"\",@\n"
#define TAMORIL_EMBED_WORD ".int32"
#define TAMORIL_EMBED_END ""
#else
#define TAMORIL_EMBED_SECTION(name) ".pushsection .rodata." name ",\"a\",@progbits\n"
#define TAMORIL_EMBED_WORD ".int"
#define TAMORIL_EMBED_END ".popsection\n"
#endif

asm(TAMORIL_EMBED_SECTION("tamoril_embedded_store")
    ".globl tamoril_embedded_store_data\n"
    ".type tamoril_embedded_store_data,@object\n"
    ".p2align 4\n"
    "tamoril_embedded_store_data:\n"
    ".incbin \"/work/wt-house-scripts/build-web-host/assets/Form1.store\"\n"
    ".Ltamoril_embedded_store_end:\n"
    ".byte 0\n"
    ".size tamoril_embedded_store_data, .Ltamoril_embedded_store_end - tamoril_embedded_store_data + 1\n"
    TAMORIL_EMBED_END
    TAMORIL_EMBED_SECTION("tamoril_embedded_store_size")
    ".globl tamoril_embedded_store_size\n"
    ".type tamoril_embedded_store_size,@object\n"
    ".p2align 2\n"
    "tamoril_embedded_store_size:\n"
    TAMORIL_EMBED_WORD " .Ltamoril_embedded_store_end - tamoril_embedded_store_data\n"
    ".size tamoril_embedded_store_size, 4\n"
    TAMORIL_EMBED_END);

extern "C" {
extern const std::uint8_t tamoril_embedded_store_data[];
extern const std::uint32_t tamoril_embedded_store_size;
}

tamoril::EmbeddedBytes tamoril::embedded::store() {
  return {tamoril_embedded_store_data, tamoril_embedded_store_size};
}
