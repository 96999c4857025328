/*
 * Finds a popup's template by id, has it instantiated under `body`, and lists the popup once its
 * show is accepted. The list is kept in show order, so its last live entry is the one the back
 * action addresses. Popups take themselves off it through OnPopupHiding when their hide starts.
 */
#include "ui/popup/PopupManager.h"

#include "engine/base/Log.h"
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::UI::Popup {

void PopupManager::Show(const std::string& id) { Show(id, {}, nullptr); }

void PopupManager::Show(const std::string& id, const Values& inData) { Show(id, inData, nullptr); }

void PopupManager::Show(const std::string& id, const Values& inData, Popup::PopupClosed popupClosed) {
    const PopupDataReference* entry = nullptr;
    for (auto& e : popupsDataReference)
        if (e.id == id) {
            entry = &e;
            break;
        }
    if (!entry) {
        engine::Log::Error("No Popup exists with the id " + id);
        return;
    }
    engine::Ref<PopupManager> self(this);
    // The operation may finish after Show has returned, so the values and the callback are
    // captured by copy, and the manager through a reference that is tested before use.
    auto finish = [self, inData, popupClosed](engine::AsyncOperation& op) {
        auto& result = static_cast<engine::AsyncResult<engine::GameObject*>&>(op);
        engine::GameObject* go = result.result ? *result.result : nullptr;
        if (!go) return;
        Popup* popup = go->GetComponent<Popup>();
        if (!popup || !self) {
            if (!popup) engine::Log::Error("Popup template of " + go->Name() + " has no Popup component");
            engine::Templates::ReleaseInstance(go);
            return;
        }
        popup->Initialize();
        if (popup->Show(inData, popupClosed, false)) self->_activePopups.emplace_back(popup);
    };
    auto op = engine::Templates::InstantiateAsync(entry->reference, body.Get());
    // An operation that is already done is handled within this call, so the popup can be up before
    // Show returns.
    if (op->isDone()) finish(*op);
    else op->completed.Subscribe(finish);
}

void PopupManager::OnPopupHiding(Popup* popup) {
    // By identity: two popups of one id may be up, and the one hiding is the one to drop.
    for (auto it = _activePopups.rbegin(); it != _activePopups.rend(); ++it)
        if (it->Get() == popup) {
            // A reverse iterator's base is one element further on. For [A, B, C] with `it` at B,
            // it.base() is C and std::next(it).base() is B, the one to erase.
            _activePopups.erase(std::next(it).base());
            return;
        }
}

bool PopupManager::CloseActivePopup() {
    // Dead entries go first, so that the emptiness test and back() see live popups only.
    std::erase_if(_activePopups, [](const engine::Ref<Popup>& p) { return !p.IsLive(); });
    if (_activePopups.empty()) return false;
    Popup* latest = _activePopups.back().Get();
    if (latest->CanAndroidBackClose()) latest->Hide(true, std::nullopt, false);
    return true;
}

std::vector<Popup*> PopupManager::ActivePopups() const {
    std::vector<Popup*> out;
    for (auto& p : _activePopups)
        if (p.IsLive()) out.push_back(p.Get());
    return out;
}

} // namespace Quorrel::Frolix::UI::Popup
