/*
 * Parses JSON text into flat arrays of nodes, array entries and object members, and answers
 * lookups on them by index. Parse copies the text, then a short-lived Parser walks that copy by
 * recursive descent, adding a node for each value before the nodes of its children, so the root is
 * node 0. Entries of open containers wait on two stacks and move to the tree's arrays when their
 * container closes, which keeps each container's entries side by side. Strings and keys point into
 * the copied text, so that text must stay put while the tree is read.
 */
#include "engine/content/JsonTree.h"

#include <charconv>
#include <cstring>

#include <fmt/format.h>

namespace zv {

// Used for a single run. m_P is the read position shared by all the methods; each parse method
// starts at the first character of its item and, on success, leaves m_P just past it. A false
// return means Fail has already recorded a reason, so callers just pass it on.
class JsonTree::Parser {
public:
    explicit Parser(JsonTree& tree) : m_Tree(tree) {
        m_P = tree.m_Text.data();
        m_End = m_P + tree.m_Text.size();
    }

    bool Run(std::string* error) {
        // Some editors start UTF-8 files with a byte order mark.
        if (m_End - m_P >= 3 && std::memcmp(m_P, "\xEF\xBB\xBF", 3) == 0) m_P += 3;
        m_Start = m_P;
        SkipSpace();
        if (ParseValue(0)) {
            SkipSpace();
            if (m_P != m_End) Fail("unexpected text after the document");
        }
        // An empty m_Error is the one test of success; it covers both a failed value and trailing
        // text such as the second 2 in "2 2".
        if (m_Error.empty()) return true;
        if (error) *error = Where() + m_Error;
        return false;
    }

private:
    // Keeps the first reason and position only, which belong to the innermost failure. Returning
    // false lets callers write `return Fail(...)`.
    bool Fail(const char* what) {
        if (m_Error.empty()) {
            m_Error = what;
            m_ErrorAt = m_P;
        }
        return false;
    }

    std::string Where() const {
        int line = 1, column = 1;
        // Columns count characters, not bytes, as editors show them.
        for (const char* c = m_Start; c < m_ErrorAt && c < m_End; ++c) {
            if (*c == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) {
                // UTF-8 continuation bytes have 10 as their top bits and are skipped, so the two
                // bytes of "é" move the column by one.
                ++column;
            }
        }
        return fmt::format("line {}, column {}: ", line, column);
    }

    void SkipSpace() {
        while (m_P != m_End && (*m_P == ' ' || *m_P == '\n' || *m_P == '\r' || *m_P == '\t'))
            ++m_P;
    }

    // Adding a node may reallocate m_Nodes. Callers therefore keep the returned index and index
    // again after parsing children; a reference held across ParseValue could dangle.
    Node NewNode(Type type) {
        m_Tree.m_Nodes.emplace_back();
        m_Tree.m_Nodes.back().NodeType = type;
        return static_cast<Node>(m_Tree.m_Nodes.size() - 1);
    }

    // `depth` is the number of containers already open. The root is parsed at 0, so its own
    // container gets 1; the 256th nested level is accepted and the 257th refused.
    bool ParseValue(int depth) {
        if (m_P == m_End) return Fail("unexpected end of the document");
        switch (*m_P) {
        case '{':
            return ParseObject(depth + 1);
        case '[':
            return ParseArray(depth + 1);
        case '"': {
            const Node n = NewNode(Type::String);
            const char* s = nullptr;
            std::uint32_t len = 0;
            if (!ParseString(s, len)) return false;
            m_Tree.m_Nodes[n].S = s;
            m_Tree.m_Nodes[n].Count = len;
            return true;
        }
        case 't':
            return Literal("true", Type::Bool, 1);
        case 'f':
            return Literal("false", Type::Bool, 0);
        case 'n':
            return Literal("null", Type::Null, 0);
        default:
            if (*m_P == '-' || (*m_P >= '0' && *m_P <= '9')) return ParseNumber();
            return Fail("expected a value");
        }
    }

    // Matches only the word's own letters. In "truex" the word is accepted and the caller then
    // fails on the x, since it expects a separator or the end. `value` goes into Count, which is
    // where Bool() reads it.
    bool Literal(const char* word, Type type, std::uint32_t value) {
        const std::size_t len = std::strlen(word);
        if (static_cast<std::size_t>(m_End - m_P) < len || std::memcmp(m_P, word, len) != 0)
            return Fail("expected a value");
        m_P += len;
        const Node n = NewNode(type);
        m_Tree.m_Nodes[n].Count = value;
        return true;
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Walks the JSON number grammar itself, then converts exactly the characters it walked. This
    // keeps out forms from_chars would take but JSON forbids, such as "1." or ".5".
    bool ParseNumber() {
        const char* start = m_P;
        bool integer = true;
        if (*m_P == '-') ++m_P;
        if (m_P == m_End || !IsDigit(*m_P)) return Fail("malformed number");
        // A leading zero stands alone: for "012" the number ends after 0 and the caller fails on
        // the 1.
        if (*m_P == '0') {
            ++m_P;
        } else {
            while (m_P != m_End && IsDigit(*m_P))
                ++m_P;
        }
        if (m_P != m_End && *m_P == '.') {
            integer = false;
            ++m_P;
            if (m_P == m_End || !IsDigit(*m_P)) return Fail("malformed number");
            while (m_P != m_End && IsDigit(*m_P))
                ++m_P;
        }
        if (m_P != m_End && (*m_P == 'e' || *m_P == 'E')) {
            integer = false;
            ++m_P;
            if (m_P != m_End && (*m_P == '+' || *m_P == '-')) ++m_P;
            if (m_P == m_End || !IsDigit(*m_P)) return Fail("malformed number");
            while (m_P != m_End && IsDigit(*m_P))
                ++m_P;
        }
        // Only text without a fraction or exponent can become Int, so 1.0 and 1e3 are Float. An
        // integer too large for 64 bits signed, such as 9223372036854775808, fails this conversion
        // and falls through to the double below.
        if (integer) {
            std::int64_t i = 0;
            const auto r = std::from_chars(start, m_P, i);
            if (r.ec == std::errc() && r.ptr == m_P) {
                const Node n = NewNode(Type::Int);
                m_Tree.m_Nodes[n].I = i;
                return true;
            }
        }
        double d = 0;
        const auto r = std::from_chars(start, m_P, d);
        // Out of range is let through here so that 1e400, which is well formed, gets its own
        // message on the next line.
        if (r.ptr != m_P || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
            return Fail("malformed number");
        if (r.ec == std::errc::result_out_of_range) return Fail("number out of range");
        const Node n = NewNode(Type::Float);
        m_Tree.m_Nodes[n].D = d;
        return true;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Reads four hex digits into a number: "00e9" gives 0xE9. m_P moves only on success, so an
    // error points at the first digit.
    bool Hex4(std::uint32_t& out) {
        if (m_End - m_P < 4) return Fail("malformed \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(m_P[i]);
            if (h < 0) return Fail("malformed \\u escape");
            out = out * 16 + static_cast<std::uint32_t>(h);
        }
        m_P += 4;
        return true;
    }

    // Writes one code point as one to four bytes and returns the position after them. 0xE9 becomes
    // C3 A9: 0xC0 | 3, then 0x80 | 0x29. The caller has already joined or refused surrogates.
    static char* PutUtf8(char* w, std::uint32_t cp) {
        if (cp < 0x80) {
            *w++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *w++ = static_cast<char>(0xC0 | (cp >> 6));
            *w++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *w++ = static_cast<char>(0xE0 | (cp >> 12));
            *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *w++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *w++ = static_cast<char>(0xF0 | (cp >> 18));
            *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *w++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
        return w;
    }

    // At the opening quote. Decoded text never grows past its escaped form, so escapes are
    // written back into the text itself.
    bool ParseString(const char*& out, std::uint32_t& length) {
        ++m_P;
        // The const_cast is allowed because m_P points into the tree's own non-const m_Text, not
        // into the caller's text.
        char* const start = const_cast<char*>(m_P);
        // Skips ahead to the first quote, escape or control character without writing, so a string
        // with no escapes is left as it is. The cast to unsigned matters where char is signed:
        // bytes of 0x80 and up would otherwise compare as below 0x20 and be refused.
        while (m_P != m_End && *m_P != '"' && *m_P != '\\' && static_cast<unsigned char>(*m_P) >= 0x20)
            ++m_P;
        // From here w is the write position and m_P the read position. w falls behind at the first
        // escape and never passes m_P, so unread text is not overwritten.
        char* w = const_cast<char*>(m_P);
        while (true) {
            if (m_P == m_End) return Fail("unterminated string");
            const char c = *m_P;
            if (c == '"') break;
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
            if (c != '\\') {
                *w++ = c;
                ++m_P;
                continue;
            }
            ++m_P;
            if (m_P == m_End) return Fail("unterminated string");
            const char e = *m_P++;
            switch (e) {
            case '"':
                *w++ = '"';
                break;
            case '\\':
                *w++ = '\\';
                break;
            case '/':
                *w++ = '/';
                break;
            case 'b':
                *w++ = '\b';
                break;
            case 'f':
                *w++ = '\f';
                break;
            case 'n':
                *w++ = '\n';
                break;
            case 'r':
                *w++ = '\r';
                break;
            case 't':
                *w++ = '\t';
                break;
            case 'u': {
                std::uint32_t cp = 0;
                if (!Hex4(cp)) return false;
                // A character above 0xFFFF is written as two escapes, a high surrogate and then a
                // low one. For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Either half
                // without its partner is an error.
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (m_End - m_P < 2 || m_P[0] != '\\' || m_P[1] != 'u') return Fail("lone surrogate");
                    m_P += 2;
                    if (!Hex4(low)) return false;
                    if (low < 0xDC00 || low > 0xDFFF) return Fail("lone surrogate");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return Fail("lone surrogate");
                }
                w = PutUtf8(w, cp);
                break;
            }
            default:
                // Steps back onto the letter after the backslash, so the error position names the
                // unknown escape itself.
                --m_P;
                return Fail("unknown escape");
            }
        }
        ++m_P; // closing quote
        out = start;
        length = static_cast<std::uint32_t>(w - start);
        return true;
    }

    // Inner lists close first and append their entries first, so the stack is needed to keep an
    // outer list's entries together. For [1,[2,3]] the nodes are 0 to 4; the inner list stores 3,
    // 4 at First 0, then the outer one stores 1, 2 at First 2.
    bool ParseArray(int depth) {
        if (depth > MAX_DEPTH) return Fail("nested too deeply");
        const Node n = NewNode(Type::Array);
        ++m_P;
        // Entries below `base` belong to enclosing lists that are still open; this list may use
        // and remove only those above it.
        const std::size_t base = m_ItemStack.size();
        SkipSpace();
        if (m_P != m_End && *m_P == ']') {
            ++m_P;
        } else {
            while (true) {
                // Records the index the entry is about to get. This holds because ParseValue adds
                // the value's own node before any node of its children.
                m_ItemStack.push_back(static_cast<Node>(m_Tree.m_Nodes.size()));
                if (!ParseValue(depth)) return false;
                SkipSpace();
                if (m_P == m_End) return Fail("unterminated list");
                if (*m_P == ',') {
                    ++m_P;
                    // After a comma the loop must find another value, so "[1,]" fails with
                    // "expected a value" at the bracket.
                    SkipSpace();
                    continue;
                }
                if (*m_P == ']') {
                    ++m_P;
                    break;
                }
                return Fail("expected ',' or ']'");
            }
        }
        auto& items = m_Tree.m_Items;
        m_Tree.m_Nodes[n].First = static_cast<std::uint32_t>(items.size());
        m_Tree.m_Nodes[n].Count = static_cast<std::uint32_t>(m_ItemStack.size() - base);
        items.insert(items.end(), m_ItemStack.begin() + static_cast<std::ptrdiff_t>(base), m_ItemStack.end());
        m_ItemStack.resize(base);
        return true;
    }

    // Works like ParseArray, with a stack of members. Members are kept as written, duplicates
    // included, and a trailing comma fails with "expected a key".
    bool ParseObject(int depth) {
        if (depth > MAX_DEPTH) return Fail("nested too deeply");
        const Node n = NewNode(Type::Object);
        ++m_P;
        const std::size_t base = m_MemberStack.size();
        SkipSpace();
        if (m_P != m_End && *m_P == '}') {
            ++m_P;
        } else {
            while (true) {
                if (m_P == m_End || *m_P != '"') return Fail("expected a key");
                Member m{};
                if (!ParseString(m.Key, m.KeyLength)) return false;
                SkipSpace();
                if (m_P == m_End || *m_P != ':') return Fail("expected ':'");
                ++m_P;
                SkipSpace();
                // Predicts the value's index as ParseArray does. Reading the key adds no node, so
                // the next one belongs to the value.
                m.Value = static_cast<Node>(m_Tree.m_Nodes.size());
                if (!ParseValue(depth)) return false;
                m_MemberStack.push_back(m);
                SkipSpace();
                if (m_P == m_End) return Fail("unterminated object");
                if (*m_P == ',') {
                    ++m_P;
                    SkipSpace();
                    continue;
                }
                if (*m_P == '}') {
                    ++m_P;
                    break;
                }
                return Fail("expected ',' or '}'");
            }
        }
        auto& members = m_Tree.m_Members;
        m_Tree.m_Nodes[n].First = static_cast<std::uint32_t>(members.size());
        m_Tree.m_Nodes[n].Count = static_cast<std::uint32_t>(m_MemberStack.size() - base);
        members.insert(members.end(), m_MemberStack.begin() + static_cast<std::ptrdiff_t>(base),
                       m_MemberStack.end());
        m_MemberStack.resize(base);
        return true;
    }

    JsonTree& m_Tree;
    const char* m_P;
    const char* m_Start = nullptr;
    const char* m_End;
    // Shared by all open lists, and m_MemberStack by all open objects; each container trims its
    // stack back to its own base on closing. A failed parse leaves them untrimmed, which is
    // harmless as the parser is then dropped.
    std::vector<Node> m_ItemStack;
    std::vector<Member> m_MemberStack;
    std::string m_Error;
    const char* m_ErrorAt = nullptr;
};

// The text is copied before the Parser is built, because the Parser takes its pointers from
// m_Text. Views obtained from an earlier parse are invalid from that point on.
bool JsonTree::Parse(std::string_view text, std::string* error) {
    m_Text.assign(text.data(), text.size());
    m_Nodes.clear();
    m_Items.clear();
    m_Members.clear();
    // Typical authored content runs at about one node per dozen bytes.
    m_Nodes.reserve(text.size() / 12 + 16);
    Parser parser(*this);
    if (parser.Run(error)) return true;
    // Nodes made before the failure are dropped, so a half-built tree cannot be read and Root()
    // gives NONE.
    m_Nodes.clear();
    m_Items.clear();
    m_Members.clear();
    return false;
}

// Gives 0 for a node that is not a number, so use IsNumber to tell that from a real 0. Integers
// beyond 2^53 may be rounded.
double JsonTree::Number(Node n) const {
    const NodeData& d = m_Nodes[n];
    if (d.NodeType == Type::Int) return static_cast<double>(d.I);
    if (d.NodeType == Type::Float) return d.D;
    return 0;
}

// Unchecked: `object` must be an object node and `i` below its Size().
std::string_view JsonTree::Key(Node object, std::uint32_t i) const {
    const Member& m = m_Members[m_Nodes[object].First + i];
    return {m.Key, m.KeyLength};
}

// Accepts NONE, so lookups can be chained without testing each step. With members a, b, c, finding
// a moves the cursor to b, and finding c wraps it back to 0. A missing key compares every member
// once and leaves the cursor where it was. If a key appears twice, a second Find returns the
// second one.
JsonTree::Node JsonTree::Find(Node object, std::string_view key) const {
    if (object == NONE || m_Nodes[object].NodeType != Type::Object) return NONE;
    const NodeData& o = m_Nodes[object];
    const Member* members = m_Members.data() + o.First;
    const auto matches = [&](const Member& m) {
        return m.KeyLength == key.size() && std::memcmp(m.Key, key.data(), key.size()) == 0;
    };
    for (std::uint32_t i = o.Cursor; i < o.Count; ++i) {
        if (matches(members[i])) {
            o.Cursor = i + 1 < o.Count ? i + 1 : 0;
            return members[i].Value;
        }
    }
    // Covers the members before the cursor, for fields read out of document order.
    for (std::uint32_t i = 0; i < o.Cursor && i < o.Count; ++i) {
        if (matches(members[i])) {
            o.Cursor = i + 1 < o.Count ? i + 1 : 0;
            return members[i].Value;
        }
    }
    return NONE;
}

// Does not touch the cursor, so checking for duplicates does not disturb a run of Find calls.
// {"a":1,"a":2} gives 2 for "a"; NONE or a non-object gives 0.
std::uint32_t JsonTree::CountKey(Node object, std::string_view key) const {
    if (object == NONE || m_Nodes[object].NodeType != Type::Object) return 0;
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < m_Nodes[object].Count; ++i)
        if (Key(object, i) == key) ++count;
    return count;
}

// The names carry their article so that they fit straight into a message such as "expected a
// list".
const char* JsonTree::TypeName(Type type) {
    switch (type) {
    case Type::Null:
        return "null";
    case Type::Bool:
        return "a bool";
    case Type::Int:
        return "an integer";
    case Type::Float:
        return "a number";
    case Type::String:
        return "a string";
    case Type::Array:
        return "a list";
    case Type::Object:
        return "an object";
    }
    return "?";
}

} // namespace zv
