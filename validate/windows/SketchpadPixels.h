// A Sketchpad paint's drawing in a DLL's picture. The child's canvas keeps the Sketchpad's calls
// as shapes (the host draws them with the pens and brushes then in force), while the picture
// holds only the pixels GDI left; the shapes are drawn into them here with GDI, as the released
// hosts' own Sketchpad draws.
#pragma once

#include <cstdint>
#include <vector>

#include "simhost/Canvas.h"

namespace validate {

// `pixels` (0x00RRGGBB, rows from the top, `canvas.width` by `canvas.height`) with every shape
// of `canvas` but its texts (which the picture's frame holds) drawn over it, clipped to the
// display as the host clips them. False when GDI cannot give a surface to draw on.
bool DrawSketchpadShapes(const simhost::Canvas& canvas, std::vector<std::uint32_t>& pixels);

}  // namespace validate
