/*
 * Answers questions about characters and their groups by searching two lists, and keeps one stored
 * preference per group for the picked look. GetCharacterByGroup reads that preference and
 * SetCharacterToGroup writes it, both under the key from GetGroupPrefName, so the two stay in
 * step. The pointers handed out lead into the lists and hold only while those are unchanged.
 * Unknown ids give null, zero or empty results rather than errors.
 */
#include "core/data/CharactersData.h"

#include <algorithm>

#include "core/utils/JsonRead.h"
#include "engine/base/Preferences.h"

namespace Quorrel::Frolix::General::Data {

namespace {
// The first match wins, so a later entry with the same id is not reachable through this lookup.
template <class T>
const T* FindById(const std::vector<T>& list, std::string_view id) {
    for (const auto& e : list)
        if (e.id == id) return &e;
    return nullptr;
}

bool Contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
} // namespace

const Character* CharactersData::GetCharacter(std::string_view characterId) const {
    return FindById(characters, characterId);
}

const CharacterGroup* CharactersData::GetCharacterGroup(std::string_view groupId) const {
    return FindById(groups, groupId);
}

// Searches the id lists of the groups, not the character list. A look listed in two groups yields
// the earlier group.
const CharacterGroup* CharactersData::GetCharacterGroupByCharacter(std::string_view characterId) const {
    for (const auto& g : groups)
        if (Contains(g.ids, characterId)) return &g;
    return nullptr;
}

std::string CharactersData::GetGroupPrefName(std::string_view groupId) {
    // Group "cat" gives "PickedCharacter-cat". Changing the prefix or a group id would leave picks
    // already stored under the old key unread.
    return std::string(PickedPrefPrefix) + std::string(groupId);
}

const Character* CharactersData::GetCharacterByGroup(std::string_view groupId) const {
    const CharacterGroup* group = GetCharacterGroup(groupId);
    if (!group) return nullptr;
    const auto key = GetGroupPrefName(groupId);
    // HasKey separates a group that has no stored pick, which falls through to the default look,
    // from one that has.
    if (engine::Preferences::HasKey(key)) return GetCharacter(engine::Preferences::GetString(key));
    return GetCharacter(group->defaultId);
}

void CharactersData::SetCharacterToGroup(std::string_view groupId, std::string_view characterId) const {
    // Both ids must exist, or the stored pick stays as it was. Whether the character is one of the
    // group's looks is not tested.
    if (!GetCharacterGroup(groupId) || !GetCharacter(characterId)) return;
    engine::Preferences::SetString(GetGroupPrefName(groupId), std::string(characterId));
}

// Ignores the stored pick, unlike GetCharacterByGroup.
const Character* CharactersData::GetDefaultCharacterByGroup(std::string_view groupId) const {
    const CharacterGroup* group = GetCharacterGroup(groupId);
    return group ? GetCharacter(group->defaultId) : nullptr;
}

std::vector<const Character*> CharactersData::GetCharactersByGroup(std::string_view groupId) const {
    std::vector<const Character*> out;
    // Ids that name no character are dropped, so the result can be shorter than the group's list
    // but holds no null.
    if (const CharacterGroup* group = GetCharacterGroup(groupId))
        for (const auto& id : group->ids)
            if (const Character* c = GetCharacter(id)) out.push_back(c);
    return out;
}

std::string CharactersData::GetIcon(std::string_view characterId) const {
    const Character* c = GetCharacter(characterId);
    return c ? c->icon : std::string();
}

int CharactersData::GetCost(std::string_view characterId) const {
    const Character* c = GetCharacter(characterId);
    // A cost of 0 can thus mean a look that costs nothing or an unknown id.
    return c ? c->cost : 0;
}

std::string CharactersData::GetAvatarReference(std::string_view characterId) const {
    const Character* c = GetCharacter(characterId);
    return c ? c->avatarReference : std::string();
}

// Works on single looks: the other looks of a picked character still count as free.
// GetFreeGroupIds rules out the whole group.
std::vector<std::string> CharactersData::GetFreeIds(const std::vector<std::string>& pickedId) const {
    std::vector<std::string> out;
    for (const auto& c : characters)
        if (!Contains(pickedId, c.id)) out.push_back(c.id);
    return out;
}

std::vector<std::string> CharactersData::GetFreeGroupIds(const std::vector<std::string>& pickedId) const {
    // Picked looks are first mapped to their groups. With group A holding a1 and a2 and group B
    // holding b1, picking a2 leaves just B. A picked id that is in no group rules nothing out.
    std::vector<std::string> used;
    for (const auto& id : pickedId)
        if (const CharacterGroup* g = GetCharacterGroupByCharacter(id)) used.push_back(g->id);
    std::vector<std::string> out;
    for (const auto& g : groups)
        if (!Contains(used, g.id)) out.push_back(g.id);
    return out;
}

// The JSON library finds from_json by argument-dependent lookup, so these overloads must stay in
// the namespace of their types.
void from_json(const nlohmann::json& j, Character& c) {
    Json::Read(j, "id", c.id);
    Json::Read(j, "icon", c.icon);
    Json::Read(j, "cost", c.cost);
    Json::Read(j, "avatarReference", c.avatarReference);
}

void from_json(const nlohmann::json& j, CharacterGroup& g) {
    Json::Read(j, "id", g.id);
    Json::Read(j, "defaultId", g.defaultId);
    Json::Read(j, "ids", g.ids);
}

void from_json(const nlohmann::json& j, CharactersData& d) {
    Json::Read(j, "groups", d.groups);
    Json::Read(j, "characters", d.characters);
}

} // namespace Quorrel::Frolix::General::Data
