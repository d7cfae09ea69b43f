#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace zv {

// Plain records as XML text. The form:
//   <?xml version="1.0" encoding="utf-16"?>
//   <PlayerSave xmlns:xsd="http://www.w3.org/2001/XMLSchema"
//   xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
//     <PassLevel>1</PassLevel>
//     <passDataValues />
//   </PlayerSave>
// One element per member, in the order the record writes them, two spaces per level. The text
// is held as UTF-8 in memory; the declaration keeps the encoding name the form has always had.
// Values: ints in decimal, bools "true"/"false", floats as below, strings as escaped text;
// a list has one child per entry ("int", "string", "ValueTupleOfStringInt32" with Item1.. for
// tuples). An absent optional member is left out.

// Float text: 7 significant digits when that reads back to the same float, else 9;
// "INF", "-INF", "NaN", "-0" for the special values.
std::string FormatXmlFloat(float value);
// Each accepts surrounding white space; false when the text is not a value of the kind.
bool ParseXmlFloat(std::string_view text, float& value);
bool ParseXmlInt(std::string_view text, std::int32_t& value);
bool ParseXmlBool(std::string_view text, bool& value);

namespace xml_detail {
template <class T> struct TypeName;
template <> struct TypeName<std::int32_t> { static constexpr const char* Value = "Int32"; };
template <> struct TypeName<bool> { static constexpr const char* Value = "Boolean"; };
template <> struct TypeName<float> { static constexpr const char* Value = "Single"; };
template <> struct TypeName<std::string> { static constexpr const char* Value = "String"; };
template <class... Ts> std::string TupleElementName() {
    std::string name = "ValueTupleOf";
    ((name += TypeName<Ts>::Value), ...);
    return name;
}
inline std::string ItemName(std::size_t index) {
    return "Item" + std::to_string(index + 1);
}
} // namespace xml_detail

// Writes the members of one element.
class XmlElementWriter {
public:
    explicit XmlElementWriter(pugi::xml_node node) : m_Node(node) {}

    void Field(const char* name, std::int32_t value);
    void Field(const char* name, bool value);
    void Field(const char* name, float value);
    void Field(const char* name, std::string_view value);
    void Field(const char* name, const std::string& value) { Field(name, std::string_view(value)); }
    void Field(const char* name, const char* value) { Field(name, std::string_view(value)); }
    void Field(const char* name, const std::vector<std::int32_t>& values);
    void Field(const char* name, const std::vector<std::string>& values);
    template <class... Ts> void Field(const char* name, const std::vector<std::tuple<Ts...>>& values) {
        XmlElementWriter list = Child(name);
        const std::string item = xml_detail::TupleElementName<Ts...>();
        for (const auto& t : values) {
            XmlElementWriter e = list.Child(item.c_str());
            std::apply([&](const auto&... parts) { e.WriteItems(parts...); }, t);
        }
    }
    // An absent member is left out.
    template <class T> void Field(const char* name, const std::optional<T>& value) {
        if (value) Field(name, *value);
    }
    // A list of records: one `itemName` child per entry, filled by write(XmlElementWriter&, const T&).
    template <class T, class F>
    void List(const char* name, const std::vector<T>& values, const char* itemName, F write) {
        XmlElementWriter list = Child(name);
        for (const auto& v : values) {
            XmlElementWriter e = list.Child(itemName);
            write(e, v);
        }
    }
    XmlElementWriter Child(const char* name) { return XmlElementWriter(m_Node.append_child(name)); }

private:
    template <class... Ps> void WriteItems(const Ps&... parts) {
        std::size_t i = 0;
        ((Field(xml_detail::ItemName(i++).c_str(), parts)), ...);
    }
    pugi::xml_node m_Node;
};

// Builds one record's document: the declaration and the root with both schema namespaces.
class XmlRecordWriter {
public:
    explicit XmlRecordWriter(std::string_view rootName);
    XmlElementWriter Root() { return XmlElementWriter(m_Root); }
    std::string Text() const;

private:
    pugi::xml_document m_Doc;
    pugi::xml_node m_Root;
};

// Reads the members of one element by name, in any order; elements it is not asked for are
// skipped. An absent member keeps the field's value; an unreadable one keeps it, logs one
// line naming the record and the element (unless the record reader reports them together), and
// is noted in the record reader's Unreadable(). A list member
// replaces the whole list with the entries read (so a fixed-size array takes the stored length).
class XmlElementReader {
public:
    XmlElementReader(pugi::xml_node node, std::string_view recordName,
                     std::vector<std::string>* unreadable = nullptr, bool logEach = true)
        : m_Node(node), m_RecordName(recordName), m_Unreadable(unreadable), m_LogEach(logEach) {}

    bool Has(const char* name) const { return static_cast<bool>(m_Node.child(name)); }

    void Field(const char* name, std::int32_t& value) const;
    void Field(const char* name, bool& value) const;
    void Field(const char* name, float& value) const;
    void Field(const char* name, std::string& value) const;
    void Field(const char* name, std::vector<std::int32_t>& values) const;
    void Field(const char* name, std::vector<std::string>& values) const;
    template <class... Ts> void Field(const char* name, std::vector<std::tuple<Ts...>>& values) const {
        const pugi::xml_node list = m_Node.child(name);
        if (!list) return;
        const std::string item = xml_detail::TupleElementName<Ts...>();
        std::vector<std::tuple<Ts...>> out;
        for (pugi::xml_node e = list.child(item.c_str()); e; e = e.next_sibling(item.c_str())) {
            std::tuple<Ts...> t{};
            const XmlElementReader r(e, m_RecordName, m_Unreadable, m_LogEach);
            std::apply([&](auto&... parts) { r.ReadItems(parts...); }, t);
            out.push_back(std::move(t));
        }
        values = std::move(out);
    }
    // Present in the text: set, and read into.
    template <class T> void Field(const char* name, std::optional<T>& value) const {
        if (!Has(name)) return;
        if (!value) value.emplace();
        Field(name, *value);
    }
    // A list of records: each `itemName` child read by read(const XmlElementReader&, T&) into a
    // default-made T.
    template <class T, class F>
    void List(const char* name, std::vector<T>& values, const char* itemName, F read) const {
        const pugi::xml_node list = m_Node.child(name);
        if (!list) return;
        std::vector<T> out;
        for (pugi::xml_node e = list.child(itemName); e; e = e.next_sibling(itemName)) {
            T v{};
            read(XmlElementReader(e, m_RecordName, m_Unreadable, m_LogEach), v);
            out.push_back(std::move(v));
        }
        values = std::move(out);
    }
    XmlElementReader Child(const char* name) const {
        return XmlElementReader(m_Node.child(name), m_RecordName, m_Unreadable, m_LogEach);
    }
    pugi::xml_node Node() const { return m_Node; }

private:
    template <class... Ps> void ReadItems(Ps&... parts) const {
        std::size_t i = 0;
        ((Field(xml_detail::ItemName(i++).c_str(), parts)), ...);
    }
    void Unreadable(const char* name) const;

    pugi::xml_node m_Node;
    std::string m_RecordName;
    std::vector<std::string>* m_Unreadable;
    bool m_LogEach;
};

// Parses a record's text and checks its root element.
class XmlRecordReader {
public:
    // False (with the reason in `error`) when the text is not XML or its root is not `rootName`.
    bool Parse(std::string_view text, std::string_view rootName, std::string* error = nullptr);
    XmlElementReader Root() const {
        return XmlElementReader(m_Doc.document_element(), m_RootName, &m_Unreadable, LogEach);
    }
    // The elements read so far whose value could not be read, in reading order.
    const std::vector<std::string>& Unreadable() const { return m_Unreadable; }
    // Off: the unreadable elements are not logged one by one; the caller reports Unreadable()
    // in one line.
    bool LogEach = true;

private:
    pugi::xml_document m_Doc;
    std::string m_RootName;
    mutable std::vector<std::string> m_Unreadable;
};

} // namespace zv
