#pragma once
// The popup "message": a message with OK, or a yes/no question whose action runs on yes.
// Input: [MessageData]. Output: none.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/popup/Popup.h"

namespace Quorrel::Frolix::UI::Popup {

class PopupMessage : public Popup {
public:
    static constexpr const char* TemplateKey = "popups/message";

    enum class Type : int { Message = 0, Request = 1 };
    using MessageCallback = std::function<void()>;
    struct MessageData {
        Type type = Type::Message;
        engine::LocalText header;  // a table entry follows the language while shown
        engine::LocalText description;
        MessageCallback action;  // may be empty
    };

    // Designer-set.
    engine::Ref<engine::ui::Text> header;
    engine::Ref<engine::ui::Text> description;
    engine::Ref<engine::GameObject> yesButton;
    engine::Ref<engine::GameObject> noButton;
    engine::Ref<engine::GameObject> okButton;
    engine::Ref<engine::ui::Button> blackButton;

    void OnShowing(const Values& inData) override;
    // Yes runs the action, then (either way) the popup closes.
    void OnRequest(bool isYes);

    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    MessageCallback _action;
};

} // namespace Quorrel::Frolix::UI::Popup
