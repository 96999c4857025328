// The engine's own test scene, shown until the game registers its bootstrap: shapes, sprites,
// faces and text in Latin and Cyrillic, so a window or a screenshot shows the layer works.
#include <cmath>

#include "app/TestScene.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Text.h"

namespace app {
namespace {

class TestPainter : public engine::Behaviour {
public:
    void OnEnable() override { _hook = engine::World::AddHook(engine::Phase::Render, [this] { Paint(); }); }
    void OnDisable() override { engine::World::RemoveHook(_hook); }

private:
    void Paint() {
        using namespace engine;
        Canvas2D* c = Graphics::canvas();
        if (!c || !c->IsDrawing()) return;
        const float w = float(c->Width()), h = float(c->Height());
        const float u = h / 1080.f;  // laid out for 1080 rows, scaled to the target
        c->Clear(Color::FromRGBA8(0x2b, 0x3a, 0x67));
        const Color seats[] = {Color::FromRGBA8(0x3d, 0x8b, 0xff), Color::FromRGBA8(0x4c, 0xd1, 0x37),
                               Color::FromRGBA8(0xff, 0x4d, 0x4d), Color::FromRGBA8(0xff, 0x6e, 0xc7)};
        for (int i = 0; i < 4; ++i) {
            float x = w * (0.125f + 0.25f * float(i));
            c->FillRoundedRect({x - 180 * u, h - 260 * u, 360 * u, 200 * u}, 30 * u, seats[i]);
            c->FillCircle({x, h * 0.55f + std::sin(Time::time() * 2 + float(i)) * 40 * u}, 60 * u, seats[i]);
        }
        const char* faces[] = {"face/dino-green", "face/cat-ginger", "face/robot-steel", "face/frog-green"};
        for (int i = 0; i < 4; ++i)
            c->DrawSprite(SpriteAtlas::Get(faces[i]), {w * (0.125f + 0.25f * float(i)) - 90 * u, 120 * u, 180 * u, 180 * u});
        TextStyle style;
        style.size = 64 * u;
        style.align = HAlign::Center;
        c->DrawText("Frolix \xe2\x80\x94 <color=#FFD23F>Party</color> \xd0\x98\xd0\xb3\xd1\x80\xd0\xb0", {0, h * 0.38f, w, 100 * u}, style);
    }
    int _hook = 0;
};

} // namespace

void RegisterTestScene() {
    engine::SceneManager::Register("EngineTest", [](engine::Scene&) {
        engine::GameObject::Create("Painter")->AddComponent<TestPainter>();
    });
}

} // namespace app
