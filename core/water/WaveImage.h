#pragma once
// Cuts a UI image's quads into cells about 100 / resolution units wide and high, so that a
// wave (engine::ui::UIWave, or any later mesh effect) can ripple its edge. The cut is costly and
// is made once per rectangle size; later rebuilds reuse the cells and only recolour them.
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

namespace Quorrel::Frolix::General::Common {

class WaveImage : public engine::Behaviour, public engine::ui::IMeshModifier {
public:
    engine::Vec2 resolution{5, 5};  // cells per 100 units along x and y

    void Start() override;
    void ModifyMesh(engine::ui::VertexHelper& vh) override;

    // Cells of the last cut (tests and the benchmark read them).
    int CachedQuadCount() const { return int(vertexList.size() / 4); }
    int SubdivisionCount() const { return _subdivisions; }

    // The cells a quad of these edge lengths is cut into, at least one each way.
    static engine::Vec2i CellsFor(float topLength, float leftLength, engine::Vec2 resolution);

private:
    void CheckRect();

    engine::Rect rect{};                               // the rectangle the cache was cut for
    std::vector<engine::ui::UIVertex> vertexList;      // four corners per cell: BL, TL, TR, BR
    int _subdivisions = 0;
};

} // namespace Quorrel::Frolix::General::Common
