#pragma once
// The screen "loading": a progress bar while scenes change and, for a minigame or a board, that
// game's icon, title and description; when a minigame is ready the bar gives way to a
// tap-to-start prompt. GameManager sets the loading state before each show and hide.
#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/Screen.h"

namespace Quorrel::Frolix::UI::Screens {

class ScreenLoading : public Screen {
public:
    static constexpr const char* TemplateKey = "screens/loading";

    enum class LoadingState : int {
        None = 0,    // nothing of its own to show
        Menu = 1,    // launch and the way home: the bar only
        Level = 2,   // a minigame is loading: description and bar
        Wait = 3,    // the minigame is ready: description and the prompt
        Game = 4,    // the match started: description and prompt leave
        Puzzle = 5,  // a board is loading: description and bar
    };

    // Designer-set parts.
    Transition levelDescription;
    Transition progressBar;
    Transition tapToStart;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> label;
    engine::Ref<engine::ui::Text> description;
    engine::Ref<engine::ui::Image> progressImage;

    LoadingState State() const { return _state; }
    void SetState(LoadingState state) { _state = state; }
    const std::string& LevelId() const { return _levelId; }
    void SetLevelId(std::string id) { _levelId = std::move(id); }
    const std::string& PuzzleId() const { return _puzzleId; }
    void SetPuzzleId(std::string id) { _puzzleId = std::move(id); }

    // The bar's fill, 0..1 (values outside are clamped).
    float Progress() const;
    void SetProgress(float value);

    // True while the parts of a Menu, Level or Puzzle show are still animating in.
    bool IsAnimating() const { return _isAnimating; }

    void Show(bool immediate) override;
    void Hide(bool immediate) override;
    // The prompt's button: starts the match, in state Wait only.
    void TapToStart();

    // Builds the screen's object tree under `parent` (the template of TemplateKey).
    static engine::GameObject* Build(engine::Transform* parent);
    static void RegisterTemplate();

private:
    // Fills the description from the catalogue record of the game being loaded; false when the
    // catalogue does not know it.
    bool FillDescription(bool puzzle);
    // Plays the parts' animations as one sequence; a killed one ends the animating state.
    void PlayParts(engine::Sequence sequence, bool tracksAnimating);

    LoadingState _state = LoadingState::None;
    std::string _levelId;
    std::string _puzzleId;
    bool _isAnimating = false;
    engine::Sequence _sequence;
};

} // namespace Quorrel::Frolix::UI::Screens
