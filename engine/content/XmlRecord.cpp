/*
 * Writes records as XML elements and reads them back by element name, using pugixml. The Format
 * and Parse helpers fix the text form of numbers and bools, and the Field overloads on both sides
 * go through them. The element writer appends children in call order; the element reader takes the
 * first child with the name and leaves the field alone if there is none. XmlRecordWriter and
 * XmlRecordReader hold the document around them: the first builds the root and gives the text, the
 * second must Parse successfully before fields can be read.
 */
#include "engine/content/XmlRecord.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace zv {
namespace {

// Strips only the four characters XML counts as white space, and returns a view into the same
// text.
std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// True only if the whole text is used and gives exactly the same float. NaN would never compare
// equal, so FormatXmlFloat deals with it earlier.
bool ReadsBackAs(const std::string& text, float value) {
    float back = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && back == value;
}

} // namespace

std::string FormatXmlFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    // -0 compares equal to 0, so only signbit can keep its sign in the text.
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    // Seven digits give short text for most authored values: 0.1f becomes "0.1". Where they lose
    // the value, nine are enough for any float. 16777216 first gives "1.677722E+07", which reads
    // back as 16777220, so it is written as "16777216".
    std::string text = fmt::format("{:.7G}", value);
    if (!ReadsBackAs(text, value)) text = fmt::format("{:.9G}", value);
    return text;
}

bool ParseXmlFloat(std::string_view text, float& value) {
    text = Trim(text);
    if (text == "INF" || text == "+INF") {
        value = INFINITY;
        return true;
    }
    if (text == "-INF") {
        value = -INFINITY;
        return true;
    }
    if (text == "NaN") {
        value = NAN;
        return true;
    }
    // from_chars does not accept a leading plus sign, so it is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-' ||
                          text.front() == '.'))
        return false; // from_chars would also take "inf" and "nan" spelt otherwise
    float v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Text left over, as in "1.5x", and values too large for a float, such as 1e50, are refused.
    // `value` is set only after this, so a failure keeps the caller's default.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    value = v;
    return true;
}

// " +7 " gives 7. "12.0" is refused because reading stops at the point, and 2147483648 because it
// does not fit. `value` is unchanged on failure.
bool ParseXmlInt(std::string_view text, std::int32_t& value) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    value = v;
    return true;
}

// Case matters: "True" is refused and `value` stays as it was.
bool ParseXmlBool(std::string_view text, bool& value) {
    text = Trim(text);
    if (text == "true" || text == "1")
        value = true;
    else if (text == "false" || text == "0")
        value = false;
    else
        return false;
    return true;
}

// ---- writing ----

void XmlElementWriter::Field(const char* name, std::int32_t value) {
    // Each call appends a new element, so writing a name twice gives two elements, of which the
    // reader sees the first.
    m_Node.append_child(name).text().set(fmt::format("{}", value).c_str());
}

void XmlElementWriter::Field(const char* name, bool value) {
    m_Node.append_child(name).text().set(value ? "true" : "false");
}

void XmlElementWriter::Field(const char* name, float value) {
    m_Node.append_child(name).text().set(FormatXmlFloat(value).c_str());
}

void XmlElementWriter::Field(const char* name, std::string_view value) {
    pugi::xml_node e = m_Node.append_child(name);
    // An empty string gets an element with no text, which reads back as an empty string rather
    // than as absent. The copy is needed because a string_view need not end in a zero, which
    // set_value relies on.
    if (!value.empty()) e.append_child(pugi::node_pcdata).set_value(std::string(value).c_str());
}

void XmlElementWriter::Field(const char* name, const std::vector<std::int32_t>& values) {
    XmlElementWriter list = Child(name);
    for (std::int32_t v : values)
        list.Field("int", v);
}

void XmlElementWriter::Field(const char* name, const std::vector<std::string>& values) {
    XmlElementWriter list = Child(name);
    for (const auto& v : values)
        list.Field("string", std::string_view(v));
}

XmlRecordWriter::XmlRecordWriter(std::string_view rootName) {
    pugi::xml_node decl = m_Doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    // This is only text in the declaration: Text() encodes as UTF-8, and Parse asks for UTF-8
    // explicitly instead of going by this attribute.
    decl.append_attribute("encoding") = "utf-16";
    m_Root = m_Doc.append_child(std::string(rootName).c_str());
    m_Root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    m_Root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
}

std::string XmlRecordWriter::Text() const {
    std::ostringstream out;
    m_Doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    std::string text = out.str();
    // pugixml ends indented output with a newline; one is removed so that the text ends at the
    // root's closing tag.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// ---- reading ----

void XmlElementReader::Unreadable(const char* name) const {
    // Logging and collecting are independent: a name can be logged, added to the list, both or
    // neither. A list field gets here once per bad entry, so a name may be collected several
    // times.
    if (m_LogEach)
        Log::ErrorF("XML record {}: element \"{}\" has an unreadable value; keeping the default",
                    m_RecordName, name);
    if (m_Unreadable) m_Unreadable->emplace_back(name);
}

void XmlElementReader::Field(const char* name, std::int32_t& value) const {
    const pugi::xml_node e = m_Node.child(name);
    // The parse helper writes `value` only on success, so a bad element keeps the default. An
    // element that is present but empty counts as unreadable, not as absent.
    if (e && !ParseXmlInt(e.text().get(), value)) Unreadable(name);
}

void XmlElementReader::Field(const char* name, bool& value) const {
    const pugi::xml_node e = m_Node.child(name);
    if (e && !ParseXmlBool(e.text().get(), value)) Unreadable(name);
}

void XmlElementReader::Field(const char* name, float& value) const {
    const pugi::xml_node e = m_Node.child(name);
    if (e && !ParseXmlFloat(e.text().get(), value)) Unreadable(name);
}

void XmlElementReader::Field(const char* name, std::string& value) const {
    const pugi::xml_node e = m_Node.child(name);
    // Any text is a valid string, so nothing is reported here, and the text is not trimmed. An
    // empty element replaces the default with "".
    if (e) value = e.text().get();
}

void XmlElementReader::Field(const char* name, std::vector<std::int32_t>& values) const {
    const pugi::xml_node list = m_Node.child(name);
    if (!list) return;
    std::vector<std::int32_t> out;
    for (pugi::xml_node e = list.child("int"); e; e = e.next_sibling("int")) {
        std::int32_t v = 0;
        // An unreadable entry is reported but still added as 0, so later entries keep their
        // positions: 1, x, 3 gives {1, 0, 3}.
        if (!ParseXmlInt(e.text().get(), v)) Unreadable(name);
        out.push_back(v);
    }
    // A list element that is present replaces the default completely, even with an empty list when
    // it has no "int" children.
    values = std::move(out);
}

void XmlElementReader::Field(const char* name, std::vector<std::string>& values) const {
    const pugi::xml_node list = m_Node.child(name);
    if (!list) return;
    std::vector<std::string> out;
    for (pugi::xml_node e = list.child("string"); e; e = e.next_sibling("string"))
        out.emplace_back(e.text().get());
    values = std::move(out);
}

bool XmlRecordReader::Parse(std::string_view text, std::string_view rootName, std::string* error) {
    m_RootName = std::string(rootName);
    // Cleared before parsing, so names from an earlier document do not remain even if this one
    // fails.
    m_Unreadable.clear();
    // Whitespace-only text of a string member is its value; whitespace between elements is not.
    const pugi::xml_parse_result result = m_Doc.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    if (!result) {
        if (error) *error = fmt::format("{} at offset {}", result.description(), result.offset);
        // Drops whatever was parsed before the error, so later reads find no elements and fields
        // keep their defaults.
        m_Doc.reset();
        return false;
    }
    // The name must match exactly, including case. Well-formed XML for another record is refused
    // here instead of being read as a record with every field missing.
    if (rootName != m_Doc.document_element().name()) {
        if (error)
            *error = fmt::format("root element is <{}>, not <{}>", m_Doc.document_element().name(), rootName);
        m_Doc.reset();
        return false;
    }
    return true;
}

} // namespace zv
