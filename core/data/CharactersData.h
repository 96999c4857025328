#pragma once
// The character catalogue: groups of interchangeable looks. Read-only at run time; the look the
// player picked for each group lives in the stored preferences.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data/Character.h"
#include "core/data/CharacterGroup.h"

namespace Quorrel::Frolix::General::Data {

class CharactersData {
public:
    static constexpr std::string_view PickedPrefPrefix = "PickedCharacter-";

    std::vector<CharacterGroup> groups;
    std::vector<Character> characters;

    const Character* GetCharacter(std::string_view characterId) const;
    const CharacterGroup* GetCharacterGroup(std::string_view groupId) const;
    const CharacterGroup* GetCharacterGroupByCharacter(std::string_view characterId) const;
    static std::string GetGroupPrefName(std::string_view groupId);
    // The picked look, else the default look. A stored id that names no character gives none.
    const Character* GetCharacterByGroup(std::string_view groupId) const;
    // Stores the pick when the group and the character exist (not flushed to disk).
    void SetCharacterToGroup(std::string_view groupId, std::string_view characterId) const;
    const Character* GetDefaultCharacterByGroup(std::string_view groupId) const;
    // The group's looks in display order; empty for an unknown group.
    std::vector<const Character*> GetCharactersByGroup(std::string_view groupId) const;
    std::string GetIcon(std::string_view characterId) const;
    int GetCost(std::string_view characterId) const;
    std::string GetAvatarReference(std::string_view characterId) const;
    std::vector<std::string> GetFreeIds(const std::vector<std::string>& pickedId) const;
    // Groups of which no look is picked, in catalogue order.
    std::vector<std::string> GetFreeGroupIds(const std::vector<std::string>& pickedId) const;

    const std::vector<CharacterGroup>& Groups() const { return groups; }
    const std::vector<Character>& Characters() const { return characters; }
    bool Loaded() const { return !characters.empty(); }
};

void from_json(const nlohmann::json& j, Character& c);
void from_json(const nlohmann::json& j, CharacterGroup& g);
void from_json(const nlohmann::json& j, CharactersData& d);

} // namespace Quorrel::Frolix::General::Data
