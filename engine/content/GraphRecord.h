#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace zv {

// The short side of the object-graph reader (engine/content/GraphReader.h, included only
// where a record is described or a document loaded): enough to declare a record's
// Describe(GraphReader&) and a load's report.
class GraphReader;

enum class GraphProblemKind {
    Syntax,             // the text is not JSON, or the file is missing
    WrongType,          // a value of the wrong type, kept at its default
    Unresolved,         // a reference to nothing or to an empty slot
    WrongReferenceType, // a reference to an object of another type
    UnknownKind,        // an owned element of a kind nobody registered, or of no kind
    BadElement,         // an owned element that is not an object, or a bad list entry
    DuplicatePath,      // an owned key written twice, or one path owned twice
    Unwritable,         // writing: a reference to an object the document does not own
};

struct GraphProblem {
    GraphProblemKind Kind;
    std::string Text; // the logged line
};

// What one load (or write) found wrong: what a content check prints and fails on.
struct GraphReport {
    std::string Document;
    std::vector<GraphProblem> Problems;

    bool Ok() const { return Problems.empty(); }
    std::size_t Count(GraphProblemKind kind) const;
    // One line per problem, in the order found.
    std::string Text() const;
};

} // namespace zv
