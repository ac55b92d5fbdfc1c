// The main window's stored description, built into the program.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tamoril {

// The store's bytes ("TPF0" ...), valid for the whole run.
const std::uint8_t* StoreData();
std::size_t StoreSize();

}  // namespace tamoril
