// The media components' classes for the form reader. A window whose stored
// description names TBitmapList or TWavePlayer calls RegisterMediaClasses in
// its constructor, before the description is read. Calling it again is harmless.
#pragma once

void RegisterMediaClasses();
