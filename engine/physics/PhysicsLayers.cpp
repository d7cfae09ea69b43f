/*
 * Keeps the named layers and, for each, a bit mask of the layers it collides with. A layer's
 * number is its position in the name list, and SetCollide changes masks in pairs so that two
 * layers agree about each other. LoadJson checks and builds a whole new table first and replaces
 * the current one only on success.
 */
#include "engine/physics/PhysicsLayers.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace zv {

// Gives a usable table before any JSON is loaded, with one layer at index 0.
PhysicsLayers::PhysicsLayers() {
    m_Names.push_back("Default");
    m_Masks[0] = 1;
}

int PhysicsLayers::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < m_Names.size(); ++i)
        if (m_Names[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& PhysicsLayers::Name(int layer) const {
    // Static, because the result is a reference that must outlive the call.
    static const std::string none;
    return layer >= 0 && layer < Count() ? m_Names[static_cast<std::size_t>(layer)] : none;
}

bool PhysicsLayers::Collide(int a, int b) const {
    if (a < 0 || b < 0 || a >= Count() || b >= Count()) return false;
    return (m_Masks[static_cast<std::size_t>(a)] & CategoryOf(b)) != 0;
}

void PhysicsLayers::SetCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= Count() || b >= Count()) return;
    auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    // Both directions change together, which lets Collide look at one mask only.
    if (collide) {
        m_Masks[ua] |= CategoryOf(b);
        m_Masks[ub] |= CategoryOf(a);
    } else {
        m_Masks[ua] &= ~CategoryOf(b);
        m_Masks[ub] &= ~CategoryOf(a);
    }
}

std::uint32_t PhysicsLayers::MaskOf(int layer) const {
    return layer >= 0 && layer < Count() ? m_Masks[static_cast<std::size_t>(layer)] : 0;
}

bool PhysicsLayers::LoadJson(std::string_view text) {
    // With exceptions off, malformed text yields a discarded value, caught by the test below.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Physics layers: the text is not a JSON object");
        return false;
    }
    auto layers = doc.find("layers");
    if (layers == doc.end() || !layers->is_array() || layers->empty()) {
        Log::Error("Physics layers: \"layers\" must be a non-empty array of names");
        return false;
    }
    if (layers->size() > static_cast<std::size_t>(MAX_LAYERS)) {
        Log::ErrorF("Physics layers: {} layers, at most {}", layers->size(), MAX_LAYERS);
        return false;
    }
    PhysicsLayers next;
    next.m_Names.clear();
    for (const auto& n : *layers) {
        // get_ref throws on another type, so is_string has to be tested first.
        if (!n.is_string() || n.get_ref<const std::string&>().empty()) {
            Log::Error("Physics layers: a layer name is not a non-empty string");
            return false;
        }
        const auto& name = n.get_ref<const std::string&>();
        if (next.IndexOf(name) >= 0) {
            Log::ErrorF("Physics layers: layer \"{}\" is named twice", name);
            return false;
        }
        next.m_Names.push_back(name);
    }
    // Clears the mask the constructor gave layer 0, or the first named layer would keep it.
    next.m_Masks.fill(0);
    auto matrix = doc.find("matrix");
    if (matrix == doc.end()) {
        // Without a matrix, all layers collide with one another, and each with itself.
        for (int a = 0; a < next.Count(); ++a)
            for (int b = 0; b < next.Count(); ++b)
                next.SetCollide(a, b, true);
    } else if (!matrix->is_object()) {
        Log::Error("Physics layers: \"matrix\" must be an object");
        return false;
    } else {
        // With a matrix, only listed pairs collide, and one direction is enough: {"Player":
        // ["Enemy"]} also sets Enemy against Player. An unknown name or a bad row is skipped with
        // a warning and the load still succeeds.
        for (auto it = matrix->begin(); it != matrix->end(); ++it) {
            int a = next.IndexOf(it.key());
            if (a < 0) {
                Log::WarningF("Physics layers: unknown layer \"{}\" in the matrix", it.key());
                continue;
            }
            if (!it.value().is_array()) {
                Log::WarningF("Physics layers: the matrix row of \"{}\" is not an array", it.key());
                continue;
            }
            for (const auto& other : it.value()) {
                int b = other.is_string() ? next.IndexOf(other.get_ref<const std::string&>()) : -1;
                if (b < 0) {
                    Log::WarningF("Physics layers: unknown layer {} in the row of \"{}\"", other.dump(),
                                  it.key());
                    continue;
                }
                next.SetCollide(a, b, true);
            }
        }
    }
    *this = std::move(next);
    return true;
}

} // namespace zv
