// The snake's scene: a lawn under a fixed camera, the head in the middle and the snaker that
// grows the body from its template.
#include "games/steering/snake/SnakeScene.h"

#include "core/camera/OrthoGameBounds.h"
#include "core/utils/SceneSprite.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "games/steering/snake/Snaker.h"

namespace Quorrel::Frolix::Games::Snake {

namespace {

using General::Common::AddSizedSprite;
using General::Common::SceneChild;

// A fixed view of 24 x 13.5 units: at 3 units a second the head crosses it in some eight seconds.
constexpr float ViewSize = 6.75f;
constexpr float PartSize = 0.6f;
constexpr int FloorOrder = -10000, HeadOrder = 0, HeadShadowOrder = -1;
constexpr engine::Vec2 ShadowOffset{0.06f, -0.1f};
// The head starts low in the view, heading up, so it runs most of the view before it leaves it.
constexpr engine::Vec2 HeadStart{0, -5};

// A part's body and shadow; the part's own scale grows it.
template <class TPart>
TPart* MakePart(const std::string& name, engine::Transform* parent, const char* look, int order, int shadowOrder,
                engine::SpriteRenderer** bodySprite = nullptr, engine::SpriteRenderer** shadowSprite = nullptr) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(PartSize / 2);
    auto* part = go->AddComponent<TPart>();
    part->rigidBody2D = rb;
    auto* bodyGo = SceneChild("Body", &go->transform());
    auto* sprite = AddSizedSprite(bodyGo, look, {PartSize, PartSize}, {64, 64}, order);
    part->body = &bodyGo->transform();
    auto* shadowGo = SceneChild("Shadow", &go->transform());
    auto* shadow = AddSizedSprite(shadowGo, "snake/shadow", {PartSize, PartSize}, {64, 64}, shadowOrder);
    part->shadowTransform = &shadowGo->transform();
    part->shadowOffset = ShadowOffset;
    if (bodySprite) *bodySprite = sprite;
    if (shadowSprite) *shadowSprite = shadow;
    return part;
}

engine::GameObject* MakeBody(engine::Transform* parent) {
    engine::SpriteRenderer *body = nullptr, *shadow = nullptr;
    auto* part = MakePart<SnakeBody>("Snake Body", parent, "snake/body", 0, 0, &body, &shadow);
    part->bodySpriteRenderer = body;
    part->shadowSpriteRenderer = shadow;
    part->gameObject().SetActive(false);  // the snaker places it, then lets it in
    return &part->gameObject();
}

} // namespace

void BuildSnake(engine::Scene&) {
    engine::Physics2D::SetGravity({0, 0});
    Framework::OrthoGameBounds::CreateMainCamera(ViewSize, engine::Color::FromRGBA8(86, 140, 64));
    AddSizedSprite(engine::GameObject::Create("Lawn"), "snake/lawn", {ViewSize * 32 / 9, ViewSize * 2}, {64, 36}, FloorOrder);

    auto* root = engine::GameObject::Create("Snake");
    auto* snaker = root->AddComponent<Snaker>();
    snaker->parent = &root->transform();
    snaker->snakeBodyPrefab = &MakeBody;
    auto* head = MakePart<SnakeHead>("Snake Head", &root->transform(), "snake/head", HeadOrder, HeadShadowOrder);
    head->MoveTo({HeadStart, 0});
    snaker->snakeParts.emplace_back(head);
}

namespace {
// Registered with the scenes directly: the snake is no minigame of the catalogue.
const bool registered = (engine::SceneManager::Register(SceneName, &BuildSnake), true);
} // namespace

} // namespace Quorrel::Frolix::Games::Snake
