#pragma once

namespace quenta {

// Makes the gallery run's signed-in user, once, in the run's own data folder (removed when the run
// ends), so that drawing never touches the user's own: the screen tests' store, with an own card
// and two advertisements. The store stays open until the program ends (it is not closed at exit,
// after the singletons it would reset).
void prepareGalleryStore();
// The gallery user's small directory, once: 企业 → 销售部 → 华东区 (the user's branch) and 华南区, 总经办.
void prepareGalleryDirectory();

}  // namespace quenta
