// The card faces the player chooses between: the classic deck (spades and
// clubs black, hearts and diamonds red) and the four-colour one (diamonds
// blue, clubs green). A choice of pictures only: the game's state, its
// scripts and their timings never see it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/Unit1.h"
#include "platform/graphics.h"

namespace tamoril {

class DeckChoice {
 public:
  // `four_colour` is a pictures' store (plat::ReadFormPictures) holding the
  // four-colour faces as `card_g`; it must outlive this object.
  DeckChoice(const std::uint8_t* four_colour, std::size_t size) : data_(four_colour), size_(size) {}

  bool FourColour() const { return four_; }

  // From now on the game draws the chosen faces, and every face lying at a
  // card's place on the table is drawn again at once in them (a face the
  // game is moving is drawn by its next step). Nothing else is drawn, and
  // choosing the deck shown changes nothing. A damaged store throws
  // plat::FormStoreError, the window's faces unchanged.
  void Choose(TForm1& form, bool four_colour);

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  bool four_ = false;
  // The faces not shown; empty until the first change.
  plat::TBitmap other_;
};

}  // namespace tamoril
