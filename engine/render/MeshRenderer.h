#pragma once
// Meshes built at run time: vertices (local space; z is ignored), triangles (three indices
// each), optional vertex colours and uvs. A MeshFilter holds the mesh of an object, its
// MeshRenderer draws it, tinted by `color`, with an optional sprite mapped through the uvs.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

class Mesh {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    std::vector<Color> colors;  // one per vertex, or empty for white
    std::vector<Vec2> uv;       // one per vertex, or empty

    void Clear();
    // The outline triangulated (concave allowed), every vertex in one colour.
    void SetPolygon(std::span<const Vec2> outline, Color c = Color::White());
    static std::shared_ptr<Mesh> FromPolygon(std::span<const Vec2> outline, Color c = Color::White());
    // False, with the reason, when an index is out of range or the counts do not match.
    bool IsValid(std::string* why = nullptr) const;
    // Local box of the vertices.
    Rect bounds() const;
};

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {
public:
    Sprite sprite;  // mapped through the mesh's uvs; none draws the vertex colours only

    // The mesh drawn: the MeshFilter's on the same object.
    std::shared_ptr<Mesh> mesh() const;

    void Draw(RenderContext& ctx) override;
    bool GetWorldBounds(Rect& out) const override;
    bool HasContent() const override;

private:
    mutable bool _reported = false;
};

} // namespace engine
