// The CPU's vertex transform.
#include "render/clip_vertices.h"

#include <algorithm>

namespace drellion {
namespace {

// The index range's lowest and highest vertex.
std::pair<std::uint32_t, std::uint32_t> VertexSpan(const DrawList& list, const DrawCommand& command) {
    // The range must not be empty: minmax_element would then return the end iterator, which may
    // not be read. TransformToClip leaves out draws without indices before calling this.
    const auto begin = list.Indices.begin() + command.FirstIndex;
    const auto [low, high] = std::minmax_element(begin, begin + command.IndexCount);
    return {*low, *high};
}

}  // namespace

void TransformToClip(const DrawList& list, std::vector<ClipVertex>& out) {
    out.assign(list.Vertices.size(), ClipVertex{});
    std::vector<bool> done(list.Vertices.size(), false);
    for (const DrawCommand& command : list.Commands) {
        if (command.Kind != DrawKind::Triangles && command.Kind != DrawKind::CrossFade) continue;
        if (command.IndexCount == 0) continue;
        // Vertices are handled as one span, not index by index: indices 4, 5, 6, 4, 6, 7 give low
        // 4 and high 7, so vertices 4 to 7 are transformed once each.
        const auto [low, high] = VertexSpan(list, command);
        if (done[low] && done[high]) continue;  // a tunnel repeated in another viewport
        // The model view acts on the vertex first, then the projection. M is stored by columns, so
        // m[12] to m[15] hold the translation and the vertex's own W counts as 1.
        const Matrix4 t = command.Projection * command.ModelView;
        const auto& m = t.M;
        for (std::uint32_t i = low; i <= high; ++i) {
            const DrawVertex& v = list.Vertices[i];
            ClipVertex& c = out[i];
            c.X = m[0] * v.X + m[4] * v.Y + m[8] * v.Z + m[12];
            c.Y = m[1] * v.X + m[5] * v.Y + m[9] * v.Z + m[13];
            c.Z = m[2] * v.X + m[6] * v.Y + m[10] * v.Z + m[14];
            c.W = m[3] * v.X + m[7] * v.Y + m[11] * v.Z + m[15];
            c.S = v.S;
            c.T = v.T;
            c.R = v.R;
            c.G = v.G;
            c.B = v.B;
            c.A = v.A;
            done[i] = true;
        }
    }
}

}  // namespace drellion
