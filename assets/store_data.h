// The stores built into the program: the main window's description, and the
// English edition's pictures, which replace those that carry Japanese words.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tamoril {

// The store's bytes ("TPF0" ...), valid for the whole run.
const std::uint8_t* StoreData();
std::size_t StoreSize();

// The English pictures' store ("TPF0" ...), read after the main store when the
// game is played in English (plat::ReadFormPictures).
const std::uint8_t* EnglishPicturesData();
std::size_t EnglishPicturesSize();

// The four-colour deck's card faces ("TPF0" ...), read in either edition when
// the player chooses that deck (plat::ReadFormPictures).
const std::uint8_t* FourColourCardsData();
std::size_t FourColourCardsSize();

}  // namespace tamoril
