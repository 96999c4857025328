#pragma once
// Reading plain records from JSON: a missing or null key keeps the field's default, as the
// serialiser of the stored files always did; a value of the wrong type is an error for the caller.
#include <nlohmann/json.hpp>

namespace Quorrel::Frolix::Json {

template <class BasicJson, class T>
void Read(const BasicJson& j, const char* key, T& out) {
    if (!j.is_object()) return;
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    it->get_to(out);
}

} // namespace Quorrel::Frolix::Json
