#pragma once

#include <QString>

namespace quenta {

// Text about to be laid out for display, with its explicit directional embeddings and overrides
// (LRE, RLE, LRO, RLO) and its directional isolates of a set direction (LRI, RLI) each turned into a
// first-strong isolate (FSI), and their ends (PDF) into isolate ends (PDI). Names and texts come
// from other people: an override in one ("\u202Eevil.exe") could otherwise reverse what it says and
// the text drawn around it in the same label. As an isolate it keeps its own characters' direction
// and leaves the rest alone. One UTF-16 unit stays one unit, so positions in the text still hold.
QString withDirectionsIsolated(QString text);

}  // namespace quenta
