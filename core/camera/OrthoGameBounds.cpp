/*
 * On enabling, finds the camera, puts the tagged interface camera on its stack, records the screen
 * size and sets the orthographic size from it. The screen size has to be recorded before GetSize
 * is called, which reads the stored value and not the live one. CreateMainCamera builds an object
 * that carries both the camera and this component.
 */
#include "core/camera/OrthoGameBounds.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"

namespace Quorrel::Framework {

float OrthoGameBounds::GetSize(float size) const {
    // Until OnEnable has recorded a screen the resolution is zero, and the size comes back
    // unchanged instead of being divided by zero.
    if (_currentResolution.y <= 0 || m_ReferenceResolution.y <= 0 || m_ReferenceResolution.x <= 0) return size;
    const float screenAspect = _currentResolution.x / _currentResolution.y;
    const float referenceAspect = m_ReferenceResolution.x / m_ReferenceResolution.y;
    // A 1440 by 1080 screen against 1920 by 1080 gives a ratio of 0.75, so size 5 becomes about
    // 6.67. Wider screens are capped at 1 and keep the size.
    return size / std::min(screenAspect / referenceAspect, 1.0f);
}

engine::Camera* OrthoGameBounds::CreateMainCamera(float size, engine::Color background) {
    auto* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition({0, 0, -10});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographicSize = size;
    camera->backgroundColor = background;
    auto* bounds = go->AddComponent<OrthoGameBounds>();
    bounds->m_Camera = camera;
    bounds->m_Size = size;
    return camera;
}

void OrthoGameBounds::OnEnable() {
    if (!m_Camera) m_Camera = GetComponent<engine::Camera>();
    if (useStack)
        if (auto* go = engine::World::FindWithTag(UICameraTag))
            if (auto* ui = go->GetComponent<engine::Camera>(); ui && m_Camera && ui != m_Camera.Get()) {
                // Enabled again, the stack keeps one entry of the UI camera.
                auto& stack = m_Camera->cameraStack;
                if (std::find(stack.begin(), stack.end(), ui) == stack.end()) stack.emplace_back(ui);
            }
    _currentResolution = engine::Input::screenSize();
    if (m_Active && m_Camera) m_Camera->orthographicSize = GetSize(m_Size);
}

} // namespace Quorrel::Framework
