/*
 * Holds triangle meshes built at run time and draws them on the 2D canvas. The renderer looks the
 * mesh up through the MeshFilter at each call, so a swapped mesh shows at the next draw. Draw
 * validates the mesh, builds a fresh list of tinted 2D vertices, sets the transform and hands the
 * triangles over. The mesh's vectors are public and may change between frames, so the check is
 * repeated on each draw.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Geometry.h"

namespace engine {

void Mesh::Clear() {
    vertices.clear();
    triangles.clear();
    colors.clear();
    uv.clear();
}

void Mesh::SetPolygon(std::span<const Vec2> outline, Color c) {
    Clear();
    for (Vec2 p : outline) vertices.push_back(Vec3{p});
    triangles = Triangulate(outline);
    colors.assign(vertices.size(), c);
    // Uvs over the outline's box, so a sprite can fill the shape.
    const Rect b = bounds();
    // In a box from x 2 to x 6, a point at x 3 gets u = (3 - 2) / 4 = 0.25. A box without width or
    // height gives 0 on that axis instead of dividing by zero.
    for (Vec2 p : outline)
        uv.push_back({b.width > 0 ? (p.x - b.x) / b.width : 0.f, b.height > 0 ? (p.y - b.y) / b.height : 0.f});
}

std::shared_ptr<Mesh> Mesh::FromPolygon(std::span<const Vec2> outline, Color c) {
    auto m = std::make_shared<Mesh>();
    m->SetPolygon(outline, c);
    return m;
}

bool Mesh::IsValid(std::string* why) const {
    auto fail = [&](std::string w) {
        if (why) *why = std::move(w);
        return false;
    };
    if (triangles.size() % 3 != 0) return fail("the triangle list is not a multiple of three");
    for (int i : triangles)
        if (i < 0 || std::size_t(i) >= vertices.size()) return fail("triangle index " + std::to_string(i) + " is out of range");
    // Empty colours and uvs pass, being optional. Draw indexes both by vertex, so a shorter list
    // would be read past its end.
    if (!colors.empty() && colors.size() != vertices.size()) return fail("colours and vertices differ in count");
    if (!uv.empty() && uv.size() != vertices.size()) return fail("uvs and vertices differ in count");
    return true;
}

Rect Mesh::bounds() const {
    // Has to come first, since vertices[0] seeds both corners below.
    if (vertices.empty()) return {};
    Vec2 lo = vertices[0].xy(), hi = lo;
    for (const Vec3& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::shared_ptr<Mesh> MeshRenderer::mesh() const {
    auto* f = GetComponent<MeshFilter>();
    return f ? f->mesh : nullptr;
}

bool MeshRenderer::HasContent() const {
    auto m = mesh();
    return m && !m->triangles.empty();
}

void MeshRenderer::Draw(RenderContext& ctx) {
    auto m = mesh();
    if (!m) return;
    std::string why;
    if (!m->IsValid(&why)) {
        // Once per renderer: a broken mesh every frame would flood the log.
        if (!_reported) Log::Errorf("Mesh of \"{}\" is not drawn: {}", gameObject().Name(), why);
        _reported = true;
        return;
    }
    // A mesh that is valid again re-arms the report, so a later breakage is logged once more.
    _reported = false;
    std::vector<Vertex2D> v(m->vertices.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        v[i].position = m->vertices[i].xy();
        v[i].color = (m->colors.empty() ? Color::White() : m->colors[i]) * color;
        if (!m->uv.empty()) v[i].uv = {m->uv[i].x, 1 - m->uv[i].y};  // mesh uvs run up, pictures down
    }
    // A rotation about x or y squashes the flat mesh by its cosine, as it does sprites.
    const Vec3 e = transform().eulerAngles();
    ctx.canvas.SetTransform(LocalView(ctx) * Affine2D::Scaling(SquashFromEuler(e.x, e.y)));
    // A mesh without uvs cannot place the sprite, so it is drawn in its vertex colours alone.
    std::shared_ptr<Image> picture = sprite && !m->uv.empty() ? sprite.GetImage() : nullptr;
    ctx.canvas.DrawTriangles(v, m->triangles, picture.get());
}

bool MeshRenderer::GetWorldBounds(Rect& out) const {
    auto m = mesh();
    if (!m || m->vertices.empty()) return false;
    // The box covers all vertices, including those no triangle uses.
    const Rect b = m->bounds();
    out = TransformedBounds(transform().localToWorld(), b);
    return true;
}

} // namespace engine
