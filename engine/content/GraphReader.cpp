/*
 * Holds the parts of the graph reader that do not depend on a record's type: problem reports,
 * paths, the tables of owned objects and number conversion. Loading describes the root twice: the
 * Create pass registers owned objects by path, and the Fill pass looks references up with
 * FindTarget. Writing also takes two passes, Collect noting each owned object's path by address
 * and Write turning pointers back into those paths. Paths come from the m_Path stack, so these
 * methods must run while the caller's PathScope is alive.
 */
#include "engine/content/GraphReader.h"

#include <charconv>
#include <cmath>
#include <cxxabi.h>

namespace zv {

std::size_t GraphReport::Count(GraphProblemKind kind) const {
    std::size_t n = 0;
    for (const GraphProblem& p : Problems)
        if (p.Kind == kind) ++n;
    return n;
}

std::string GraphReport::Text() const {
    std::string text;
    for (const GraphProblem& p : Problems) {
        text += p.Text;
        text += '\n';
    }
    return text;
}

GraphReader::GraphReader(std::string_view document) : m_Document(document) {
    m_Report.Document = m_Document;
}

bool GraphReader::Parse(std::string_view text) {
    std::string error;
    if (m_Tree.Parse(text, &error)) return true;
    Problem(GraphProblemKind::Syntax, "is not JSON: " + error);
    return false;
}

// Frames "Effects" (Index -1) and 0 give "Effects/0"; at the root the result is empty.
std::string GraphReader::CurrentPath() const {
    std::string path;
    for (const Frame& f : m_Path) {
        if (!path.empty()) path += '/';
        if (f.Index >= 0)
            path += std::to_string(f.Index);
        else
            path.append(f.Name);
    }
    return path;
}

void GraphReader::Problem(GraphProblemKind kind, std::string_view text) {
    std::string line = "Content " + m_Document + ": ";
    if (!m_Path.empty()) {
        line += CurrentPath();
        line += ": ";
    }
    line.append(text);
    Log::Error(line);
    m_Report.Problems.push_back({kind, std::move(line)});
}

void GraphReader::WrongType(Node n, const char* expected) {
    Problem(GraphProblemKind::WrongType, fmt::format("is {}, not {}; keeping the default",
                                                     JsonTree::TypeName(m_Tree.TypeOf(n)), expected));
}

// Used in the Create pass only; Fill goes through Member, so a repeated key is reported once.
GraphReader::Node GraphReader::OwnedMember(std::string_view name) {
    const Node n = Member(name);
    if (n != JsonTree::NONE && m_Tree.CountKey(m_Object, name) > 1)
        Problem(GraphProblemKind::DuplicatePath, "the key is written more than once; only one is read");
    return n;
}

// Adds the key as null when it is absent. ordered_json keeps members in a vector, so the reference
// lasts only until another key is added to the same object.
nlohmann::ordered_json& GraphReader::OutMember(std::string_view name) {
    return (*m_Out)[std::string(name)];
}

// On a path already taken the caller gets nullptr and still builds its elements, but no reference
// can reach them.
std::vector<GraphTarget>* GraphReader::RegisterArray(std::uint32_t count) {
    std::string path = CurrentPath();
    if (m_Singles.count(path) || m_Arrays.count(path)) {
        Problem(GraphProblemKind::DuplicatePath, "is owned twice; references reach the first only");
        return nullptr;
    }
    // Map nodes do not move on a rehash, so the returned pointer holds while nested arrays
    // register themselves. Slots start with a null Ptr, which marks them empty until filled.
    auto& targets = m_Arrays[std::move(path)];
    targets.resize(count);
    return &targets;
}

void GraphReader::RegisterSingle(GraphTarget target) {
    std::string path = CurrentPath();
    if (m_Singles.count(path) || m_Arrays.count(path)) {
        Problem(GraphProblemKind::DuplicatePath, "is owned twice; references reach the first only");
        return;
    }
    m_Singles.emplace(std::move(path), target);
}

// "Effects/12" splits into the array "Effects" and index 12; with only 10 slots the answer is
// nullptr. "Cards/3/Stats" has no numeric tail, so it is looked up whole among the singles.
const GraphTarget* GraphReader::FindTarget(std::string_view path) const {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos && slash + 1 < path.size()) {
        const std::string_view tail = path.substr(slash + 1);
        std::size_t index = 0;
        const auto r = std::from_chars(tail.data(), tail.data() + tail.size(), index);
        if (r.ec == std::errc() && r.ptr == tail.data() + tail.size()) {
            const auto it = m_Arrays.find(path.substr(0, slash));
            if (it != m_Arrays.end()) return index < it->second.size() ? &it->second[index] : nullptr;
        }
    }
    const auto it = m_Singles.find(path);
    return it == m_Singles.end() ? nullptr : &it->second;
}

std::string GraphReader::TypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    // The demangled name is allocated with malloc, so it is copied and then freed here.
    std::free(name);
    return out;
}

// Bounds are inclusive, and out is untouched on failure: for a signed 8-bit field 100.0 gives 100,
// while 200 is refused.
bool GraphReader::ReadInteger(Node n, std::int64_t lo, std::int64_t hi, std::int64_t& out) const {
    if (m_Tree.TypeOf(n) == JsonTree::Type::Int) {
        const std::int64_t i = m_Tree.Int(n);
        if (i < lo || i > hi) return false;
        out = i;
        return true;
    }
    if (m_Tree.TypeOf(n) == JsonTree::Type::Float) {
        // 3.0 is an integer; 3.5 is not.
        const double d = m_Tree.Number(n);
        // 2^63 itself rounds to int64's maximum as a double, yet does not fit.
        if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(lo) ||
            d > static_cast<double>(hi) || d >= 9223372036854775808.0)
            return false;
        out = static_cast<std::int64_t>(d);
        return true;
    }
    return false;
}

// maxCount may be at most 4, the size of the local buffer. Values are copied out only once all
// have passed, and entries beyond count keep what they held, so a three-number Color keeps its
// alpha of 1.
bool GraphReader::ReadFloats(Node n, float* out, std::uint32_t minCount, std::uint32_t maxCount) const {
    if (m_Tree.TypeOf(n) != JsonTree::Type::Array) return false;
    const std::uint32_t count = m_Tree.Size(n);
    if (count < minCount || count > maxCount) return false;
    float read[4];
    for (std::uint32_t i = 0; i < count; ++i) {
        const Node e = m_Tree.Element(n, i);
        if (!m_Tree.IsNumber(e)) return false;
        read[i] = static_cast<float>(m_Tree.Number(e));
    }
    for (std::uint32_t i = 0; i < count; ++i)
        out[i] = read[i];
    return true;
}

// A plain cast would write 0.1f as 0.10000000149011612. Infinities and NaN pass through unchanged.
double GraphReader::ShortDouble(float value) {
    // The double nearest the float's shortest decimal form, so 0.1f is written as 0.1.
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    double d = value;
    std::from_chars(buffer, r.ptr, d);
    return d;
}

// Keyed by complete address, so pointers to a base and to the derived object find the same path.
// The first path noted wins.
void GraphReader::Collected(const void* complete) {
    m_Written.emplace(complete, CurrentPath());
}

// A null pointer is written as null silently. Collect must have finished first, or references to
// objects later in the document would find no path.
void GraphReader::WriteReference(const void* complete, nlohmann::ordered_json& out) {
    if (!complete) {
        out = nullptr;
        return;
    }
    const auto it = m_Written.find(complete);
    if (it == m_Written.end()) {
        Problem(GraphProblemKind::Unwritable,
                "points at an object the document does not own; written as null");
        out = nullptr;
        return;
    }
    out = "@" + it->second;
}

} // namespace zv
