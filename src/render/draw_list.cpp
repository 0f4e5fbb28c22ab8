// Building a drawing list.
#include "render/draw_list.h"

namespace drellion {

void DrawList::Reset() {
    Vertices.clear();
    Indices.clear();
    Commands.clear();
}

void DrawList::SetViewport(const DrawRect& area) {
    DrawCommand command;
    command.Kind = DrawKind::Viewport;
    command.Area = area;
    Commands.push_back(command);
}

void DrawList::Clear(const DrawColour& colour, bool depth) {
    DrawCommand command;
    command.Kind = DrawKind::Clear;
    command.Colour = colour;
    command.ClearDepth = depth;
    Commands.push_back(command);
}

std::uint32_t DrawList::AddQuad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d) {
    // Callers hand this position to Draw, which takes everything from there to the end of Indices
    // as its range.
    const auto first = static_cast<std::uint32_t>(Indices.size());
    // Taken before the insert, so it names corner a. With four vertices already stored, base is 4
    // and the indices added are 4, 5, 6, 4, 6, 7.
    const auto base = static_cast<std::uint16_t>(Vertices.size());
    Vertices.insert(Vertices.end(), {a, b, c, d});
    // Split along a–c, as the fixed-function quads were.
    for (const int corner : {0, 1, 2, 0, 2, 3}) Indices.push_back(static_cast<std::uint16_t>(base + corner));
    return first;
}

void DrawList::Draw(DrawCommand command, std::uint32_t firstIndex) {
    command.FirstIndex = firstIndex;
    // The draw must follow its quads directly: with firstIndex 12 and 24 indices stored it covers
    // 12, two quads. If nothing was added, no command is stored.
    command.IndexCount = static_cast<std::uint32_t>(Indices.size()) - firstIndex;
    if (command.IndexCount > 0) Commands.push_back(command);
}

}  // namespace drellion
