// The window's components, in the order the stored description (assets/Form1.txt)
// creates them: X(class, name) for each. TForm1 makes a published member of
// each from this list and binds it by name when the description is read;
// tests and tools that need the names (the image strips, say) take them from
// here too.
#pragma once

#define TAMORIL_COMPONENTS(X)                                               \
  X(plat::TImage, Image1) /* shown when the player has lost the game */     \
  X(plat::TImage, Image2) /* shown when the player has won the game */      \
  X(TBitmapList, card_g)                                                    \
  X(plat::TApplicationEvents, ApplicationEvents1)                           \
  X(TBitmapList, start)                                                     \
  X(TBitmapList, coin)                                                      \
  X(TBitmapList, player)                                                    \
  X(TBitmapList, mark)                                                      \
  X(TBitmapList, num)                                                       \
  X(TBitmapList, yaku_logo)                                                 \
  X(TBitmapList, logo1a)                                                    \
  X(TBitmapList, logo1b)                                                    \
  X(TBitmapList, logo2a)                                                    \
  X(TBitmapList, logo2b)                                                    \
  X(TBitmapList, clickA)                                                    \
  X(TBitmapList, clickB)                                                    \
  X(TBitmapList, ura)                                                       \
  X(TBitmapList, kao)                                                       \
  X(TBitmapList, button)                                                    \
  X(TBitmapList, marupeke)                                                  \
  X(TWavePlayer, W_start1)                                                  \
  X(TWavePlayer, W_start2)                                                  \
  X(TWavePlayer, W_haifu)                                                   \
  X(TWavePlayer, W_narabi)                                                  \
  X(TWavePlayer, W_bet)                                                     \
  X(TWavePlayer, W_shoubu)                                                  \
  X(TWavePlayer, W_win1)                                                    \
  X(TWavePlayer, W_win2)                                                    \
  X(TWavePlayer, W_win3)                                                    \
  X(TWavePlayer, W_los1)                                                    \
  X(TWavePlayer, W_los2)                                                    \
  X(TWavePlayer, W_los3)                                                    \
  X(TWavePlayer, W_oriru1)                                                  \
  X(TWavePlayer, W_oriru2)                                                  \
  X(TWavePlayer, W_oriru3)                                                  \
  X(TWavePlayer, W_uwanose1)                                                \
  X(TWavePlayer, W_uwanose2)                                                \
  X(TWavePlayer, W_uwanose3)                                                \
  X(TWavePlayer, W_end1)                                                    \
  X(TWavePlayer, W_end2)                                                    \
  X(TWavePlayer, W_fin1)                                                    \
  X(TWavePlayer, W_fin2)
