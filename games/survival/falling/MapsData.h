#pragma once
// The fall patterns: a data asset of patterns of 81 cells, one per platform in platform order.
// A cell of 0 stays; any other value falls and is also the navigation area its tile takes while
// the pattern is down. The patterns are dealt as a deck: every one once, in a shuffled order,
// before any repeats.
//
// A loaded asset stays loaded (with its deck) until the world resets, so the deck runs on into
// the next game. A pattern that does not hold 81 whole numbers is dropped with an error at load;
// an asset left with none plays one built-in pattern.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quorrel::Frolix::Games::Falling {

struct Map {
    std::vector<int> points;
};

class MapsData {
public:
    static constexpr int Cells = 81;

    std::vector<Map> maps;

    // The next pattern of the deck; a new shuffled deck once every pattern has come.
    const std::vector<int>& GetNext();

    // The patterns of an asset's document, the bad ones dropped with an error, the built-in one
    // when none is left. `key` names the asset in the messages.
    static MapsData FromJson(const nlohmann::json& doc, const std::string& key);
    // The ring: the outer ring of the floor and its centre fall.
    static Map BuiltIn();

    // The loaded asset of `key`, kept until the world resets; null when not loaded yet.
    static std::shared_ptr<MapsData> Loaded(const std::string& key);
    static void Keep(const std::string& key, std::shared_ptr<MapsData> data);

    const std::vector<int>& Deck() const { return _mapIndexes; }
    int PickedIndex() const { return _pickedIndex; }

private:
    std::vector<int> _mapIndexes;
    int _pickedIndex = -1;
};

} // namespace Quorrel::Frolix::Games::Falling
