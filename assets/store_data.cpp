// The stores, as the build embeds them (assets/CMakeLists.txt).
#include "assets/store_data.h"

#include "assets/embedded.h"

namespace tamoril {

// Splits each embedded file into a pointer getter and a size getter; nothing is cached here, so
// every call asks the embedded function again, and a pointer belongs only with its own pair's
// size.
const std::uint8_t* StoreData() { return embedded::store().data; }
std::size_t StoreSize() { return embedded::store().size; }

const std::uint8_t* EnglishPicturesData() { return embedded::english_pictures().data; }
std::size_t EnglishPicturesSize() { return embedded::english_pictures().size; }

const std::uint8_t* FourColourCardsData() { return embedded::four_colour_cards().data; }
std::size_t FourColourCardsSize() { return embedded::four_colour_cards().size; }

}  // namespace tamoril
