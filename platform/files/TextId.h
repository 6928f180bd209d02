#pragma once

namespace vistrel {

// A text of the interface, named by its English source and the context its translations
// are kept under (translations/*.ts). The plain layers name their texts this way and
// leave the translating to the Qt layers, or to a table the build makes from the same
// files.
struct TextId {
    const char* context;
    const char* source;
};

} // namespace vistrel

// lupdate reads this as QT_TRANSLATE_NOOP, so the text lands in the .ts files.
#define VISTREL_TEXT(context, source) (::vistrel::TextId{context, source})
