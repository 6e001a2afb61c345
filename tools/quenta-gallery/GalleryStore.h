#pragma once

namespace quenta {

// The signed-in user of the gallery run's own data folder (removed when the run ends), so that
// drawing never touches the user's: the screen tests' store. Made on the first call; it stays open
// until the program ends (it is not closed at exit, after the singletons it would reset).
void signedInGalleryStore();

}  // namespace quenta
