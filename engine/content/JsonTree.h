#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// A read-only JSON document parsed in one go into flat arrays. Built for the large authored
// content files, where a general tree costs several times more to build than the records
// it fills. Strings are views into the tree's own copy of the text (escapes decoded in
// place), valid as long as the tree is alive and not parsed again.
//
// Nodes are indices. Object members keep document order. Find scans an object from the
// member after the one it found last, so reading a record's fields in their authored order
// costs about one comparison per field. Not for concurrent use: Find moves that cursor.
class JsonTree {
public:
    enum class Type : std::uint8_t { Null, Bool, Int, Float, String, Array, Object };
    using Node = std::uint32_t;
    static constexpr Node NONE = 0xFFFFFFFFu;
    // Deeper nesting is refused rather than risking the stack.
    static constexpr int MAX_DEPTH = 256;

    // Replaces the tree. False on malformed text, with "line L, column C: reason" in `error`;
    // the tree is then empty (Root() is NONE).
    bool Parse(std::string_view text, std::string* error = nullptr);

    Node Root() const { return m_Nodes.empty() ? NONE : 0; }
    Type TypeOf(Node n) const { return m_Nodes[n].NodeType; }
    bool IsNumber(Node n) const { return TypeOf(n) == Type::Int || TypeOf(n) == Type::Float; }

    bool Bool(Node n) const { return m_Nodes[n].Count != 0; }
    // Int nodes: integers that fit 64 bits signed. Larger integers parse as Float.
    std::int64_t Int(Node n) const { return m_Nodes[n].I; }
    // Any number.
    double Number(Node n) const;
    std::string_view String(Node n) const { return {m_Nodes[n].S, m_Nodes[n].Count}; }

    // Entries of an array, members of an object.
    std::uint32_t Size(Node n) const { return m_Nodes[n].Count; }
    Node Element(Node array, std::uint32_t i) const { return m_Items[m_Nodes[array].First + i]; }
    std::string_view Key(Node object, std::uint32_t i) const;
    Node Value(Node object, std::uint32_t i) const { return m_Members[m_Nodes[object].First + i].Value; }
    // The first member named `key` (from the cursor on, then from the start); NONE when absent
    // or when `object` is not an object.
    Node Find(Node object, std::string_view key) const;
    // How many members are named `key`: a key written twice is only ever read once.
    std::uint32_t CountKey(Node object, std::string_view key) const;

    static const char* TypeName(Type type);

private:
    struct NodeData {
        Type NodeType = Type::Null;
        std::uint32_t Count = 0; // entries, members, string length, or a bool's value
        std::uint32_t First = 0; // first entry in m_Items / member in m_Members
        mutable std::uint32_t Cursor = 0;
        union {
            std::int64_t I;
            double D;
            const char* S;
        };
        NodeData() : I(0) {}
    };
    struct Member {
        const char* Key;
        std::uint32_t KeyLength;
        Node Value;
    };
    class Parser;

    std::string m_Text;
    std::vector<NodeData> m_Nodes;
    std::vector<Node> m_Items;
    std::vector<Member> m_Members;
};

} // namespace zv
